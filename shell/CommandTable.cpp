/*
 * Holds the program's commands as constant rows and turns them into registry entries, keys and
 * ribbon elements. DeclareCommands fills the registry from the tables, AddCommandKeys fetches four
 * of the registered actions to give them keys, and BuildRibbon lays out the same ids in the File
 * menu, the quick-access bar and the panels. The id is the one link between these steps: labels
 * and prompts are written only in the tables, while places and keys are written only in the
 * functions that use them.
 */
#include "shell/CommandTable.h"

#include "graphics/GraphicsCommands.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

// One command: the id that identifies it in the registry, and its texts. The pointers refer to
// string literals, which live as long as the program, so the tables can be constexpr and need no
// clean-up.
struct CommandRow
{
    int m_nID;
    // In Qt's convention for action texts the letter after an ampersand is the mnemonic, so "Sen&d
    // To ..." picks the d. The text is read as UTF-8.
    const char* m_label;
    // Empty in the two rows for changed result sets and in the rows of the looks, which have
    // nothing to say in the status bar.
    const char* m_prompt;
};

// Labels as the ribbon and menus show them; commands that no ribbon element
// carries are named by their prompt.
constexpr CommandRow kCommands[] = {
    {ID_FILE_NEW, "&New", "Create a new document"},
    {ID_FILE_OPEN, "&Open", "Open an existing document"},
    {ID_FILE_SAVE, "&Save", "Save the active document"},
    {ID_FILE_SAVE_AS, "Save &As", "Save the active document with a new name"},
    {ID_FILE_SAVE_OLD_FORMAT, "Save in old format", "Save a copy of the active document in the older file format"},
    {ID_FILE_EXPORT, "Export", "Export the active document"},
    {ID_FILE_SEND_MAIL, "Sen&d To ...", "Send the active document as an e-mail attachment"},
    {ID_FILE_PRINT, "&Print", "Print the active view"},
    {ID_FILE_PRINT_PREVIEW, "Print Preview", "Display full pages"},
    {ID_FILE_PRINT_SETUP, "Print Setup", "Change the printer and printing options"},
    {ID_FILE_CLOSE, "&Close", "Close the active document"},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents"},
    {ID_EDIT_PASTE, "Paste", "Insert Clipboard contents"},
    {ID_EDIT_CUT, "Cut", "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_COPY, "Copy", "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_SELECT_ALL, "Select All", "Select the entire document"},
    // Edits are not kept for undoing: the commands stay disabled and say so.
    {ID_UNDO, "Undo", "Undo is not available: edits cannot be undone"},
    {ID_REDO, "Redo", "Redo is not available: edits cannot be undone"},
    {ID_EDIT_UNDO, "Undo", "Undo is not available: edits cannot be undone"},
    {ID_VIEW_GATEWAY, "Explorer", "Show or hide the explorer"},
    {ID_CUSTOM_FONT, "Custom Font", "Choose the font of the view"},
    {ID_QUICK_FONT, "Quick Font", "Choose the font size of the view"},
    {ID_EXPAND_TEXT, "&Bigger font", "Larger text in the active report or plot"},
    {ID_SHRINK_TEXT, "&Smaller font", "Smaller text in the active report or plot"},
    {ID_GRID_VIEW, "Grid View", "Show the report in a grid"},
    {ID_RESET_LAYOUT, "Reset Layout", "Reset the layout of the view"},
    {ID_STAGE_PREVIOUS, "Previous", "Previous stage"},
    {ID_STAGE_NEXT, "Next", "Next stage"},
    {ID_GENERATE_NODES, "Generate  Nodes", "Generate the nodes"},
    {ID_DELETE_NODES, "Delete Nodes", "Delete the generated nodes"},
    {ID_DATA_TITLES, "Titles", "Edit the titles"},
    {ID_GLOBAL_UNITS, "Units", "Edit the units"},
    {ID_TOOLS_PREFERENCES, "Preferences", "Edit the preferences"},
    {ID_COLOURS, "Colours", "Choose the colours"},
    {ID_GRAPHICAL_WATER, "Water", "Water data"},
    {ID_GLOBAL_SURCHARGES, "Surcharges", "Surcharges"},
    {ID_GLOBAL_STRUTS, "Struts", "Struts"},
    {ID_VIEW_STAGES, "Stages", "Stage operations"},
    {ID_GRAPHICAL_WALL, "Wall", "Wall EI profile"},
    {ID_PROBLEM_RANGE, "Limits", "Problem range"},
    {ID_DIG_FILL, "Dig/Fill", "Dig or fill level"},
    {ID_ANALYSIS_ANALYSE, "Analyse", "Analyse the model"},
    {ID_DELETE_RESULTS, "Delete Results", "Delete all results"},
    {ID_VIEW_GRAHICALINPUT, "Gfx Input", "Graphical input"},
    {ID_ANALYSIS_STABILITYCHECK, "Stability Check", "Limit-equilibrium stability check"},
    {ID_VIEW_DATAANDRESULTS, "View Data/Results", "Graphical output"},
    {ID_EXAMINE_RESULTS, "Report", "Report of data and results"},
    {ID_FILE_FILTER_OUTPUT, "Print Selection", "Select data and results to print"},
    {ID_PRINT_SELECTION, "Print Selection", "Select data and results to print"},
    {ID_SET_SCALE, "Set Scale", "Set the scale"},
    {GraphicsCommand::AutoScale, "Auto scale", "Fit the plot to the window again"},
    {ID_UNZOOM, "UnZoom", "Show the whole plot"},
    {ID_SAVE_VIEW, "Save", "Save the plot"},
    {ID_SHOW_GRID, "Grid", "Show the grid"},
    {ID_SHOW_DISPLACEMENTS, "Displacements", "Show displacements"},
    {ID_SHOW_TOTAL_PRESSURE, "Total Pressure", "Show total pressures"},
    {ID_SHOW_EFFECTIVE_PRESSURE, "Effective Pressure", "Show effective pressures"},
    {ID_SHOW_BENDING, "Bending", "Show bending moments"},
    {ID_SHOW_SHEAR, "Shear", "Show shear forces"},
    {ID_SHOW_ENVELOPE, "Envelope", "Show envelopes"},
    {ID_SHOW_STRATA, "Strata", "Show strata"},
    {ID_AXES_SCALE, "Axes", "Axis maxima"},
    {ID_SAVE_TEMPLATE, "Save Template", "Save the plot settings as a view template"},
    {ID_RESULTS_SUMMARY, "Results Summary", "Results summary table"},
    {ID_FULL_GRAPHICAL_OUTPUT, "Full graphical output", "Full graphical output"},
    {ID_STABILITY_GRAPHICAL_OUTPUT, "Stability check graphical output", "Stability check graphical output"},
    {ID_SPECIFICATION, "Specification", "Specification"},
    {ID_PARTIAL_FACTORS, "Partial factors", "Partial factor sets"},
    {ID_HISTORY, "History", "File history"},
    {ID_VIEW_TEMPLATES, "View Templates", "Open template table to view or edit"},
    {ID_SAVE_TEMPLATES, "Save Templates", "Save current templates to file"},
    {ID_READ_TEMPLATES, "Read Templates", "Open a view template file for batch plotting"},
    {ID_BATCH_TEST, "Batch testing", "Batch testing"},
    {ID_MATERIALS, "Material properties", "Material properties"},
    {ID_LEVELS_AT_NODES, "Node levels", "Node levels"},
    {ID_STAGE_STRUTS, "Stage struts", "Struts of the stage"},
    {ID_STAGE_SURCHARGES, "Stage surcharges", "Surcharges of the stage"},
    {ID_WALL_LOADS, "Wall loads", "Wall loads"},
    {ID_ANALYSIS_DATA, "Analysis data", "Analysis data"},
    {ID_CONVERGENCE_CONTROL, "Convergence control", "Convergence control"},
    {ID_MEFP_PARAMETERS, "MEFP Parameters", "MEFP parameters"},
    {ID_INTEGRAL_BRIDGE_DATA, "Integral bridge analysis data", "Integral bridge analysis data"},
    {ID_SPRING_LENGTHS, "Spring Lengths", "Spring lengths"},
    {ID_STAGE_WALL, "Stage wall", "Wall of the stage"},
    {ID_STAGE_SOIL_ZONES, "Stage soil zones", "Soil zones of the stage"},
    {ID_STAGE_WATER, "Stage water", "Water of the stage"},
    {ID_GRAPHICAL_NODES, "Nodes", "Node levels (graphical)"},
    {ID_GRAPHICAL_SOIL_ZONES, "Soil zones", "Soil zones (graphical)"},
    {ID_MATERIAL_LAYERS, "Material Layers", "Material layers"},
    {ID_WALL_EI_PROFILE, "Wall EI profile", "Wall EI profile"},
    {ID_HELP_CONTENTS, "Kerv &Help", "Kerv help"},
    {ID_HELP_WELCOME, "Kerv &Welcome screen", "Welcome screen"},
    {ID_HELP_USER_FEEDBACK, "Pelix User Feedback", "User feedback"},
    {ID_HELP_SEND_MAIL, "&E-mail the support team...", "E-mail the support team"},
    {ID_HELP_CHECK_UPDATES, "Check for &updates", "Check for updates"},
    {ID_APP_ABOUT, "&About Kerv", "Program information, version number and copyright"},
    {ID_HELP_PDF, "Help (PDF)", "Help as PDF"},
    {ID_HELP_PELIX_HOME, "Pelix home", "Pelix home page"},
    {ID_HELP_APP_HOME, "Kerv home", "Kerv home page"},
    {ID_HELP_DOCUMENTATION, "Documentation", "Documentation"},
    {ID_HELP_TUTORIALS, "Tutorials", "Tutorials"},
    {ID_HELP_TECH_SUPPORT, "Technical support", "Technical support"},
    {ID_CHANGESET_NOTIFY_REPORT, "Result set changed (report)", ""},
    {ID_CHANGESET_NOTIFY_GRAPHICS, "Result set changed (graphics)", ""},
};

