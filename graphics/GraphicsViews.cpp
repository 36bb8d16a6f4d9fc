/*
 * Fills the program's command registry and view registry with what the results plot and the
 * graphical views need. A fixed table supplies label and prompt for each command id, and one loop
 * turns the entries into actions. Each view is registered under its title with a factory that
 * builds its frame for a given document. What a command does is not decided here, apart from the
 * colours dialog: the table gives only its texts, and handlers sit on command maps such as those
 * of the views.
 */
#include "graphics/GraphicsViews.h"

#include "app/KervDoc.h"
#include "graphics/CStiffnessCurvesView.h"
#include "graphics/DataFrame.h"
#include "graphics/GraphicsCommands.h"
#include "graphics/GraphicsFrame.h"
#include "graphics/TolvanDataFrame.h"
#include "input/CurveEditorFrame.h"
#include "platform/gui/PlotColoursDialog.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QApplication>

namespace {

// One row of the table below. The texts are plain pointers to string literals, which live as long
// as the program, so rows need no ownership or copying. Some prompts have a second, shorter text
// after a line break.
struct CommandText
{
    int id;
    const char* label;
    const char* prompt;
};

// Labels and prompts of the results plot's commands; the shell's own
// declarations of the shared ids come first and are kept.
const CommandText c_commands[] = {
    {ID_SHOW_DISPLACEMENTS, "Displacements", "Show displacements\nDisplacement"},
    {ID_SHOW_TOTAL_PRESSURE, "Total Pressure", "Show  horizontal total pressures\nHorizontal total stress"},
    {ID_SHOW_EFFECTIVE_PRESSURE, "Effective Pressure",
     "Show horizontal effective pressures and water pressures\nHorizontal effective stress"},
    {ID_SHOW_BENDING, "Bending", "Show bending moment\nBending"},
    {ID_SHOW_SHEAR, "Shear", "Show shear force\nShear"},
    {ID_SHOW_ENVELOPE, "Envelope", "Show parameter envelopes\nEnvelopes"},
    {ID_SHOW_STRATA, "Strata", "Toggle the strata file on and off\nToggle strata"},
    {ID_AXES_SCALE, "Axes", "Edit X axes scale\nAxes scaling"},
    {GraphicsCommand::ExternalDataDisplacement, "Load displacement data\u2026", "Data for plotting on displacement axis"},
    {GraphicsCommand::ExternalDataBM, "Load bending moment data\u2026", "Data for plotting on bending moment axis"},
    {GraphicsCommand::ExternalDataPressure, "Load pressure data\u2026", "Data for plotting on pressure axis"},
    {ID_SAVE_TEMPLATE, "Save template", "Save current settings as a view template"},
    {GraphicsCommand::LoadTemplate, "Load template", "Load one of the templates from the current list"},
    {GraphicsCommand::PreviousTemplate, "Previous template", "Switch to previous template\nPrev template"},
    {GraphicsCommand::NextTemplate, "Next template", "Switch to next template\nNext template"},
    {GraphicsCommand::ResetDefaults, "Reset &defaults", "Reset view defaults (clear graphics template)"},
    {ID_SHOW_GRID, "Grid", "Grid"},
    {GraphicsCommand::AutoScale, "Auto scale", "Auto scale"},
    {ID_SET_SCALE, "Set Scale", "Set Scale"},
    {ID_UNZOOM, "UnZoom", "UnZoom"},
    {ID_SAVE_VIEW, "Save", "Save"},
    {GraphicsCommand::TextLarger, "Expand text", "Expand text"},
    {GraphicsCommand::TextSmaller, "Shrink text", "Shrink text"},
    {ID_GRAPHICAL_SOIL_ZONES, "Soil zones", "Select nodes and assign soil zones to each side\nSoil zones"},
    {ID_GRAPHICAL_WATER, "Water", "Enter/edit water level / piezometers for this & following stages\nWater"},
    {ID_GRAPHICAL_SURCHARGES, "Surcharges", "Enter surcharges\nSurcharges"},
    {ID_GRAPHICAL_STRUTS, "Struts", "Enter struts\nStruts"},
    {ID_DIG_FILL, "Dig/Fill", "Specify dig/fill operations\n Dig/Fill"},
    {ID_PROBLEM_RANGE, "Limits", "Set overall problem limits"},
};

// A view kind's factory: the frame on a Kerv document.
template <class Frame> QWidget* MakeFrame(Pelix::CVuDoc& doc)
{
    // The registry hands over the general document type, while the frames need a CKervDoc. A
    // document of another type gives a null widget instead of a frame, so the caller must be ready
    // for null. The frame is given nothing but the document, so the caller also has to take the
    // new widget over.
    auto* kerv = dynamic_cast<CKervDoc*>(&doc);
    return kerv ? new Frame(*kerv) : nullptr;
}

} // namespace

void RegisterGraphicsViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands)
{
    for (const CommandText& c : c_commands)
        if (!commands.HasAction(c.id))
            commands.AddCommand(c.id, QString::fromUtf8(c.label), QString::fromUtf8(c.prompt));
    // CGraphFrame gets its graph through this function rather than naming the view class itself.
    // It captures nothing, so it stays valid after this call returns.
    CGraphFrame::SetGraphFactory([](CGraphFrame& frame) -> QWidget* { return new CStiffnessCurvesView(frame); });
    // Colours serve every plot; without one active the main window asks.
    commands.FrameCommands().On(ID_COLOURS, [] { Pelix::EditPlotColours(QApplication::activeWindow()); },
                                [](Pelix::CCmdUI& ui) { ui.Enable(true); });
    views.Register({QStringLiteral("Graphical Output"), IDS_GRAPHICAL_OUTPUT, &MakeFrame<GraphicsFrame>, {}});
    views.Register({QStringLiteral("Data Entry View"), IDS_DATA_ENTRY_VIEW, &MakeFrame<DataFrame>, {}});
    views.Register({QStringLiteral("Graphical input"), IDS_GRAPHICAL_INPUT, &MakeFrame<TolvanDataFrame>, {}});
}
