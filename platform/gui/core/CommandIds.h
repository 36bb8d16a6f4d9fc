#pragma once

// The program's command ids (the resource ids of its commands). Every
// command is one QAction of the command registry under its id.

// File, edit and application commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_SAVE_OLD_FORMAT = 32954;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 49023;
inline constexpr int ID_FILE_EXPORT = 42077;
inline constexpr int ID_FILE_SEND_MAIL = 42078;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_EDIT_SELECT_ALL = 33110;
inline constexpr int ID_UNDO = 33003;
inline constexpr int ID_REDO = 33004;
inline constexpr int ID_RESET_LAYOUT = 203;
inline constexpr int ID_CUSTOM_FONT = 32999;
inline constexpr int ID_QUICK_FONT = 33000;

// Report views: bigger and smaller text, the Output report's grid view.
inline constexpr int ID_EXPAND_TEXT = 49709;
inline constexpr int ID_SHRINK_TEXT = 49710;
inline constexpr int ID_GRID_VIEW = 33002;

// Application looks ("Style" menu).
inline constexpr int ID_VIEW_APPLOOK_FIRST = 125;
inline constexpr int ID_VIEW_APPLOOK_VS_2008 = 130;
inline constexpr int ID_VIEW_APPLOOK_WINDOWS_10 = 136;
inline constexpr int ID_VIEW_APPLOOK_LAST = 136;

// Help menu and About.
inline constexpr int ID_HELP_CONTENTS = 49801;
inline constexpr int ID_HELP_PDF = 49802;
inline constexpr int ID_HELP_PELIX_HOME = 49803;
inline constexpr int ID_HELP_APP_HOME = 49804;
inline constexpr int ID_HELP_DOCUMENTATION = 49805;
inline constexpr int ID_HELP_USER_FEEDBACK = 49806;
inline constexpr int ID_HELP_TUTORIALS = 49807;
inline constexpr int ID_HELP_TECH_SUPPORT = 49808;
inline constexpr int ID_HELP_SEND_MAIL = 49809;
inline constexpr int ID_HELP_CHECK_UPDATES = 49811;
inline constexpr int ID_APP_ABOUT = 49812;
inline constexpr int ID_HELP_WELCOME = 62046;

// Analysis, results and output.
inline constexpr int ID_ANALYSIS_ANALYSE = 42019;
inline constexpr int ID_DELETE_RESULTS = 42103;
inline constexpr int ID_ANALYSIS_STABILITYCHECK = 42098;
inline constexpr int ID_EXAMINE_RESULTS = 42083;
inline constexpr int ID_RESULTS_SUMMARY = 42084;
inline constexpr int ID_FILE_FILTER_OUTPUT = 50160;
inline constexpr int ID_PRINT_SELECTION = 42023;
inline constexpr int ID_VIEW_DATAANDRESULTS = 42045;
inline constexpr int ID_FULL_GRAPHICAL_OUTPUT = 32961;
inline constexpr int ID_STABILITY_GRAPHICAL_OUTPUT = 32962;
inline constexpr int ID_GENERATE_NODES = 42104;
inline constexpr int ID_DELETE_NODES = 42105;
inline constexpr int ID_SPECIFICATION = 42106;
inline constexpr int ID_PARTIAL_FACTORS = 42074;
inline constexpr int ID_HISTORY = 42057;
inline constexpr int ID_VIEW_TEMPLATES = 42068;
inline constexpr int ID_SAVE_TEMPLATES = 42049;
inline constexpr int ID_READ_TEMPLATES = 42050;
inline constexpr int ID_BATCH_TEST = 42075;
inline constexpr int ID_CHANGESET_NOTIFY_REPORT = 62040;
inline constexpr int ID_CHANGESET_NOTIFY_GRAPHICS = 62041;