// The looks of the "Style" menu.
constexpr CommandRow kLooks[] = {
    {125, "Windows 2000", ""}, {126, "Office XP", ""},      {127, "Windows XP", ""},
    {128, "Office 2003", ""},  {129, "VS 2005", ""},        {130, "VS 2008", ""},
    {131, "Office (Blue)", ""}, {132, "Office (Black)", ""}, {133, "Office (Silver)", ""},
    {134, "Office (Aqua)", ""}, {135, "Windows 7", ""},     {136, "Windows 10", ""},
};

// The size of the buttons, chosen for a whole panel and not for a single command.
enum class Kind { Large, Small, Combo };
// One panel of the ribbon with its commands in the order in which they are added. Rows of the same
// category must stand next to each other, because BuildRibbon starts a category whenever the name
// differs from that of the row before.
struct PanelRow
{
    const char* m_category;
    const char* m_panel;
    // The list refers to an array that it does not own. Written as braces directly inside the
    // panels array of BuildRibbon, that array lives as long as panels does; a row copied to
    // somewhere that outlives the function would be left with a dangling list.
    std::initializer_list<int> m_ids;
    Kind m_kind;
};

} // namespace

// AddCommandKeys asks the registry for actions by the ids declared here, so the commands have to
// be declared first.
void DeclareCommands(Pelix::CommandRegistry& commands)
{
    // Labels need not be unique: ID_UNDO and ID_EDIT_UNDO are both "Undo", and two commands are
    // called "Print Selection". Only the id tells them apart.
    for (const CommandRow& row : kCommands)
        commands.AddCommand(row.m_nID, QString::fromUtf8(row.m_label), QString::fromUtf8(row.m_prompt));
    // The looks go into the same registry as the commands under the plain numbers 125 to 136, so a
    // new command must not take an id in that range.
    for (const CommandRow& row : kLooks)
        commands.AddCommand(row.m_nID, QString::fromUtf8(row.m_label));
}

