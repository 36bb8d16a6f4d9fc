#pragma once

namespace Pelix {
class ViewRegistry;
class CommandRegistry;
} // namespace Pelix

// The program's view kinds (its document templates), first as placeholders,
// then with the factories of the view libraries that are built.
void RegisterViewKinds(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands);

// The title of the view that keeps a document open (the titles view).
inline constexpr const char* kTitlesViewTitle = "Titles";
