#pragma once

#include "stability/IStabilityUiServices.h"

class CKervDoc;
class StabilityCheckChoices;

// What the stability check command asks of the window around it.
class IStabilityCheckPrompter
{
public:
    virtual ~IStabilityCheckPrompter() = default;
    // Shows the "Stability check" dialog on the choices; true for OK.
    virtual bool RunDialog(CKervDoc& doc, StabilityCheckChoices& choices) = 0;
    // Whether the "Node generation data" view is open with unsaved data.
    virtual bool NodeGenerationDataUnsaved(CKervDoc& doc) = 0;
    // The main frame's node generation.
    virtual void GenerateNodes(CKervDoc& doc) = 0;
    // Shows how far the runs are (IStabilityUiServices::Progress); false
    // when the user cancelled. Nothing shown and never cancelled by default.
    virtual bool Progress(int /*done*/, int /*total*/, const QString& /*what*/) { return true; }
};

// The "Stability Check" command of a document: runs the headless
// StabilityCheckRunner with the document's services (messages, backup copy,
// dialog, the results view and node generation).
class StabilityCheckCommand : public IStabilityUiServices
{
public:
    static const QString c_reportTitle;

    StabilityCheckCommand(CKervDoc& doc, IStabilityCheckPrompter& prompter);

    // The whole command; false when a check stopped it or it was cancelled.
    bool Execute();
    // Enabled for a document with two or more stages or a stability-check-only problem.
    static bool CanExecute(const CKervDoc* doc);

    void PrepareModel() override;
    void ShowMessage(const QString& text) override;
    QString InputProblem() override;
    bool SaveBackup() override;
    bool ConfirmSettings(StabilityCheckSettings& settings) override;
    bool Progress(int done, int total, const QString& what) override;
    void ShowResults() override;
    void GenerateNodes() override;
    void MarkModified() override;

private:
    CKervDoc& m_doc;
    IStabilityCheckPrompter& m_prompter;
};
