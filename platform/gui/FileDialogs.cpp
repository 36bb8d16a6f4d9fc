#include "platform/gui/FileDialogs.h"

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

// The folder the last file dialog chose a file in.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// The folder of the file of the model whose view asks (else of the active
// view's model), else the last folder chosen: a dialog opens beside the
// model, never in the program's working folder.
QString StartFolder(const QWidget* parent)
{
    const ViewRegistry* views = ViewRegistry::Instance();
    const CVuDoc* doc = nullptr;
    for (const QWidget* widget = parent; views && widget && !doc; widget = widget->parentWidget())
        doc = views->DocumentOf(widget);
    if (!doc && views)
        doc = views->ActiveDocument();
    const QString folder = doc ? doc->FileFolder() : QString();
    return folder.isEmpty() ? LastFolder() : folder;
}

// A bare proposed name is put in the start folder.
QString InStartFolder(const QWidget* parent, const QString& proposed)
{
    if (proposed.isEmpty() || QFileInfo(proposed).isAbsolute())
        return proposed;
    const QString folder = StartFolder(parent);
    return folder.isEmpty() ? proposed : QDir(folder).filePath(proposed);
}

// The file chosen, its folder kept for the next dialog.
QString Chosen(const QString& path)
{
    if (!path.isEmpty())
        LastFolder() = QFileInfo(path).absolutePath();
    return path;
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
    QFileDialog dialog(parent, caption, InStartFolder(parent, proposed), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog would ask about the name as typed; the question is asked
    // below about the name that is written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QString path = NameToWrite(dialog, defaultExtension);
        if (path.isEmpty() || !QFileInfo::exists(path) || AgreesToReplace(path, parent))
            return Chosen(path);
        // Back in the folder the name was typed for, not the one shown before.
        const QFileInfo refused(path);
        dialog.setDirectory(refused.absolutePath());
        dialog.selectFile(refused.fileName());
    }
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return Chosen(QFileDialog::getOpenFileName(parent, caption, StartFolder(parent), filter));
}

} // namespace Pelix
