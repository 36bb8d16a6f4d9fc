// The document's editing services around a change: whether results exist,
// deleting them after a question, clearing one result set, deleting
// generated nodes and broadcasting update hints.
#include "app/KervDoc.h"

#include "platform/fileio/DataFile.h"

#include <algorithm>

using Pelix::Data::VekKervSetResult;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekKervStrut;
using UI = IKervDocUIServices;

namespace {

const QString kDeleteNodesAndResults =
    QStringLiteral("This change will delete nodes and existing results. Do you want to continue?");
const QString kInvalidateResults = QStringLiteral("This change will invalidate your results and they will be deleted.");
const QString kDeleteNodes = QStringLiteral("This change will delete nodes. Do you want to continue?");
const QString kDeleteMesh =
    QStringLiteral("This change will delete the mesh and any existing results. Do you want to continue?");

// The field of the node-generation view that shows the stability check's outcome.
constexpr int kNodeGenerationResultField = 1181;

// The question before results go: whether nodes go too depends on how nodes are made.
const QString& ResultsQuestion(int automaticNodes, bool rebuildZones, bool deleteNodes)
{
    switch (automaticNodes) {
    case 0:
        return rebuildZones || deleteNodes ? kDeleteNodesAndResults : kInvalidateResults;
    case 1:
        return deleteNodes && !rebuildZones ? kDeleteNodesAndResults : kInvalidateResults;
    default:
        return kDeleteNodesAndResults;
    }
}

} // namespace

void CKervDoc::UpdateAllViews(QObject* sender, long hint, QObject* object)
{
    emit m_notifier.ViewsUpdated(sender, hint, object);
}

