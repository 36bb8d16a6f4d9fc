#pragma once

namespace Pelix {
class CommandMap;
class CPlot;
} // namespace Pelix

// The plot base's commands of a plot view (grid, scale, zoom, text size,
// save, copy, print) on the view's command map.
void AddPlotBaseCommands(Pelix::CommandMap& commands, Pelix::CPlot& view);
