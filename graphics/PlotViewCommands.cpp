/*
 * Connects a plot view's standard commands to its methods, so that views sharing the CPlot base
 * need not repeat the wiring. Commands with a state also get an update function that reads the
 * view's current plot.
 */
#include "graphics/PlotViewCommands.h"

#include "graphics/GraphicsCommands.h"
#include "platform/gui/CPlot.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandMap.h"
#include "platform/gui/core/PlotBase.h"

using namespace Pelix;

void AddPlotBaseCommands(CommandMap& commands, CPlot& view)
{
    // The handlers copy this pointer, so the view must outlive their use. A view without a plot
    // shows the grid unchecked and UnZoom disabled.
    CPlot* v = &view;
    commands.On(ID_SHOW_GRID, [v] { v->OnGrid(); },
                [v](CCmdUI& ui) { ui.SetCheck(v->Plot() && v->Plot()->m_bGridLines != 0); });
    commands.On(GraphicsCommand::AutoScale, [v] { v->OnAutoScale(); });
    commands.On(ID_SET_SCALE, [v] { v->OnSetScale(); });
    commands.On(ID_UNZOOM, [v] { v->OnUnZoom(); },
                [v](CCmdUI& ui) { ui.Enable(v->Plot() && v->Plot()->Zoom().IsZoomed()); });
    commands.On(ID_SAVE_VIEW, [v] { v->OnSave(); });
    commands.On(ID_FILE_EXPORT, [v] { v->OnSave(); });
    commands.On(ID_EDIT_COPY, [v] { v->OnEditCopy(); });
    commands.On(ID_FILE_PRINT, [v] { v->OnFilePrint(); });
    commands.On(ID_FILE_PRINT_PREVIEW, [v] { v->OnFilePrintPreview(); });
    commands.On(GraphicsCommand::TextLarger, [v] { v->OnTextLarger(); });
    commands.On(GraphicsCommand::TextSmaller, [v] { v->OnTextSmaller(); });
}
