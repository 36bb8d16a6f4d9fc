/*
 * Lets the user start from a new model, an opened one or a recent file, and records which. The
 * buttons and the list all end in Choose, which keeps the choice and accepts the dialog. Close
 * rejects it and leaves m_choice at its initial NewModel, so a caller must look at the dialog's
 * result before it trusts GetChoice. The tick box can be read through ShowAtStartup after either
 * ending; nothing here stores it.
 */
#include "shell/WelcomeDialog.h"

#include "platform/gui/HelpTopic.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWelcomeHelpTopic = 238; // the getting-started page
} // namespace

CWelcomeDialog::CWelcomeDialog(const QStringList& recentFiles, bool showAtStartup, QWidget* parent)
    : QDialog(parent), m_recent(new QListWidget(this)),
      m_showAtStartup(new QCheckBox(QStringLiteral("Show this screen when Kerv starts"), this))
{
    setWindowTitle(QStringLiteral("Welcome to Kerv"));
    Pelix::Help::SetTopic(*this, kWelcomeHelpTopic);
    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Start a new model, open one, or carry on with a recent file."), this));

    auto* newModel = new QPushButton(QStringLiteral("New model..."), this);
    auto* openModel = new QPushButton(QStringLiteral("Open a model..."), this);
    connect(newModel, &QPushButton::clicked, this, [this] { Choose(NewModel); });
    connect(openModel, &QPushButton::clicked, this, [this] { Choose(OpenModel); });
    layout->addWidget(newModel);
    layout->addWidget(openModel);

    layout->addWidget(new QLabel(QStringLiteral("Recent files (double-click to open):"), this));
    // The name first, then its folder: two walls of one name in two job folders stay apart.
    for (const QString& path : recentFiles) {
        const QFileInfo file(path);
        // Built with m_recent as its parent, the item adds itself to the list, which then owns it.
        // Giving arg() both texts at once keeps a "%2" inside a file name from being replaced.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1    %2").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())), m_recent);
        item->setToolTip(QDir::toNativeSeparators(path));
        // The path is kept as it was given, because the shown text is split and has native
        // separators and could not be turned back reliably.
        item->setData(Qt::UserRole, path);
    }
    if (recentFiles.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(no recent files)"), m_recent);
        // Without flags the placeholder can be neither selected nor enabled, so the button below
        // stays grey and the activation handler skips it.
        none->setFlags(Qt::NoItemFlags);
    }
    connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            Choose(RecentFile, item->data(Qt::UserRole).toString());
    });
    layout->addWidget(m_recent);
    auto* openRecent = new QPushButton(QStringLiteral("Open the selected file"), this);
    openRecent->setEnabled(false);
    connect(m_recent, &QListWidget::itemSelectionChanged, this,
            [this, openRecent] { openRecent->setEnabled(!m_recent->selectedItems().isEmpty()); });
    connect(openRecent, &QPushButton::clicked, this, [this] {
        // Sends the list's own signal, so the button and a double-click share one handler and its
        // enabled test.
        if (QListWidgetItem* item = m_recent->currentItem())
            emit m_recent->itemActivated(item);
    });
    layout->addWidget(openRecent, 0, Qt::AlignRight);

    m_showAtStartup->setChecked(showAtStartup);
    layout->addWidget(m_showAtStartup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CWelcomeDialog::ShowAtStartup() const { return m_showAtStartup->isChecked(); }

void CWelcomeDialog::Choose(Choice choice, const QString& path)
{
    // Both values are set before accept(), so slots run by its signals already see them.
    m_choice = choice;
    m_path = path;
    accept();
}
