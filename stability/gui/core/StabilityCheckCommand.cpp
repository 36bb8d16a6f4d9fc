/*
 * Connects the stability check runner to a document: Execute hands this object to the runner,
 * which calls back for messages, backup, settings, progress and results. Dialogs and node
 * generation are passed on to the prompter, so the command itself needs no window.
 */
#include "stability/gui/core/StabilityCheckCommand.h"

#include "app/KervDataCheck.h"
#include "app/KervDoc.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/gui/core/StabilityCheckChoices.h"

const QString StabilityCheckCommand::c_reportTitle = QStringLiteral("Stability Check Results");

StabilityCheckCommand::StabilityCheckCommand(CKervDoc& doc, IStabilityCheckPrompter& prompter)
    : m_doc(doc), m_prompter(prompter)
{
}

bool StabilityCheckCommand::CanExecute(const CKervDoc* doc)
{
    if (!doc)
        return false;
    const KervData& model = doc->ModelData();
    return model.m_stages.size() >= 2 || model.m_nodeGenParams.m_bStabilityCheckOnly != 0;
}

bool StabilityCheckCommand::Execute()
{
    // The check starts from the first result set, so views do not stay on a set number left from
    // an earlier run.
    m_doc.m_nCurrentResultSet = 0;
    StabilityCheckRunner runner(m_doc.ModelData(), *this);
    return runner.Execute();
}

void StabilityCheckCommand::PrepareModel()
{
    m_doc.CheckEarthPressureCoefficients();
    // Soil zones are rebuilt here only when node generation is not automatic.
    if (m_doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        m_doc.RebuildSoilZones();
}

void StabilityCheckCommand::ShowMessage(const QString& text) { m_doc.UI().MessageBox(text); }

// The data check's own rules on what the stability check reads, with its words.
QString StabilityCheckCommand::InputProblem()
{
    KervDataCheck check(m_doc);
    check.RunOnStabilityInputs();
    // Only errors stop the check; with any other status the empty text means there is no problem
    // to report.
    if (check.Status() != CheckDataErrors)
        return {};
    return QStringLiteral("The stability check is not started: the data check refuses data it reads.\n")
           + check.Errors().join(QLatin1Char('\n'));
}

// The backup copy is written first; unsaved node generation data then
// stops the command.
bool StabilityCheckCommand::SaveBackup()
{
    m_doc.SaveBackup();
    if (m_prompter.NodeGenerationDataUnsaved(m_doc)) {
        ShowMessage(QStringLiteral("Node generation data dialog contains unsaved data. Please save the data first."));
        return false;
    }
    return true;
}

bool StabilityCheckCommand::ConfirmSettings(StabilityCheckSettings& settings)
{
    StabilityCheckChoices choices(m_doc.ModelData(), settings);
    // The dialog works on copies, so cancelling leaves both the model and the settings untouched.
    if (!m_prompter.RunDialog(m_doc, choices))
        return false;
    choices.Commit(m_doc.ModelData(), settings);
    m_doc.UI().LogEvent(QStringLiteral("analyse::stability_check"));
    return true;
}

bool StabilityCheckCommand::Progress(int done, int total, const QString& what)
{
    return m_prompter.Progress(done, total, what);
}

void StabilityCheckCommand::ShowResults()
{
    // The view is opened before the broadcast, so that it is there to be updated with the others.
    m_doc.UI().OpenView(m_doc, c_reportTitle);
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::StabilityResults);
}

void StabilityCheckCommand::GenerateNodes() { m_prompter.GenerateNodes(m_doc); }

void StabilityCheckCommand::MarkModified() { m_doc.SetModifiedFlag(); }
