#include "graphics/TolvanDataFrame.h"

#include "graphics/TolvanGraphicsData.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Pelix;

namespace {

QLabel* Box(QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setMinimumWidth(48);
    return box;
}

} // namespace

TolvanDataFrame::TolvanDataFrame(CKervDoc& doc, QWidget* parent)
    : QWidget(parent), m_pLevelBox(Box(this)), m_pSelectionFromBox(Box(this)),
      m_pSelectionToBox(Box(this)), m_pView(new TolvanGraphicsData(doc, nullptr, this))
{
    auto* pane = new QHBoxLayout;
    pane->setContentsMargins(6, 3, 6, 3);
    pane->addWidget(new QLabel(QStringLiteral("Level"), this));
    pane->addWidget(m_pLevelBox);
    pane->addWidget(new QLabel(QStringLiteral("Current selection:  Nodes"), this));
    pane->addWidget(m_pSelectionFromBox);
    pane->addWidget(new QLabel(QStringLiteral("to"), this));
    pane->addWidget(m_pSelectionToBox);
    pane->addStretch();
    // The view's edit modes, reached through the program's commands.
    if (CommandRegistry* registry = CommandRegistry::Instance()) {
        for (int id : {ID_GRAPHICAL_SOIL_ZONES, ID_GRAPHICAL_WATER, ID_GRAPHICAL_SURCHARGES, ID_GRAPHICAL_STRUTS,
                       ID_DIG_FILL, ID_PROBLEM_RANGE}) {
            auto* button = new QToolButton(this);
            button->setDefaultAction(registry->Action(id));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            pane->addWidget(button);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pane);
    layout->addWidget(m_pView, 1);
    setWindowTitle(m_pView->GetTitle());
    connect(m_pView, &TolvanGraphicsData::PaneChanged, this, &TolvanDataFrame::ShowPane);
}

CommandMap& TolvanDataFrame::Commands() { return m_pView->Commands(); }

int TolvanDataFrame::EditMode() const { return m_pView->EditMode(); }

void TolvanDataFrame::SetEditMode(int mode) { m_pView->SetEditMode(mode); }

void TolvanDataFrame::ShowPane()
{
    const TolvanInputEditor& editor = m_pView->Editor();
    m_pLevelBox->setText(editor.m_sLevelText);
    m_pSelectionFromBox->setText(editor.m_sSelectionFrom);
    m_pSelectionToBox->setText(editor.m_sSelectionTo);
}
