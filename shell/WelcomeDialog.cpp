#include "shell/WelcomeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CWelcomeDialog::CWelcomeDialog(const QStringList& recentFiles, bool showAtStartup, QWidget* parent)
    : QDialog(parent), m_recent(new QListWidget(this)),
      m_showAtStartup(new QCheckBox(QStringLiteral("Show this screen when Kerv starts"), this))
{
    setWindowTitle(QStringLiteral("Welcome to Kerv"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Start a new model, open one, or carry on with a recent file."), this));

    auto* newModel = new QPushButton(QStringLiteral("New model..."), this);
    auto* openModel = new QPushButton(QStringLiteral("Open a model..."), this);
    connect(newModel, &QPushButton::clicked, this, [this] { Choose(NewModel); });
    connect(openModel, &QPushButton::clicked, this, [this] { Choose(OpenModel); });
    layout->addWidget(newModel);
    layout->addWidget(openModel);

    layout->addWidget(new QLabel(QStringLiteral("Recent files:"), this));
    for (const QString& path : recentFiles) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), m_recent);
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(Qt::UserRole, path);
    }
    connect(m_recent, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(RecentFile, item->data(Qt::UserRole).toString()); });
    layout->addWidget(m_recent);

    m_showAtStartup->setChecked(showAtStartup);
    layout->addWidget(m_showAtStartup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CWelcomeDialog::ShowAtStartup() const { return m_showAtStartup->isChecked(); }

void CWelcomeDialog::Choose(Choice choice, const QString& path)
{
    m_choice = choice;
    m_path = path;
    accept();
}
