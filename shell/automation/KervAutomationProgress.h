#pragma once

#include "calc/IAnalysisCallback.h"

#include <QElapsedTimer>
#include <QStringList>

// The analysis callback of an automation run: shows nothing, keeps the
// solver's fatal messages, and lets the event loop run between the engine's
// steps so that the calls of other clients are answered (refused as busy)
// while the analysis goes on. User input waits until the run has ended. A run
// asked to stop (its client has left) ends at the next step by throwing.
class KervAutomationProgress : public IAnalysisCallback
{
public:
    KervAutomationProgress();

    void LogFeature(const QString&) override {}
    void OnStageStart(int) override { KeepAnswering(); }
    void OnIntegralBridgeProgress(const QString&) override { KeepAnswering(); }
    void AddMessage(const QString&) override { KeepAnswering(); }
    void ShowError(const QString& text) override;
    void OnAnalysisComplete() override {}
    void BetweenSteps() override { KeepAnswering(); }

    // The fatal solver messages of the run, in order.
    const QStringList& Errors() const { return m_errors; }
    // The run ends at the engine's next step, with an automation error.
    void RequestStop() { m_bStopRequested = true; }

private:
    void KeepAnswering();

    QElapsedTimer m_sinceEvents;
    QStringList m_errors;
    bool m_bStopRequested = false;
};
