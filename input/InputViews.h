#pragma once

namespace Pelix {
class CommandRegistry;
class ViewRegistry;
} // namespace Pelix

// Registers the input views (their factories replace the shell's placeholders).
void RegisterInputViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands);
