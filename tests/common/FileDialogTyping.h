#pragma once

#include <QString>

class QFileDialog;

// Answers a file dialog as the user does: in folder, with the type filter
// chosen when given, the name typed in the name field, then Save (or Open).
// False when the dialog has no name field.
bool TypeFileNameAndAccept(QFileDialog& dialog, const QString& folder, const QString& name,
                           const QString& filter = QString());
