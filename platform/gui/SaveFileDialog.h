#pragma once

#include <QString>

class QWidget;

namespace Pelix {

// The save dialog of every "save as" of the program. Its answer is the name
// that will be written: the chosen type's extension added where the typed
// name has none of the offered types' (WithChosenExtension), else the
// default extension where it has none at all. When that file exists the
// prompter asks whether to replace it, naming it; No goes back to the
// dialog. Empty when cancelled, or while the prompter is quiet.
// filter: Qt's form, "Name (*.x);;Other (*.y)".
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                        const QString& defaultExtension = QString());

} // namespace Pelix
