#pragma once

namespace Pelix {
class CommandRegistry;
class ViewRegistry;
} // namespace Pelix

// Registers the stability views, "Stability Check Results" and "Stability
// Graphical Output" (each in its results frame), and the "Stability Check"
// command on the main frame's map.
void RegisterStabilityViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands);
