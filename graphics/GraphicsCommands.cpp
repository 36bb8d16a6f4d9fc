/*
 * Binds the command ids shared by the plot views to the methods of one plot view. The handlers
 * keep a plain pointer to that view, so it must live as long as the map can run them.
 */
#include "graphics/GraphicsCommands.h"

#include "platform/gui/CPlot.h"
#include "platform/gui/PlotColoursDialog.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandMap.h"
#include "platform/gui/core/PlotBase.h"

using namespace Pelix;

void AddPlotBaseCommands(CommandMap& commands, CPlot& plot)
{
    CPlot* view = &plot;
    // The check state is asked for on each update; a view that has no plot yet shows the grid as
    // unchecked.
    commands.On(ID_SHOW_GRID, [view] { view->OnGrid(); },
                [view](CCmdUI& ui) { ui.SetCheck(view->Plot() && view->Plot()->m_bGridLines != 0); });
    commands.On(GraphicsCommand::AutoScale, [view] { view->OnAutoScale(); });
    commands.On(ID_SET_SCALE, [view] { view->OnSetScale(); });
    // Unzoom is offered only while the plot is zoomed.
    commands.On(ID_UNZOOM, [view] { view->OnUnZoom(); },
                [view](CCmdUI& ui) { ui.Enable(view->Plot() && view->Plot()->Zoom().IsZoomed()); });
    commands.On(ID_SAVE_VIEW, [view] { view->OnSave(); });
    commands.On(ID_FILE_EXPORT, [view] { view->OnSave(); });
    commands.On(ID_EDIT_COPY, [view] { view->OnEditCopy(); });
    commands.On(ID_FILE_PRINT, [view] { view->OnFilePrint(); });
    commands.On(ID_FILE_PRINT_PREVIEW, [view] { view->OnFilePrintPreview(); });
    commands.On(GraphicsCommand::TextLarger, [view] { view->OnTextLarger(); });
    commands.On(GraphicsCommand::TextSmaller, [view] { view->OnTextSmaller(); });
    // The font and colour commands need no plot state, so their update simply enables them.
    const auto always = [](CCmdUI& ui) { ui.Enable(true); };
    commands.On(ID_QUICK_FONT, [view] { view->OnQuickFont(); }, always);
    commands.On(ID_CUSTOM_FONT, [view] { view->OnCustomFont(); }, always);
    commands.On(ID_COLOURS, [view] { EditPlotColours(view); }, always);
}
