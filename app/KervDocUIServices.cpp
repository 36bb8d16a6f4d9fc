/*
 * Stands in for the program's windows by noting requests in member lists and returning prepared
 * answers, which a caller sets beforehand and reads back afterwards. Opening and closing views
 * keeps one list of open titles, which the open test and the field-text call consult. Queued
 * answers and the save path are used up as they are given, while the wizard outcome and client
 * height stay.
 */
#include "app/KervDocUIServices.h"

#include <QDebug>

void LogUnshownMessage(const QString& text) { qInfo().noquote() << text; }

IKervDocUIServices::Answer SilentDocUIServices::MessageBox(const QString& text, Buttons, Icon, Answer silentAnswer)
{
    m_messages << text;
    // Every message takes one queued answer, oldest first, even a plain notice, and the answer is
    // not checked against the buttons.
    return m_queuedAnswers.isEmpty() ? silentAnswer : m_queuedAnswers.takeFirst();
}

QString SilentDocUIServices::AskSavePath(const QString&, const QString& proposedName, const QString&, const QString&)
{
    m_savePathsProposed << proposedName;
    // The path serves one request; the next gets an empty string, which means cancelled, unless a
    // new path is set.
    return std::exchange(m_nextSavePath, QString());
}

bool SilentDocUIServices::RunNewModelWizard(CKervDoc&)
{
    ++m_wizardRuns;
    return m_finishWizard;
}

void SilentDocUIServices::OpenView(CKervDoc&, const QString& title)
{
    m_viewsOpened << title;
    m_openViews << title;
}

void SilentDocUIServices::CloseView(CKervDoc&, const QString& title)
{
    m_viewsClosed << title;
    // OpenView appends without checking for duplicates, so a title opened twice is closed by one
    // call.
    m_openViews.removeAll(title);
}

void SilentDocUIServices::RefreshExplorer(long hint)
{
    ++m_explorerRefreshes;
    m_explorerHints << hint;
}
void SilentDocUIServices::UpdateViewTitles(CKervDoc&, const QString&) {}
void SilentDocUIServices::LogEvent(const QString& tag) { m_events << tag; }
void SilentDocUIServices::LogMessage(const QString& text) { m_log << text; }

bool SilentDocUIServices::IsViewOpen(CKervDoc&, const QString& title) { return m_openViews.contains(title); }

void SilentDocUIServices::OpenViewAt(CKervDoc& doc, const QString& title, const QRect& rect)
{
    OpenView(doc, title);
    m_viewRects << rect;
}

int SilentDocUIServices::ClientAreaHeight() { return m_clientHeight; }

void SilentDocUIServices::SetViewFieldText(CKervDoc&, const QString& title, int field, const QString& text)
{
    // Text for a view that is not open is dropped and leaves no entry.
    if (m_openViews.contains(title))
        m_fieldTexts << QStringLiteral("%1|%2|%3").arg(title).arg(field).arg(text);
}

void SilentDocUIServices::SetStatusStage(int stage) { m_statusStages << stage; }

// No table takes typing without a window.
bool SilentDocUIServices::ConfirmDiscardTypedRecords(CKervDoc&) { return true; }
