/*
 * Puts the status pane above the graphical data view and gives the pair one command map. The mode
 * commands store the input mode in the document, then run the document's or main frame's own
 * handler of the same command. The remaining commands change the plot's range or switches and
 * redraw the view. The stored mode also decides the help topic.
 */
#include "graphics/DataFrame.h"

#include "app/KervDoc.h"
#include "graphics/DataStatusPane.h"
#include "graphics/GraphicsCommands.h"
#include "graphics/GraphicsData.h"
#include "input/InputDialogs.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QVBoxLayout>

using Mode = CKervDoc::GraphicalInputMode;

// The pane is declared before the view, so it exists when the view's constructor takes it.
DataFrame::DataFrame(CKervDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_pPane(new DataStatusPane(this)), m_pView(new GraphicsData(doc, m_pPane, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pPane);
    layout->addWidget(m_pView, 1);
    setWindowTitle(m_pView->GetTitle());
    m_pView->Plot().SetProblemRange(&m_range);

    m_commands.On(ID_LEVELS_AT_NODES, [this] { OnNodeLevelsMode(); });
    m_commands.On(ID_STAGE_WALL, [this] { OnWallMode(); });
    m_commands.On(ID_STAGE_SOIL_ZONES, [this] { OnSoilZonesMode(); });
    m_commands.On(ID_PROBLEM_RANGE, [this] { OnProblemRange(); });
    m_commands.On(ID_SHOW_STRATA, [this] { OnToggleStrata(); },
                  [this](Pelix::CCmdUI& ui) { ui.SetCheck(m_pView->Plot().m_bShowStrata != 0); });
    AddPlotBaseCommands(m_commands, *m_pView);
    m_pView->OnInitialUpdate();
}

// The mode travels as an int because the header only forward declares CKervDoc and cannot name its
// nested enum.
void DataFrame::SetMode(int mode)
{
    m_doc.m_graphicalInputMode = static_cast<Mode>(mode);
    m_pView->update();
}

void DataFrame::RunModeCommand(int id, int mode)
{
    SetMode(mode);
    // The command as the document or main frame handles it then opens the
    // mode's table beside this view, again when the user closed it.
    Pelix::CommandRegistry* registry = Pelix::CommandRegistry::Instance();
    if (!registry)
        return;
    // The document's map is searched first, the frame's only when that has no entry.
    const Pelix::CommandMap::Entry* next = registry->DocumentCommands().Find(id);
    if (!next)
        next = registry->FrameCommands().Find(id);
    if (!next)
        return;
    Pelix::CCmdUI state(id);
    if (next->m_update)
        next->m_update(state);
    // A handler whose update disables it is not run, but the mode set above stays.
    if (state.m_bEnabled)
        next->m_handler(id);
}

void DataFrame::OnNodeLevelsMode() { RunModeCommand(ID_LEVELS_AT_NODES, static_cast<int>(Mode::NodeLevels)); }
void DataFrame::OnWallMode() { RunModeCommand(ID_STAGE_WALL, static_cast<int>(Mode::WallEI)); }
void DataFrame::OnSoilZonesMode() { RunModeCommand(ID_STAGE_SOIL_ZONES, static_cast<int>(Mode::SoilZones)); }

void DataFrame::OnProblemRange(IInputDialogs* dialogs)
{
    QtInputDialogs shown(this);
    DataEntryPlot& plot = m_pView->Plot();
    // The extents are worked out afresh, because their ymin and ymax are the levels handed to the
    // edit.
    plot.CalcExtents();
    const Pelix::PlotExtents& e = plot.m_extents;
    if (m_range.Edit(dialogs ? *dialogs : shown, static_cast<float>(e.ymin), static_cast<float>(e.ymax),
                     plot.m_fSnapInterval))
        m_pView->update();
}

void DataFrame::OnToggleStrata()
{
    DataEntryPlot& plot = m_pView->Plot();
    plot.m_bShowStrata = !plot.m_bShowStrata;
    m_pView->update();
}

int DataFrame::HelpTopic() const
{
    switch (m_doc.m_graphicalInputMode) {
    case Mode::WallEI: return 196;
    case Mode::SoilZones: return 163;
    case Mode::Water: return 165;
    default: return 167;
    }
}
