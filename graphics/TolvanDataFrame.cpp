/*
 * Builds the graphical input window: a status pane and a row of edit buttons above the drawing
 * view. The frame keeps no editing state of its own; commands and edit mode are forwarded to the
 * view. Read-outs flow the other way: the view signals a change and the frame copies the editor's
 * texts into the pane.
 */
#include "graphics/TolvanDataFrame.h"

#include "graphics/DataStatusPane.h"
#include "graphics/TolvanGraphicsData.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Pelix;

TolvanDataFrame::TolvanDataFrame(CKervDoc& doc, IInputDialogs* dialogs, QWidget* parent)
    : QWidget(parent), m_pPane(new DataStatusPane(this)), m_pView(new TolvanGraphicsData(doc, dialogs, this))
{
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 6, 0);
    top->addWidget(m_pPane, 1);
    // The view's edit modes, reached through the program's commands.
    if (CommandRegistry* registry = CommandRegistry::Instance()) {
        // Each button takes its text, enabled state and check mark from the shared action and
        // triggers it when clicked. Without a registry the frame simply has no buttons.
        for (int id : {ID_GRAPHICAL_SOIL_ZONES, ID_GRAPHICAL_WATER, ID_GRAPHICAL_SURCHARGES, ID_GRAPHICAL_STRUTS,
                       ID_DIG_FILL, ID_PROBLEM_RANGE}) {
            auto* button = new QToolButton(this);
            button->setDefaultAction(registry->Action(id));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            top->addWidget(button);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_pView, 1);
    setWindowTitle(m_pView->GetTitle());
    // The signal carries no data; ShowPane fetches the current texts from the editor.
    connect(m_pView, &TolvanGraphicsData::PaneChanged, this, &TolvanDataFrame::ShowPane);
}

CommandMap& TolvanDataFrame::Commands() { return m_pView->Commands(); }

int TolvanDataFrame::EditMode() const { return m_pView->EditMode(); }

void TolvanDataFrame::SetEditMode(int mode) { m_pView->SetEditMode(mode); }

void TolvanDataFrame::ShowPane()
{
    const TolvanInputEditor& editor = m_pView->Editor();
    m_pPane->SetLevelText(editor.m_sLevelText);
    m_pPane->SetSelectionText(editor.m_sSelectionFrom, editor.m_sSelectionTo);
}
