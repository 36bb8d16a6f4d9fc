#include "shell/automation/KervAutomationProgress.h"

#include "shell/automation/KervComAuto.h"

#include <QCoreApplication>

namespace {
// How long the engine may run before waiting calls are answered.
constexpr qint64 c_eventIntervalMs = 50;
} // namespace

KervAutomationProgress::KervAutomationProgress() { m_sinceEvents.start(); }

void KervAutomationProgress::ShowError(const QString& text)
{
    m_errors << text;
    KeepAnswering();
}

void KervAutomationProgress::KeepAnswering()
{
    if (m_sinceEvents.elapsed() >= c_eventIntervalMs) {
        // The calls and signals queued before the run began: the event loop
        // of a nested pass may deliver only those queued since (GLib).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceEvents.restart();
    }
    if (m_bStopRequested)
        throw KervAutomationError(QStringLiteral("The analysis was stopped: its client has left"));
}
