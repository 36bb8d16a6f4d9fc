/*
 * Carries the document's requests to the user interface: messages, save paths, views, titles and
 * the status bar. Most calls go straight to the main frame or its view registry; enum values, file
 * filters and title texts are converted here on the way. The frame must be alive whenever the
 * document can call.
 */
#include "shell/DocUIServices.h"

#include "app/KervDoc.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/core/UsageLog.h"
#include "shell/MainFrame.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QWidget>

IKervDocUIServices::Answer CQtDocUIServices::MessageBox(const QString& text, Buttons buttons, Icon icon,
                                                        Answer silentAnswer)
{
    using P = Pelix::Prompter;
    // The casts pass the bare numbers, so the enumerators of both sides must keep equal values.
    // Reordering one side would still compile but would mix up buttons, icons or answers.
    return static_cast<Answer>(P::Message(text, static_cast<P::Buttons>(buttons), static_cast<P::Icon>(icon),
                                          static_cast<P::Answer>(silentAnswer), &m_frame));
}

// Keeps the first of each pair of parts: "Text (*.txt)|*.txt|All (*.*)|*.*||" becomes "Text
// (*.txt);;All (*.*)". The separate pattern is dropped, so each description must contain its
// pattern in brackets, where Qt reads it.
QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}

QString CQtDocUIServices::AskSavePath(const QString& caption, const QString& proposedName,
                                      const QString& defaultExtension, const QString& filter)
{
    return Pelix::AskSaveFileName(&m_frame, caption, proposedName, QtFileFilter(filter), defaultExtension);
}

bool CQtDocUIServices::RunNewModelWizard(CKervDoc& doc) { return m_frame.RunNewModelWizard(doc); }

void CQtDocUIServices::OpenView(CKervDoc& doc, const QString& title) { m_frame.Views().OpenView(doc, title); }

void CQtDocUIServices::CloseView(CKervDoc& doc, const QString& title) { m_frame.Views().CloseView(doc, title); }

void CQtDocUIServices::RefreshExplorer(long hint) { m_frame.RefreshExplorer(hint); }

void CQtDocUIServices::UpdateViewTitles(CKervDoc& doc, const QString& fileName)
{
    // Only the last suffix is cut off: "wall.v2.dat" gives "wall.v2".
    m_frame.SetDocumentTitle(doc, QFileInfo(fileName).completeBaseName());
}

void CQtDocUIServices::LogEvent(const QString& tag) { Pelix::LogEvent(tag); }

void CQtDocUIServices::LogMessage(const QString& text) { LogUnshownMessage(text); }

bool CQtDocUIServices::IsViewOpen(CKervDoc& doc, const QString& title)
{
    return m_frame.Views().IsViewOpen(doc, title);
}

void CQtDocUIServices::OpenViewAt(CKervDoc& doc, const QString& title, const QRect& rect)
{
    m_frame.Views().OpenView(doc, title, rect);
}

int CQtDocUIServices::ClientAreaHeight() { return m_frame.Views().Area().height(); }

void CQtDocUIServices::SetViewFieldText(CKervDoc& doc, const QString& title, int field, const QString& text)
{
    QWidget* view = m_frame.Views().GetView(doc, title);
    // The method is looked up by its signature, so this code needs no view class. A title without
    // an open view, or a view without such an invokable method, is passed over silently; renaming
    // the method in a view would stop its updates without a compile error.
    if (!view || view->metaObject()->indexOfMethod("SetFieldText(int,QString)") < 0)
        return;
    QMetaObject::invokeMethod(view, "SetFieldText", Q_ARG(int, field), Q_ARG(QString, text));
}

void CQtDocUIServices::SetStatusStage(int stage) { m_frame.SetStatusStage(stage); }

bool CQtDocUIServices::ConfirmDiscardTypedRecords(CKervDoc& doc)
{
    // Only the views of this document are handed over, so records typed in another document's
    // views are not asked about.
    return Pelix::ConfirmDiscardPendingRecords(m_frame.Views().Views(doc));
}
