// The document's road to results: the pre-analysis data check and the
// analysis run over the factor sets.
#include "app/KervDoc.h"

#include "app/KervModelSnapshot.h"

#include "calc/CKervAnalysis.h"

#include <QDir>

#include <algorithm>

using Pelix::Data::VekKervStage;

namespace {

bool IsIntegralBridgeStage(const VekKervStage& stage) { return stage.m_Analysis.GetIntegralBridgeCalcs(); }

// Makes sure that two stages follow an integral-bridge stage that is the
// last or second-to-last stage, unless the analysis never reached it: the
// winter-contraction and summer-expansion stages, copies of the
// integral-bridge stage as the user defined it.
void AppendIntegralBridgeStages(KervData& model)
{
    std::vector<VekKervStage>& stages = model.m_stages;
    const auto flagged = std::find_if(stages.begin(), stages.end(), IsIntegralBridgeStage);
    if (flagged == stages.end() || flagged == stages.begin())
        return;
    const int following = static_cast<int>(stages.end() - flagged) - 1;
    // An analysis that failed before the stage in every set replaced nothing.
    const auto k = static_cast<std::size_t>(flagged - stages.begin());
    const std::size_t sets = model.m_setResults.size();
    if (following > 1 || (sets > 0 && !model.IntegralBridgeReplacedStage(k, sets)))
        return;
    const Pelix::Data::VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    // The pair in the order the cycle runs; legacy on the front side starts with summer.
    const bool winterFirst = ib.GetAnalysisFull_PD6694() || ib.IsAnalysisAtWallBack();
    const QString winter = QStringLiteral("WINTER CONTRACTION");
    const QString summer = QStringLiteral("SUMMER EXPANSION");
    const QString names[2] = {winterFirst ? winter : summer, winterFirst ? summer : winter};
    // An engine that never reached the phase kept no copy: the stage itself is the user's.
    const VekKervStage original = model.IBStageCopy().NumNodes() > 0 ? model.IBStageCopy() : *flagged;
    for (int i = following; i < 2; ++i) {
        VekKervStage stage = original;
        stage.SetName(names[i]);
        stages.push_back(stage);
    }
}

// The report and the plots show the stages of a result set's plot list: after
// a run, every stage result, whichever road (window, script, runner) ran it.
void ListEveryStageResult(KervData& model)
{
    for (Pelix::Data::VekKervSetResult& set : model.m_setResults)
        set.ListEveryStageResult();
}

} // namespace

void CKervDoc::CheckData(int& status, QString& report)
{
    KervDataCheck check(*this);
    check.Run();
    status = check.Status();
    report = check.Report();
    if (check.ModelChanged())
        SetModifiedFlag();
}

void CKervDoc::RunAnalysis(IAnalysisCallback* callback, bool reuse)
{
    // A fresh analysis replaces the results there are, as the window's Analyse does.
    if (!reuse && !m_model.m_setResults.empty())
        ConfirmAndDeleteResults(false, false, false, true);
    m_model.RecreateResultSetToPFSetMap();
    const std::map<int, int> runs = m_model.m_resultSetToPFSetMap;
    for (const auto& [resultSet, factorSet] : runs) {
        // A result set that is not there yet is made, also when reusing.
        const bool reuseSet = reuse && resultSet < static_cast<int>(m_model.m_setResults.size());
        CKervAnalysis analysis(callback, &m_model, factorSet, resultSet, reuseSet);
        analysis.DoLogging();
        analysis.Do();
    }
    AppendIntegralBridgeStages(m_model);
    ListEveryStageResult(m_model);
}

void CKervDoc::KeepResultsAndReanalyse()
{
    for (int set = 0; set < static_cast<int>(m_model.m_setResults.size()); ++set) {
        Pelix::Data::VekKervSetResult& results = m_model.m_setResults[set];
        results.m_vResults2 = results.m_vResults;
        ClearResultSet(set, true);
    }
    Reanalyse();
}

