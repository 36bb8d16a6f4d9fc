#pragma once

#include <QString>

class QWidget;

namespace Pelix {

// The program's file dialogs. Each starts in the folder of the current
// model's file (the model of the view that asks, else of the active view),
// else in the folder the last file dialog chose a file in.

// The save dialog of every "save as" of the program. Its answer is the name
// that will be written: the chosen type's extension added where the typed
// name has none of the offered types' (WithChosenExtension), else the
// default extension where it has none at all. When that file exists the
// prompter asks whether to replace it, naming it; No goes back to the
// dialog. Empty when cancelled, or while the prompter is quiet.
// filter: Qt's form, "Name (*.x);;Other (*.y)".
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                        const QString& defaultExtension = QString());

// The open dialog of every command that reads a file: the chosen file, or
// empty when cancelled. filter: as above, its first entry chosen.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter);

} // namespace Pelix
