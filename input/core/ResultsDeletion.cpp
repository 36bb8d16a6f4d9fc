/*
 * Words the warning that an input change costs the analysis results and deletes them, as two
 * separate steps for callers with their own prompt or joined in ConfirmAndDeleteAllResults.
 */
#include "input/core/ResultsDeletion.h"

#include "app/KervDoc.h"

QString ResultsDeletionQuestion(const KervData& model)
{
    if (!model.FullAnalysisDone(false) && !model.TolvanAnalysisDone(false))
        return {};
    return model.m_nodeGenParams.IsNodeGenerationAutomatic() > 1
               ? QStringLiteral("This change will delete nodes and existing results. Do you want to continue?")
               : QStringLiteral("This change will invalidate your results and they will be deleted.");
}

void DeleteAllResults(CKervDoc& doc)
{
    KervData& model = doc.ModelData();
    // The sets are cleared one by one while the list still holds them; the broadcast comes last,
    // so listeners find the list empty.
    for (int set = 0; set < static_cast<int>(model.m_setResults.size()); ++set)
        doc.ClearResultSet(set, true);
    model.m_setResults.clear();
    model.DeleteSeismicLoads();
    doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
}

bool ConfirmAndDeleteAllResults(CKervDoc& doc)
{
    const QString question = ResultsDeletionQuestion(doc.ModelData());
    using UI = IKervDocUIServices;
    if (!question.isEmpty() &&
        doc.UI().MessageBox(question, UI::Buttons::OkCancel, UI::Icon::Warning, UI::Answer::Ok) != UI::Answer::Ok)
        return false;
    // Also runs when there was nothing to ask, so generated seismic loads go even without results.
    DeleteAllResults(doc);
    return true;
}
