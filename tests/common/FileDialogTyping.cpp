#include "common/FileDialogTyping.h"

#include <QFileDialog>
#include <QLineEdit>

bool TypeFileNameAndAccept(QFileDialog& dialog, const QString& folder, const QString& name, const QString& filter)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field)
        return false;
    dialog.setDirectory(folder);
    if (!filter.isEmpty())
        dialog.selectNameFilter(filter);
    // selectFile drops the file the dialog proposed from the list's selection
    // but leaves the name field as it is while the field has the keyboard
    // (the dialog has become the active window): the name is typed there too.
    dialog.selectFile(name);
    field->setText(name);
    static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, as the Save button
    return true;
}
