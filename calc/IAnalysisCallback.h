#pragma once

#include <QString>

// How the analysis engine reports to the program that runs it. Every call
// comes from the engine's thread and is expected to return to it.
struct IAnalysisCallback
{
    virtual ~IAnalysisCallback() = default;

    // A usage-event tag of the run (from CKervAnalysis::DoLogging).
    virtual void LogFeature(const QString& tag) = 0;
    // A stage (0-based) is about to be analysed.
    virtual void OnStageStart(int stage) = 0;
    // A generated integral-bridge stage begins.
    virtual void OnIntegralBridgeProgress(const QString& text) = 0;
    // A line for the analysis log: iteration rows, warnings, failures.
    virtual void AddMessage(const QString& text) = 0;
    // A fatal solver message.
    virtual void ShowError(const QString& text) = 0;
    // The run has ended, also after a failed stage.
    virtual void OnAnalysisComplete() = 0;
    // The engine is between two steps of its work (an iteration, a soil
    // matrix): a program that must keep answering may handle its events
    // here. Called often.
    virtual void BetweenSteps() {}
};

// Stands in for a missing callback: every operation does nothing.
struct DummyAnalysisCallback : IAnalysisCallback
{
    void LogFeature(const QString&) override {}
    void OnStageStart(int) override {}
    void OnIntegralBridgeProgress(const QString&) override {}
    void AddMessage(const QString&) override {}
    void ShowError(const QString&) override {}
    void OnAnalysisComplete() override {}

    // The library's one shared instance.
    static DummyAnalysisCallback& Instance();
};
