#pragma once

namespace Pelix {
class CommandMap;
class CPlot;
} // namespace Pelix

// Command ids of the results plot beyond the program's shared list.
namespace GraphicsCommand {
inline constexpr int ExternalDataDisplacement = 42059;
inline constexpr int ExternalDataBM = 42060;
inline constexpr int ExternalDataPressure = 42061;
inline constexpr int PreviousTemplate = 42070;
inline constexpr int NextTemplate = 42071;
inline constexpr int LoadTemplate = 42072;
inline constexpr int ResetDefaults = 42051;
inline constexpr int AutoScale = 49701;
inline constexpr int TextLarger = 49709;
inline constexpr int TextSmaller = 49710;
} // namespace GraphicsCommand

// The plot base's commands on a plot view's map: grid, auto scale, set
// scale, unzoom, save, copy, print, print preview, the text size (bigger,
// smaller, quick font, custom font) and the colours.
void AddPlotBaseCommands(Pelix::CommandMap& commands, Pelix::CPlot& plot);
