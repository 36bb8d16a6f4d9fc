#pragma once

#include "stability/StabilityCheckSettings.h"

#include <QString>
#include <QStringList>

// What the stability check asks of the program around it: preparing the
// model, messages, the backup copy, the settings dialog, progress with a
// way to cancel, opening its results and generating nodes. The program's
// document services implement it; the silent default records the messages,
// accepts the settings as given, never cancels and does nothing else, so the
// check runs headless and never blocks.
class IStabilityUiServices
{
public:
    virtual ~IStabilityUiServices() = default;

    // Before any check: brings the model's derived data (earth-pressure
    // coefficients, soil zones from the nodes) up to date.
    virtual void PrepareModel() = 0;
    // A message with an OK button only.
    virtual void ShowMessage(const QString& text) = 0;
    // Why the check cannot start on the model's data: the errors the
    // program's data check finds in what the check reads (water, levels,
    // materials, factors); empty when there are none.
    virtual QString InputProblem() = 0;
    // Writes the backup copy of the model; false stops the check (unsaved data elsewhere).
    virtual bool SaveBackup() = 0;
    // Shows the settings for confirmation; false when cancelled.
    virtual bool ConfirmSettings(StabilityCheckSettings& settings) = 0;
    // Before each run of the check of a stage: done of total stage checks
    // are finished, what names the set and stage; false cancels the check.
    // Called once more with done == total when the runs are over.
    virtual bool Progress(int done, int total, const QString& what) = 0;
    // The results are stored: show them and tell the views.
    virtual void ShowResults() = 0;
    // Generates nodes from the lowest toe level found.
    virtual void GenerateNodes() = 0;
    // The check has changed the model.
    virtual void MarkModified() = 0;
};

class SilentStabilityUiServices : public IStabilityUiServices
{
public:
    void PrepareModel() override {}
    void ShowMessage(const QString& text) override { m_messages.append(text); }
    QString InputProblem() override { return {}; }
    bool SaveBackup() override { return true; }
    bool ConfirmSettings(StabilityCheckSettings&) override { return true; }
    bool Progress(int, int, const QString& what) override
    {
        m_progress.append(what);
        return true;
    }
    void ShowResults() override { ++m_nResultsShown; }
    void GenerateNodes() override { ++m_nNodeGenerations; }
    void MarkModified() override {}

    const QStringList& Messages() const { return m_messages; }
    const QStringList& ProgressTexts() const { return m_progress; }
    int ResultsShown() const { return m_nResultsShown; }
    int NodeGenerations() const { return m_nNodeGenerations; }

private:
    QStringList m_messages;
    QStringList m_progress;
    int m_nResultsShown = 0;
    int m_nNodeGenerations = 0;
};