// Puts the keys on the registry's own actions instead of making separate shortcuts, so a key and a
// ribbon button for the same id can share one action. Each id listed here must have an action in
// the registry, since the pointer is used at once.
void AddCommandKeys(Pelix::CommandRegistry& commands, QWidget& window)
{
    // Standard keys leave the combination to the platform: Save is Ctrl+S on Windows and Linux and
    // Command+S on macOS.
    const struct
    {
        int m_nID;
        QKeySequence::StandardKey m_key;
    } keys[] = {{ID_FILE_NEW, QKeySequence::New},
                {ID_FILE_OPEN, QKeySequence::Open},
                {ID_FILE_SAVE, QKeySequence::Save},
                {ID_FILE_PRINT, QKeySequence::Print}};
    for (const auto& key : keys) {
        QAction* action = commands.Action(key.m_nID);
        // The action takes a single sequence, so where a platform has several bindings for a
        // standard key, only the first of them is used.
        action->setShortcut(key.m_key);
        // The key works while the window holding the action is the active one, whichever of its
        // child widgets has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt listens for an action's key only through the widgets the action has been added to.
        // Adding it to the window keeps the key working even when no visible element carries the
        // command. The window does not become the owner of the action.
        window.addAction(action);
    }
}

// Elements are added in the order of the lists, so reordering a list reorders the ribbon. A
// command may stand in several places: ID_FILE_SAVE is in the File menu and the quick-access bar,
// and ID_STAGE_NEXT is in a "Stage" panel of both categories.
void BuildRibbon(Pelix::Ribbon& ribbon)
{
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_OLD_FORMAT, ID_FILE_SEND_MAIL, ID_FILE_EXPORT,
                   ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_FILE_CLOSE, ID_APP_EXIT})
        ribbon.AddFileCommand(id);
    // The undo here is ID_EDIT_UNDO, while the "Edit" panel carries ID_UNDO. They are separate
    // commands with the same texts, so a change to the one usually has to be made to the other as
    // well.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_COPY, ID_EDIT_UNDO})
        ribbon.AddQuickAccess(id);

    const PanelRow panels[] = {
        {"Home", "Edit", {ID_EDIT_PASTE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_SELECT_ALL, ID_UNDO, ID_REDO}, Kind::Small},
        {"Home", "Layout",
         {ID_VIEW_GATEWAY, ID_CUSTOM_FONT, ID_QUICK_FONT, ID_EXPAND_TEXT, ID_SHRINK_TEXT, ID_RESET_LAYOUT},
         Kind::Small},
        {"Home", "Stage", {ID_STAGE_PREVIOUS, ID_STAGE_NEXT}, Kind::Large},
        {"Home", "Nodes", {ID_GENERATE_NODES, ID_DELETE_NODES}, Kind::Large},
        {"Home", "Global Data",
         {ID_DATA_TITLES, ID_GLOBAL_UNITS, ID_TOOLS_PREFERENCES, ID_COLOURS, ID_GRAPHICAL_WATER, ID_GLOBAL_SURCHARGES,
          ID_GLOBAL_STRUTS, ID_VIEW_STAGES, ID_GRAPHICAL_WALL, ID_DIG_FILL},
         Kind::Small},
        {"Home", "Analyse", {ID_ANALYSIS_ANALYSE, ID_DELETE_RESULTS, ID_VIEW_GRAHICALINPUT, ID_ANALYSIS_STABILITYCHECK},
         Kind::Small},
        {"Home", "Report",
         {ID_VIEW_DATAANDRESULTS, ID_FULL_GRAPHICAL_OUTPUT, ID_STABILITY_GRAPHICAL_OUTPUT, ID_EXAMINE_RESULTS,
          ID_FILE_FILTER_OUTPUT},
         Kind::Small},
        {"Graphical Output", "View",
         {ID_SET_SCALE, GraphicsCommand::AutoScale, ID_UNZOOM, ID_SAVE_VIEW, ID_PROBLEM_RANGE}, Kind::Large},
        {"Graphical Output", "Text", {ID_EXPAND_TEXT, ID_SHRINK_TEXT}, Kind::Small},
        {"Graphical Output", "Stage", {ID_STAGE_PREVIOUS, ID_STAGE_NEXT}, Kind::Large},
        {"Graphical Output", "Show",
         {ID_COLOURS, ID_SHOW_GRID, ID_SHOW_DISPLACEMENTS, ID_SHOW_TOTAL_PRESSURE, ID_SHOW_EFFECTIVE_PRESSURE,
          ID_SHOW_BENDING, ID_SHOW_SHEAR, ID_SHOW_ENVELOPE, ID_SHOW_STRATA, ID_AXES_SCALE, ID_CUSTOM_FONT,
          ID_QUICK_FONT},
         Kind::Small},
    };
    // The empty name differs from the first row's category, so a category is opened, and index
    // replaced, before the first panel is added.
    QString category;
    int index = -1;
    for (const PanelRow& row : panels) {
        // The seven "Home" rows share the index obtained at the first of them; the eighth row
        // changes the name and opens "Graphical Output", which takes the last four panels. A
        // "Home" row placed after those would call AddCategory for "Home" a second time.
        if (category != QString::fromUtf8(row.m_category)) {
            category = QString::fromUtf8(row.m_category);
            index = ribbon.AddCategory(category);
        }
        ribbon.AddPanel(index, QString::fromUtf8(row.m_panel));
        for (int id : row.m_ids) {
            // The font size needs a list to choose from, so its id is tested before the panel's
            // kind. Both panels that hold it are small ones, and without this test it would become
            // a plain button there.
            if (id == ID_QUICK_FONT)
                ribbon.AddCombo(id, Pelix::FontSizes());
            else if (row.m_kind == Kind::Large)
                ribbon.AddLargeButton(id);
            else
                ribbon.AddSmallButton(id);
        }
    }
}