void CKervDoc::AfterOpen()
{
    if (GetAnalysisRunMode() == AnalysisRunMode::TestProcedure && !m_model.m_setResults.empty())
        KeepResultsAndReanalyse();
}

void CKervDoc::Reanalyse(IAnalysisCallback* callback)
{
    ClearAllResultSets(true);
    const bool testProcedure = GetAnalysisRunMode() == AnalysisRunMode::TestProcedure;
    if (!testProcedure)
        m_model.m_setResults.clear();
    if (!m_bAutomationMode)
        UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        GenerateNodes();
    RunAnalysis(callback, testProcedure);
}

QString CKervDoc::NodesNotGeneratedReason() const
{
    if (!m_sToeLevelCopiesRefusal.isEmpty())
        return m_sToeLevelCopiesRefusal;
    return QStringLiteral("The nodes could not be generated")
           + (m_sNodeGenerationRefusal.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + m_sNodeGenerationRefusal);
}

bool CKervDoc::AnalysesToeLevelCopiesInstead() const
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    return params.IsNodeGenerationAutomatic() != 0 && params.IsVaryingToeLevel();
}

QString CKervDoc::ToeLevelCopiesWritten() const
{
    const QString range = QStringLiteral("The model has a range of toe levels, so it is not analysed itself");
    if (m_toeLevelCopies.isEmpty())
        return range + QStringLiteral(", and no model per toe level could be written beside it.\r\n");
    QString text = range + QStringLiteral(": one model per toe level was written beside it. Open and analyse each of "
                                          "them:\r\n");
    for (const QString& path : m_toeLevelCopies)
        text += QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    return text;
}

int CKervDoc::AnalyseChecked(IAnalysisCallback* callback, QString& report)
{
    // A run the check refuses changes nothing: the nodes generated for it, the
    // results cleared and what the check changed go back. Toe-level copies
    // written in its place leave the model as their writing does.
    KervModelSnapshot unchanged(*this);
    const int status = PrepareAndCheck(report);
    if (status != CheckDataErrors || (AnalysesToeLevelCopiesInstead() && !m_toeLevelCopies.isEmpty()))
        unchanged.Keep();
    if (status != CheckDataErrors)
        RunAnalysis(callback, false);
    return status;
}

void CKervDoc::HoldModelBeforeAnalyse()
{
    // One held by an Analyse whose check never ran is let go, never put back.
    if (m_modelBeforeAnalyse)
        m_modelBeforeAnalyse->Keep();
    m_modelBeforeAnalyse = std::make_unique<KervModelSnapshot>(*this);
}

void CKervDoc::EndAnalyseCheck(bool refused)
{
    if (!m_modelBeforeAnalyse)
        return;
    if (!refused)
        m_modelBeforeAnalyse->Keep();
    m_modelBeforeAnalyse.reset();
    if (!refused)
        return;
    const bool nodes = !m_model.m_stages.empty() && !m_model.m_stages.front().m_vNodes.empty();
    UpdateViewsAndGateway(nullptr, nodes ? UpdateHint::NodesGenerated : UpdateHint::NodesDeleted);
}

int CKervDoc::PrepareAndCheck(QString& report)
{
    CheckEarthPressureCoefficients();
    ClearAllResultSets(true);
    m_model.m_setResults.clear();
    report.clear();
    // A model of one stage has nothing to analyse: the data check says so, before nodes are generated for it.
    const bool analysable = m_model.m_stages.size() >= 2;
    if (analysable && m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0) {
        if (!GenerateNodes()) {
            report = QStringLiteral("ERROR : ") + NodesNotGeneratedReason() + QStringLiteral("\r\n");
            return CheckDataErrors;
        }
        // A toe range wrote its copies instead of nodes: nothing here to analyse.
        if (AnalysesToeLevelCopiesInstead()) {
            report = ToeLevelCopiesWritten();
            return CheckDataErrors;
        }
    }
    if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        SyncStrutNodes(false); // reports and the stability check read a strut's level
    int status = CheckDataClean;
    QString findings;
    CheckData(status, findings);
    report += findings;
    return status;
}
