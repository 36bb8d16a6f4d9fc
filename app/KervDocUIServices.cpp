#include "app/KervDocUIServices.h"

#include <QDebug>

void LogUnshownMessage(const QString& text) { qInfo().noquote() << text; }

IKervDocUIServices::Answer SilentDocUIServices::MessageBox(const QString& text, Buttons, Icon, Answer silentAnswer)
{
    m_messages << text;
    return m_queuedAnswers.isEmpty() ? silentAnswer : m_queuedAnswers.takeFirst();
}

QString SilentDocUIServices::AskSavePath(const QString& proposedName, const QString&, const QString&)
{
    m_savePathsProposed << proposedName;
    return std::exchange(m_nextSavePath, QString());
}

bool SilentDocUIServices::RunNewModelWizard(CKervDoc&)
{
    ++m_wizardRuns;
    return m_finishWizard;
}

void SilentDocUIServices::OpenView(CKervDoc&, const QString& title) { m_viewsOpened << title; }
void SilentDocUIServices::CloseView(CKervDoc&, const QString& title) { m_viewsClosed << title; }
void SilentDocUIServices::RefreshExplorer(long) { ++m_explorerRefreshes; }
void SilentDocUIServices::UpdateViewTitles(CKervDoc&, const QString&) {}
void SilentDocUIServices::LogEvent(const QString& tag) { m_events << tag; }
