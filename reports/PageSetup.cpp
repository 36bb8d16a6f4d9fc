#include "reports/PageSetup.h"

#include "platform/gui/HelpTopic.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kHelpTopic = 184;
} // namespace

PageSetup::PageSetup(const PrintSelection::Availability& available, QWidget* parent)
    : QDialog(parent), m_selection(available)
{
    Pelix::Help::SetTopic(*this, kHelpTopic);
    setWindowTitle(QStringLiteral("Print Selection"));
    auto* group = new QGroupBox(QStringLiteral("Select the items to print"), this);
    auto* grid = new QGridLayout(group);
    for (int b = 0; b < PrintSelection::BoxCount; ++b) {
        const auto box = PrintSelection::Box(b);
        m_boxes[b] = new QCheckBox(group);
        grid->addWidget(m_boxes[b], b % 5, b / 5);
        connect(m_boxes[b], &QCheckBox::clicked, this, [this, box] { OnBoxClicked(box); });
    }
    auto* type = new QHBoxLayout;
    m_pTabular = new QRadioButton(QStringLiteral("Tabular"), this);
    m_pGraphical = new QRadioButton(QStringLiteral("Graphical"), this);
    m_pTabular->setChecked(true);
    type->addWidget(m_pTabular);
    type->addWidget(m_pGraphical);
    type->addStretch();
    connect(m_pTabular, &QRadioButton::clicked, this, [this] { OnType(PrintSelection::Tabular); });
    connect(m_pGraphical, &QRadioButton::clicked, this, [this] { OnType(PrintSelection::Graphical); });

    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);

    auto* stages = new QHBoxLayout;
    stages->addWidget(new QLabel(QStringLiteral("Print for stage list:"), this));
    m_pStageList = new QLineEdit(m_selection.m_sStageList, this);
    stages->addWidget(m_pStageList);
    AddStageListHelp();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons->addButton(QStringLiteral("Select all"), QDialogButtonBox::ActionRole), &QPushButton::clicked,
            this, &PageSetup::OnSelectAll);
    connect(buttons->addButton(QStringLiteral("Invert selection"), QDialogButtonBox::ActionRole),
            &QPushButton::clicked, this, &PageSetup::OnInvertSelection);
    connect(buttons, &QDialogButtonBox::accepted, this, &PageSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageSetup::reject);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size its contents ask, as the note comes and goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(type);
    layout->addWidget(group);
    layout->addWidget(m_pNote);
    layout->addLayout(stages);
    layout->addWidget(buttons);
    UpdateControls();
}

void PageSetup::OnType(int type)
{
    m_selection.SetType(type);
    UpdateControls();
}

void PageSetup::OnBoxClicked(PrintSelection::Box box)
{
    m_selection.Click(box, m_boxes[box]->isChecked());
    UpdateControls();
}

void PageSetup::OnSelectAll()
{
    m_selection.SelectAll();
    UpdateControls();
}

void PageSetup::OnInvertSelection()
{
    ReadBoxes();
    m_selection.Invert();
    UpdateControls();
}

void PageSetup::accept()
{
    ReadBoxes();
    m_selection.m_sStageList = m_pStageList->text();
    QDialog::accept();
}

void PageSetup::ReadBoxes()
{
    for (int b = 0; b < PrintSelection::BoxCount; ++b)
        if (m_boxes[b]->isChecked() != m_selection.Value(PrintSelection::Box(b)))
            m_selection.Click(PrintSelection::Box(b), m_boxes[b]->isChecked());
}

void PageSetup::UpdateControls()
{
    for (int b = 0; b < PrintSelection::BoxCount; ++b) {
        const auto box = PrintSelection::Box(b);
        const QSignalBlocker block(m_boxes[b]);
        m_boxes[b]->setText(m_selection.Text(box));
        m_boxes[b]->setVisible(m_selection.IsVisible(box));
        m_boxes[b]->setEnabled(m_selection.IsEnabled(box));
        m_boxes[b]->setChecked(m_selection.Value(box));
    }
    m_pNote->setText(m_selection.Note());
    m_pNote->setVisible(!m_pNote->text().isEmpty());
}

void PageSetup::AddStageListHelp()
{
    // F1 and the right-click menu of the stage list explain the list's syntax.
    Pelix::Help::SetTopic(*m_pStageList, 214);
    m_pStageList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pStageList, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu(m_pStageList->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(QStringLiteral("Help on the stage list"), [this] {
            Pelix::Help::Request(Pelix::Help::TopicFor(m_pStageList));
        });
        menu->exec(m_pStageList->mapToGlobal(at));
    });
}