// Property panes and the explorer pane.
inline constexpr int ID_DATA_TITLES = 42048;
inline constexpr int ID_GLOBAL_UNITS = 42025;
inline constexpr int ID_TOOLS_PREFERENCES = 32951;
inline constexpr int ID_VIEW_GATEWAY = 42080;

// Stage navigation and the data views.
inline constexpr int ID_STAGE_NEXT = 42022;
inline constexpr int ID_STAGE_PREVIOUS = 42021;
inline constexpr int ID_MATERIALS = 42020;
inline constexpr int ID_LEVELS_AT_NODES = 42004;
inline constexpr int ID_GLOBAL_STRUTS = 42006;
inline constexpr int ID_GLOBAL_SURCHARGES = 42007;
inline constexpr int ID_STAGE_STRUTS = 42009;
inline constexpr int ID_STAGE_SURCHARGES = 42008;
inline constexpr int ID_WALL_LOADS = 62031;
inline constexpr int ID_ANALYSIS_DATA = 42014;
inline constexpr int ID_CONVERGENCE_CONTROL = 42015;
inline constexpr int ID_MEFP_PARAMETERS = 42024;
inline constexpr int ID_INTEGRAL_BRIDGE_DATA = 42112;
inline constexpr int ID_SPRING_LENGTHS = 42113;
inline constexpr int ID_STAGE_WALL = 42013;
inline constexpr int ID_STAGE_SOIL_ZONES = 42010;
inline constexpr int ID_STAGE_WATER = 42012;
inline constexpr int ID_GRAPHICAL_NODES = 42035;
inline constexpr int ID_GRAPHICAL_WALL = 42036;
inline constexpr int ID_GRAPHICAL_SOIL_ZONES = 42037;
inline constexpr int ID_GRAPHICAL_WATER = 42095;
inline constexpr int ID_GRAPHICAL_STRUTS = 42099;
inline constexpr int ID_GRAPHICAL_SURCHARGES = 42100;
inline constexpr int ID_VIEW_GRAHICALINPUT = 42096;
inline constexpr int ID_MATERIAL_LAYERS = 42108;
inline constexpr int ID_WALL_EI_PROFILE = 42109;
inline constexpr int ID_VIEW_STAGES = 42003;
inline constexpr int ID_COLOURS = 49711;
inline constexpr int ID_DIG_FILL = 42038;

// The results plot ("Graphical Output" category).
inline constexpr int ID_SET_SCALE = 49702;
inline constexpr int ID_UNZOOM = 49705;
inline constexpr int ID_SAVE_VIEW = 49703;
inline constexpr int ID_PROBLEM_RANGE = 42039;
inline constexpr int ID_SHOW_GRID = 49700;
inline constexpr int ID_SHOW_DISPLACEMENTS = 42029;
inline constexpr int ID_SHOW_TOTAL_PRESSURE = 42030;
inline constexpr int ID_SHOW_EFFECTIVE_PRESSURE = 48950;
inline constexpr int ID_SHOW_BENDING = 42031;
inline constexpr int ID_SHOW_SHEAR = 42032;
inline constexpr int ID_SHOW_ENVELOPE = 42033;
inline constexpr int ID_SHOW_STRATA = 42062;
inline constexpr int ID_AXES_SCALE = 42052;
inline constexpr int ID_SAVE_TEMPLATE = 42069;

// View title ids.
inline constexpr int IDS_NODE_DATA = 197;
inline constexpr int IDS_GRAPHICAL_OUTPUT = 256;
inline constexpr int IDS_DATA_ENTRY_VIEW = 257;
inline constexpr int IDS_WALL_EI_PROFILE = 50157;
inline constexpr int IDS_MATERIAL_LAYERS = 50158;
inline constexpr int IDS_GRAPHICAL_INPUT = 50159;
inline constexpr int IDS_STABILITY_GRAPHICAL_OUTPUT = 62047;

// Status-bar panes.
inline constexpr int ID_INDICATOR_HINT = 49017;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
inline constexpr int ID_INDICATOR_STAGE = 48913;
