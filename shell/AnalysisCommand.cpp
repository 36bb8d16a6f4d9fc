#include "shell/AnalysisCommand.h"

#include "app/KervDoc.h"
#include "shell/KvdcalView.h"
#include "shell/NodeCommands.h"

void AnalysisCommand::OnAnalyse()
{
    // The progress view's data check puts the model back when it refuses the run.
    m_doc.HoldModelBeforeAnalyse();
    m_doc.CheckEarthPressureCoefficients();
    m_doc.m_nCurrentResultSet = 0;
    CloseResultViews();
    for (int set = 0; set < static_cast<int>(m_doc.ModelData().m_setResults.size()); ++set)
        m_doc.ClearResultSet(set, false);
    KervData& model = m_doc.ModelData();
    const bool generated =
        model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0 && NodeCommands(m_doc, m_frame).OnGenerateNodes();
    if (m_doc.AnalysesToeLevelCopiesInstead()) {
        m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
        // The copies are what the user analyses next; cancelled or refused, the user was told why.
        if (generated)
            m_doc.UI().MessageBox(m_doc.ToeLevelCopiesWritten().trimmed().replace(QStringLiteral("\r\n"), "\n"));
        m_doc.EndAnalyseCheck(!generated);
        return;
    }
    if (model.m_stages.empty() || model.m_stages[0].m_vNodes.empty())
        m_doc.UI().MessageBox(QStringLiteral("Nodes have not been generated or specified."));
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    m_doc.UI().OpenView(m_doc, KvdcalView::Title());
}

// Closing the document's last view opens its titles view first (the UI
// services do), so the document stays open for the rest of the command.
void AnalysisCommand::CloseResultViews()
{
    // A progress view left from an earlier run goes too: the new run opens its own.
    for (const QString& title : {QStringLiteral("Output"), QStringLiteral("Graphical Output"),
                                 QStringLiteral("Stability Check Results"),
                                 QStringLiteral("Stability Graphical Output"), KvdcalView::Title()})
        m_doc.UI().CloseView(m_doc, title);
}

void AnalysisCommand::OnDeleteResults()
{
    using UI = IKervDocUIServices;
    // Results may have taken long to make: the user says yes first.
    if (m_doc.UI().MessageBox(QStringLiteral("Delete all the results of this model?"), UI::Buttons::OkCancel,
                              UI::Icon::Question, UI::Answer::Ok) != UI::Answer::Ok)
        return;
    m_doc.ConfirmAndDeleteResults(false, false, false, true);
}

bool AnalysisCommand::CanAnalyse(const CKervDoc* doc) { return doc && doc->ModelData().m_stages.size() >= 2; }

bool AnalysisCommand::CanDeleteResults(const CKervDoc* doc) { return doc && doc->ResultsExist(); }