void CKervDoc::UpdateViewsAndGateway(QObject* sender, long hint, QObject* object)
{
    UpdateAllViews(sender, hint, object);
    if (hint == UpdateHint::Relayout && m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        RelayoutNodeInputViews();
    m_pUI->RefreshExplorer(hint);
}

// With manual nodes the node table and the data-entry view replace the
// generated-node input views, when any of those was open.
void CKervDoc::RelayoutNodeInputViews()
{
    bool anyOpen = false;
    for (const QString& title : {QStringLiteral("Wall EI profile"), QStringLiteral("Material Layers"),
                                 QStringLiteral("Graphical input")}) {
        if (m_pUI->IsViewOpen(*this, title)) {
            m_pUI->CloseView(*this, title);
            anyOpen = true;
        }
    }
    if (!anyOpen)
        return;
    const int bottom = std::min(m_pUI->ClientAreaHeight() - 70, 520);
    m_pUI->OpenViewAt(*this, QStringLiteral("Node Data"), QRect(QPoint(300, 20), QPoint(825, bottom)));
    m_pUI->OpenViewAt(*this, QStringLiteral("Data Entry View"), QRect(QPoint(20, 20), QPoint(300, bottom)));
}

bool CKervDoc::ResultsExist() const
{
    // A run that failed in its first stage left a set with that stage's
    // failure alone: no stage has results, and the input stays open.
    const auto hasStageResults = [](const VekKervSetResult& set) {
        return set.m_vResults.size() > 1 || (set.m_vResults.size() == 1 && set.m_vResults[0].GetError() == 0);
    };
    return std::any_of(m_model.m_setResults.begin(), m_model.m_setResults.end(), hasStageResults) ||
           (!m_model.m_setResults.empty() && m_model.TolvanAnalysisDone(false));
}

bool CKervDoc::AskToDeleteResults(bool rebuildZones, bool deleteNodes)
{
    const int automaticNodes = m_model.m_nodeGenParams.IsNodeGenerationAutomatic();
    const bool resultsPresent = ResultsExist();
    const bool nodesPresent = !m_model.m_stages.empty() && !m_model.m_stages[0].m_vNodes.empty();
    QString question;
    if (resultsPresent)
        question = ResultsQuestion(automaticNodes, rebuildZones, deleteNodes);
    else if (deleteNodes && nodesPresent && automaticNodes != 0)
        question = kDeleteNodes;
    return question.isEmpty() ||
           Tell(question, UI::Buttons::OkCancel, UI::Icon::Question, UI::Answer::Ok) != UI::Answer::Cancel;
}

bool CKervDoc::ConfirmAndDeleteResults(bool ask, bool rebuildZones, bool deleteNodes, bool includeStability)
{
    if (ask && !AskToDeleteResults(rebuildZones, deleteNodes))
        return false;
    ClearAllResultSets(includeStability);
    m_model.m_setResults.clear();
    m_model.DeleteSeismicLoads();
    const int automaticNodes = m_model.m_nodeGenParams.IsNodeGenerationAutomatic();
    if (rebuildZones && automaticNodes == 0)
        RebuildSoilZones();
    else if (!rebuildZones && automaticNodes == 1 && deleteNodes)
        DeleteNodes(false, false);
    UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    return true;
}

void CKervDoc::ClearResultSet(int set, bool includeStability)
{
    if (set < 0 || set >= static_cast<int>(m_model.m_setResults.size()))
        return;
    VekKervSetResult& result = m_model.m_setResults[set];
    // A set holding only stability results is cleared when those go too.
    const bool stabilityResults = !result.m_vStabResults.empty() || !result.m_vStabResults2.empty();
    if (result.m_vResults.empty() && !(includeStability && stabilityResults))
        return;
    const int stageCount = static_cast<int>(m_model.m_stages.size());
    for (int k = 0; k < stageCount && k < static_cast<int>(result.m_vResults.size()); ++k) {
        const bool restored = RestoreIntegralBridgeStage(set, k);
        ClampCurrentStage();
        if (restored)
            break;
    }
    m_pUI->SetStatusStage(m_nCurrentStage);
    result.m_vResults.clear();
    if (includeStability)
        ForgetStabilityResults();
    CloseResultViews(includeStability);
    UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    SetModifiedFlag();
}

void CKervDoc::DeleteStabilityResults()
{
    ForgetStabilityResults();
    CloseStabilityViews();
    UpdateViewsAndGateway(nullptr, UpdateHint::ResultsInvalidated);
    SetModifiedFlag();
}

// What the stability check left in the model goes with its results: every
// set's rows, the stages' codes, toes and intervals and the toe it gave node
// generation, so that neither a view nor the saved file keeps any of them.
void CKervDoc::ForgetStabilityResults()
{
    for (Pelix::Data::VekKervSetResult& set : m_model.m_setResults) {
        set.m_vStabResults.clear();
        set.m_vStabResults2.clear();
    }
    for (VekKervStage& stage : m_model.m_stages) {
        Pelix::Data::VekKervStabilityCheckParams& block = stage.m_StabilityParams;
        const Pelix::Data::VekKervStabilityCheckParams unchecked;
        block.m_dLowestToeLevel = unchecked.m_dLowestToeLevel;
        block.m_nResultCode = unchecked.m_nResultCode;
        block.m_dFinalInterval = unchecked.m_dFinalInterval;
    }
    m_model.m_dLowestStabilityToeLevel = KervData::c_dNoStabilityToeLevel;
    m_model.m_nLowestStabilityToeStage = -1;
    m_model.m_nodeGenParams.m_nStabilityToeFlag = 0;
}

void CKervDoc::ClearAllResultSets(bool includeStability)
{
    for (int set = 0; set < static_cast<int>(m_model.m_setResults.size()); ++set)
        ClearResultSet(set, includeStability);
}

// Only a stage whose result the analysis marked was replaced (never stage 0).
bool CKervDoc::IsReplacedIntegralBridgeStage(int set, int k) const
{
    const VekKervSetResult& result = m_model.m_setResults[set];
    return k > 0 && m_model.m_stages[k].m_Analysis.GetIntegralBridgeCalcs() && result.m_vResults[k].IsIBAStage();
}

namespace {

template <class Entity> QByteArray RecordBytes(const Entity& entity)
{
    Pelix::FileIO::CDataFile file(Pelix::FileIO::FileType::Binary);
    entity.Write(file);
    return file.Finish();
}

// The stage as the user gave it: its name and the d'/H' values are the
// integral-bridge analysis's, and its change marks the editor's.
VekKervStage AsGiven(VekKervStage stage)
{
    stage.SetName(QString());
    stage.SetHBack(0.0);
    stage.SetDBack(0.0);
    stage.SetHFront(0.0);
    stage.SetDFront(0.0);
    stage.m_nChangeMarks = 0;
    return stage;
}

} // namespace

// The analysis leaves the stage it replaced and the deck strut as the user
// gave them, besides the copies it keeps: copies that differ are not its own.
QString CKervDoc::StoredIntegralBridgeProblem() const
{
    const int deck = m_model.m_integralBridgeData.GetDeckStrutIndex();
    const int stageCount = static_cast<int>(m_model.m_stages.size());
    for (int set = 0; set < static_cast<int>(m_model.m_setResults.size()); ++set) {
        const VekKervSetResult& result = m_model.m_setResults[set];
        for (int k = 0; k < stageCount && k < static_cast<int>(result.m_vResults.size()); ++k) {
            if (!IsReplacedIntegralBridgeStage(set, k))
                continue;
            const QString results = QStringLiteral("the results of set %1 (Kerv Results, record %1) do not fit the "
                                                   "model: their copy of ")
                                        .arg(set + 1);
            if (RecordBytes(AsGiven(result.m_IBResults.GetOriginalIBStage())) != RecordBytes(AsGiven(m_model.m_stages[k])))
                return results + QStringLiteral("stage %1 from before its integral-bridge analysis (IBResults, "
                                                "OriginalIBStage) is not the model's stage %1")
                                     .arg(k);
            if (deck >= 1 && deck <= static_cast<int>(m_model.m_struts.size()) &&
                RecordBytes(result.m_IBResults.GetOriginalStrut()) != RecordBytes(m_model.m_struts[deck - 1]))
                return results + QStringLiteral("the deck strut from before its integral-bridge analysis (IBResults, "
                                                "OriginalStrut) is not the model's deck strut, strut %1")
                                     .arg(deck);
            break;
        }
    }
    return {};
}

// The integral-bridge analysis replaced stage k with its generated stages:
// they go, and the stage and deck strut that the set saved come back.
bool CKervDoc::RestoreIntegralBridgeStage(int set, int k)
{
    std::vector<VekKervStage>& stages = m_model.m_stages;
    VekKervSetResult& result = m_model.m_setResults[set];
    if (!IsReplacedIntegralBridgeStage(set, k))
        return false;
    stages.erase(stages.begin() + k, stages.end());
    result.m_vPlotList.resize(k, 0);
    m_model.SetPlotList(k - 1, k - 1, set);
    stages.push_back(result.m_IBResults.GetOriginalIBStage());
    std::vector<VekKervStrut>& struts = m_model.m_struts;
    std::erase_if(struts, [](const VekKervStrut& s) { return s.IsIBAGneratedStrut(); });
    const int deck = m_model.m_integralBridgeData.GetDeckStrutIndex();
    if (deck > 0 && deck <= static_cast<int>(struts.size()))
        struts[deck - 1] = result.m_IBResults.GetOriginalStrut();
    result.m_IBResults.Empty();
    return true;
}

bool CKervDoc::ConfirmDiscardTypedRecords() { return m_pUI->ConfirmDiscardTypedRecords(*this); }

bool CKervDoc::SetCurrentStage(int stage)
{
    if (stage != m_nCurrentStage && !ConfirmDiscardTypedRecords())
        return false;
    m_nCurrentStage = stage;
    return true;
}

void CKervDoc::ClampCurrentStage()
{
    const int last = static_cast<int>(m_model.m_stages.size()) - 1;
    if (m_nCurrentStage > last)
        m_nCurrentStage = last;
}

void CKervDoc::CloseStabilityViews()
{
    for (const QString& title : {QStringLiteral("Stability Check Results"), QStringLiteral("Stability Graphical Output")})
        m_pUI->CloseView(*this, title);
    ShowToeNotCalculated();
}

void CKervDoc::ShowToeNotCalculated()
{
    m_pUI->SetViewFieldText(*this, QStringLiteral("Node generation data"), kNodeGenerationResultField,
                            QStringLiteral("Not calculated."));
}

void CKervDoc::CloseResultViews(bool includeStability)
{
    if (includeStability) {
        for (const QString& title : {QStringLiteral("Stability Check Results"), QStringLiteral("Graphical Output"),
                                     QStringLiteral("Stability Graphical Output"), QStringLiteral("Summary Output")})
            m_pUI->CloseView(*this, title);
        ShowToeNotCalculated();
    }
    for (const QString& title : {QStringLiteral("Output"), QStringLiteral("Graphical Output"),
                                 QStringLiteral("Solution Progress"), QStringLiteral("Wall loads")})
        m_pUI->CloseView(*this, title);
}

bool CKervDoc::DeleteNodes(bool ask, bool deleteResults)
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    if (params.IsNodeGenerationAutomatic() == 0 || params.m_bStabilityCheckOnly != 0)
        return false;
    const auto hasNodes = [](const VekKervStage& stage) { return !stage.m_vNodes.empty(); };
    if (std::any_of(m_model.m_stages.begin(), m_model.m_stages.end(), hasNodes)) {
        // One question, before anything is deleted.
        if (ask && Tell(kDeleteMesh, UI::Buttons::OkCancel, UI::Icon::Question, UI::Answer::Ok) == UI::Answer::Cancel)
            return false;
        ask = false;
    }
    // The results go first: deleting them puts back the stage and the deck strut an integral-bridge analysis
    // replaced, with their nodes, which must go too.
    if (deleteResults)
        ConfirmAndDeleteResults(ask, false, false, false);
    for (VekKervStage& stage : m_model.m_stages)
        stage.m_vNodes.clear();
    for (VekKervStrut& strut : m_model.m_struts)
        strut.SetNodeStrut(0);
    SetModifiedFlag();
    UpdateViewsAndGateway(nullptr, UpdateHint::NodesDeleted);
    return true;
}
