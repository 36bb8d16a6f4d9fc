#include "platform/gui/SaveFileDialog.h"

#include "platform/fileio/VuDoc.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/SavePath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace Pelix {

namespace {

// The name the dialog's answer will be written as.
QString NameToWrite(const QFileDialog& dialog, const QString& defaultExtension)
{
    QString path = WithChosenExtension(dialog.selectedFiles().value(0), dialog.selectedNameFilter(),
                                       dialog.nameFilters());
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !defaultExtension.isEmpty())
        path += QLatin1Char('.') + defaultExtension;
    return path;
}

// A bare proposed name is put in the folder of the file of the document whose
// view asks: a save dialog opens beside the model, not in the program's
// working folder.
QString InDocumentFolder(QWidget* parent, const QString& proposed)
{
    const ViewRegistry* views = ViewRegistry::Instance();
    if (!views || proposed.isEmpty() || QFileInfo(proposed).isAbsolute())
        return proposed;
    for (const QWidget* widget = parent; widget; widget = widget->parentWidget()) {
        if (const CVuDoc* doc = views->DocumentOf(widget)) {
            const QString folder = doc->FileFolder();
            return folder.isEmpty() ? proposed : QDir(folder).filePath(proposed);
        }
    }
    return proposed;
}

bool AgreesToReplace(const QString& path, QWidget* parent)
{
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path));
    // No is the default button: Enter never replaces a file.
    return Prompter::Message(text, Prompter::Buttons::YesNoDefaultNo, Prompter::Icon::Warning, Prompter::Answer::No,
                             parent) == Prompter::Answer::Yes;
}

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                        const QString& defaultExtension)
{
    if (Prompter::IsQuiet())
        return {};
    QFileDialog dialog(parent, caption, InDocumentFolder(parent, proposed), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed; the question is asked
    // below about the name that is written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QString path = NameToWrite(dialog, defaultExtension);
        if (path.isEmpty() || !QFileInfo::exists(path) || AgreesToReplace(path, parent))
            return path;
        // Back in the folder the name was typed for, not the one shown before.
        const QFileInfo refused(path);
        dialog.setDirectory(refused.absolutePath());
        dialog.selectFile(refused.fileName());
    }
}

} // namespace Pelix
