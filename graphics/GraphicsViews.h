#pragma once

namespace Pelix {
class CommandRegistry;
class ViewRegistry;
} // namespace Pelix

// Registers the graphics views ("Graphical Output", "Graphical input") and declares their commands.
void RegisterGraphicsViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands);
