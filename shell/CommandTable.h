#pragma once

class QWidget;

namespace Pelix {
class CommandRegistry;
class Ribbon;
} // namespace Pelix

// Every command of the program with its label and status-bar prompt.
void DeclareCommands(Pelix::CommandRegistry& commands);

// The ribbon: the File menu, the quick-access bar, the "Home" and
// "Graphical Output" categories with their panels.
void BuildRibbon(Pelix::Ribbon& ribbon);

// The command keys (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P): they act anywhere in
// the window, whatever view has the focus.
void AddCommandKeys(Pelix::CommandRegistry& commands, QWidget& window);
