#pragma once
// Keeps what Pelix::Prompter says while it is quiet, for the life of the
// object: the test reads the texts that would have been message boxes.
#include "platform/gui/Prompter.h"

#include <QStringList>
#include <QtGlobal>

class PromptLog
{
public:
    PromptLog() : m_bWasQuiet(Pelix::Prompter::IsQuiet())
    {
        Lines().clear();
        Pelix::Prompter::SetQuiet(true);
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { Lines() << text; });
    }
    ~PromptLog()
    {
        qInstallMessageHandler(m_previous);
        Pelix::Prompter::SetQuiet(m_bWasQuiet);
    }
    PromptLog(const PromptLog&) = delete;
    PromptLog& operator=(const PromptLog&) = delete;

    QStringList Messages() const { return Lines(); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

    bool m_bWasQuiet;
    QtMessageHandler m_previous = nullptr;
};
