// CKervDoc: bringing a model read from a file up to the running program's rules.
#include "app/KervDoc.h"

#include "app/FieldRules.h"
#include "app/KervDocArgs.h"
#include "platform/util/Level.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Pelix::Data;

namespace {

// The file was written by a program earlier than the version.
bool OlderProgramThan(const CProgTitles& file, const char* version)
{
    return file.CompareVersion(QString::fromLatin1(version), false) > 0;
}

bool OlderFileThan(const CProgTitles& file, const char* version)
{
    return file.CompareVersion(QString::fromLatin1(version), true) > 0;
}

bool ManualNodes(const KervData& model) { return model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0; }

// Each stage's change marks from its data.
void MarkStagesAfterLoad(CKervDoc& doc)
{
    for (int i = 0; i < static_cast<int>(doc.ModelData().m_stages.size()); ++i)
        doc.MarkStageChanges(i);
}

// Older programs stored a ZENF or Mindlin stage whose moduli come from the
// materials as specified moduli of 0 on both sides: such a stage of such a
// file has them generated, and what to tell of it (empty when none). A file
// of this program means what it says, and the data check refuses moduli of 0.
QString GenerateOldUnspecifiedModuli(KervData& model, bool olderProgram)
{
    if (!olderProgram)
        return {};
    QStringList stages;
    for (int i = 0; i < static_cast<int>(model.m_stages.size()); ++i) {
        VekKervAnalysis& analysis = model.m_stages[i].m_Analysis;
        if (analysis.m_nAnalysisMethod < 2 && analysis.m_nGenerate == 0 && analysis.m_dELeft < 1e-6 &&
            analysis.m_dERight < 1e-6) {
            analysis.m_nGenerate = 1;
            stages << QString::number(i);
        }
    }
    if (stages.isEmpty())
        return {};
    return QStringLiteral("The file was written by an older program, to which a Young's modulus specified as 0 at the "
                          "bottom node on both sides (ELeft, ERight) meant one generated from the materials. Stage(s) "
                          "%1 take their Young's modulus from the materials (Generate 1), and their E gradients are "
                          "not used.")
        .arg(stages.join(QStringLiteral(", ")));
}

// A removal stage after the last stage means never removed, in every file;
// to older programs so did 0 and a negative one beyond the number of stages.
// Each becomes -1, with a line saying so ("Strut 2: removal stage 0 read as
// -1 (never removed)").
template <class Items>
void ClearNeverRemovalStages(Items& items, int stageCount, bool olderProgram, const QString& kind, QStringList& changes)
{
    for (std::size_t k = 0; k < items.size(); ++k) {
        const int out = items[k].GetStageOut();
        const bool afterLast = out >= stageCount;
        const bool olderNever = olderProgram && (out == 0 || out < -stageCount);
        if (!afterLast && !olderNever)
            continue;
        items[k].SetStageOut(-1);
        changes << QStringLiteral("%1 %2: removal stage %3 read as -1 (never removed)").arg(kind).arg(k + 1).arg(out);
    }
}

// The struts' and surcharges' removal stages that mean never removed, read
// as -1; what to tell of them, empty when there were none.
QString ReadNeverRemovalStages(KervData& model, bool olderProgram)
{
    const int stageCount = static_cast<int>(model.m_stages.size());
    QStringList removals;
    ClearNeverRemovalStages(model.m_struts, stageCount, olderProgram, QStringLiteral("Strut"), removals);
    ClearNeverRemovalStages(model.m_surcharges, stageCount, olderProgram, QStringLiteral("Surcharge"), removals);
    if (removals.isEmpty())
        return {};
    return (olderProgram ? QStringLiteral("The file was written by an older program, to which these removal stages "
                                          "meant never removed:\n")
                         : QStringLiteral("These removal stages come after the last stage, which means never "
                                          "removed:\n")) +
           removals.join(QLatin1Char('\n'));
}

// Loads records before version 2 had no factor of their own: they take the
// old safety record's factor for their side and kind. The old program
// factored surcharges by it while the record's factors were in use: so the
// factor acts (own load factor, LoadFactoring 2) where they were, unless the
// record's code is analysed unfactored today.
void TakeOldSurchargeFactors(KervData& model, bool oldRecordRead)
{
    const bool factorsAct = oldRecordRead && model.m_factSafetyValues.m_bFactorsInUse &&
                            model.m_nodeGenParams.GetFactorSetType() != Pelix::VekGlobal::FactorSetNone;
    for (VekSurcharge& surcharge : model.m_surcharges) {
        surcharge.SetLoadFactor(
            model.m_factSafetyValues.SurchargeFactor(surcharge.GetLoadSide(), surcharge.GetIsUniformLoad() != 0));
        if (factorsAct)
            surcharge.SetLoadFactoring(2);
    }
}

// A stage with minimum equivalent fluid pressure on needs one record per
// material; the materials a file leaves without one take the records the
// Analysis form gives them.
void SizeMefpLists(KervData& model)
{
    for (VekKervStage& stage : model.m_stages)
        if (stage.m_Analysis.m_nMefp != 0 && stage.m_vMefp.size() < model.m_materials.size())
            stage.m_vMefp.resize(model.m_materials.size());
}

// The wall ends at the last node: no EI below it. True when any was cleared.
bool ClearEIBelowLastNodes(KervData& model)
{
    bool cleared = false;
    for (VekKervStage& stage : model.m_stages) {
        if (!stage.m_vNodes.empty() && stage.m_vNodes.back().GetEIVal() > FieldRules::c_dBottomNodeEILimit) {
            stage.m_vNodes.back().SetEIVal(0.0);
            cleared = true;
        }
    }
    return cleared;
}

// Older programs stored node EI in the stress x length units shown at the
// time; it becomes the node-EI value, in single precision.
void ConvertOldNodeEI(KervData& model)
{
    const CUnit& units = model.Units();
    const double stress = units.Conversion(Pelix::Dimension::Stress);
    const double length = units.Conversion(Pelix::Dimension::Length);
    const float fromShown = static_cast<float>(1.0 / units.Conversion(Pelix::Dimension::NodeEI));
    for (VekKervStage& stage : model.m_stages) {
        for (VekKervNode& node : stage.m_vNodes) {
            if (node.GetEIVal() > 1e-4)
                node.SetEIVal(static_cast<float>(node.GetEIVal() * stress * length) * fromShown);
        }
    }
}

// Ka, Kp, Kac and Kpc from phi', each in single precision; all four are
// stored when any is more than 0.001 from its stored value. A stored 0 is a
// value the file left out (no computed coefficient is 0): filling it in
// replaces nothing. True when a value the file gave was replaced.
bool RecomputeCoefficients(VekKervMaterial& material)
{
    const std::array<float, 4> computed = material.ComputedCoefficients();
    double* const stored[] = {&material.m_dKa, &material.m_dKp, &material.m_dKac, &material.m_dKpc};
    bool differs = false;
    bool givenDiffers = false;
    for (int i = 0; i < 4; ++i) {
        const bool off = std::abs(computed[static_cast<size_t>(i)] - *stored[i]) > 0.001;
        differs = differs || off;
        givenDiffers = givenDiffers || (off && *stored[i] != 0.0);
    }
    if (differs)
        material.StoreComputedCoefficients();
    return givenDiffers;
}

// Older programs had no drainage choice: Ka = Kp = 1 marked an undrained material.
void SetDrainageFromCoefficients(KervData& model)
{
    for (VekKervMaterial& material : model.m_materials) {
        const bool undrained = std::abs(material.GetKa() - 1.0) <= 1e-6 && std::abs(material.GetKp() - 1.0) <= 1e-6;
        material.m_nDrain_Undrain = undrained ? 2 : 1;
    }
}

template <class Named> void TrimTrailingBlanks(Named& entity)
{
    QString name = entity.Name();
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isSpace())
        --end;
    if (end < name.size())
        entity.SetName(name.left(end));
}

// Layers that refer to a deleted material take the last material: the
// count of distinct numbers that were out of range, and one line per layer
// saying what changed.
int ResetMissingLayerMaterials(KervData& model, QStringList& changes)
{
    const int count = static_cast<int>(model.m_materials.size());
    QSet<int> missing;
    for (int n = 0; n < static_cast<int>(model.m_stages.size()); ++n) {
        for (int side : {0, 1}) {
            std::vector<VekLayer>& layers = model.m_stages[n].Layers(side);
            for (std::size_t k = 0; k < layers.size(); ++k) {
                const int material = layers[k].GetMaterial();
                if (material <= count && material >= 0)
                    continue;
                missing.insert(material);
                layers[k].SetMaterial(count);
                changes << QStringLiteral("Stage %1, %2 layer %3: material %4 became material %5")
                               .arg(n)
                               .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                               .arg(k + 1)
                               .arg(material)
                               .arg(count);
            }
        }
    }
    return static_cast<int>(missing.size());
}

// Strut results carry the factor on effects of actions of the factor set
// their result set was analysed with (the k-th set the analysis runs).
void SetStrutResultFactors(KervData& model, bool integralBridgeStagesOnly)
{
    for (const auto& [resultSet, factorSet] : model.m_resultSetToPFSetMap) {
        if (resultSet >= static_cast<int>(model.m_setResults.size()))
            break;
        const double factor = model.m_factorSets[factorSet].AppliedEffectsFactor();
        for (VekKervResult& result : model.m_setResults[resultSet].m_vResults) {
            if (integralBridgeStagesOnly && !result.IsIBAStage())
                continue;
            for (VekKervStrutResult& strut : result.m_vStrutResults)
                strut.m_dFactor = factor;
        }
    }
}

void CopyFactorSetsIntoResultSets(KervData& model)
{
    for (const auto& [resultSet, factorSet] : model.m_resultSetToPFSetMap) {
        if (resultSet >= static_cast<int>(model.m_setResults.size()))
            break;
        model.m_setResults[resultSet].m_FactorSet = model.m_factorSets[factorSet];
    }
}

// Older files stored the seismic acceleration of a wall retaining on the
// left with the opposite sign.
// What to tell of it, empty when nothing was turned.
QString ReverseOldSeismicDirection(KervData& model, const QString& fileVersion)
{
    const int last = static_cast<int>(model.m_stages.size()) - 1;
    if (!model.IsStageSeismic(last) || !Pelix::AboveLevel(model.GetExcavLevel(last, false), model.GetExcavLevel(last, true)))
        return {};
    double& ag = model.m_stages[last].m_Seismic.m_dAg;
    ag = -ag;
    return QStringLiteral("The file was written by an older program (file version %1), whose seismic acceleration "
                          "pointed the other way for a wall dug on its left: the seismic acceleration (Ag) of stage %2 "
                          "is read as %3, not %4 as the file gives it.")
        .arg(fileVersion.isEmpty() ? QStringLiteral("not given") : fileVersion)
        .arg(last)
        .arg(ag)
        .arg(-ag);
}

// Generated seismic loads belong to the results of a seismic last stage: a
// file without those results, or whose last stage is no longer seismic,
// holds loads of an analysis that is gone.
void DropStaleSeismicLoads(KervData& model)
{
    const bool analysed = model.FullAnalysisDone(false) || model.TolvanAnalysisDone(false);
    if (!analysed || model.m_stages.empty() || !model.IsStageSeismic(static_cast<int>(model.m_stages.size()) - 1))
        model.DeleteSeismicLoads();
}

// A file whose result sets hold stage results but no plot list (one written
// by a run that never listed them) shows every stage result.
void ListStageResultsOfUnlistedSets(KervData& model)
{
    for (VekKervSetResult& set : model.m_setResults)
        if (set.m_vPlotList.empty())
            set.ListEveryStageResult();
}

} // namespace

bool CKervDoc::TellUnlessAutomated(const QString& text)
{
    if (m_bAutomationMode) {
        m_pUI->LogMessage(text);
        return false;
    }
    return m_pUI->MessageBox(text) == IKervDocUIServices::Answer::Ok;
}

void CKervDoc::TakeProblemLevelsFromNodes()
{
    const std::vector<VekKervNode>& nodes = m_model.m_stages.front().m_vNodes;
    if (nodes.size() < 2)
        return;
    float bottom = 9990000.0f;
    float top = -9990000.0f;
    for (const VekKervNode& node : nodes) {
        const float level = static_cast<float>(node.GetLevel());
        bottom = std::min(bottom, level);
        top = std::max(top, level);
    }
    m_fProblemBottom = bottom;
    m_fProblemTop = top;
}

void CKervDoc::UpgradeAfterLoad()
{
    m_model.RecreateResultSetToPFSetMap();
    MarkStagesAfterLoad(*this);
    if (const QString generated =
            GenerateOldUnspecifiedModuli(m_model, OlderProgramThan(m_fileTitles, CProgTitles::c_szProgramVersion));
        !generated.isEmpty())
        TellUnlessAutomated(generated);
    if (ManualNodes(m_model))
        ApplyWallRelaxation();
    // A file of this program keeps its other removal stages; the data check refuses one that does not follow its
    // installation stage.
    if (const QString never = ReadNeverRemovalStages(m_model, OlderProgramThan(m_fileTitles, CProgTitles::c_szProgramVersion));
        !never.isEmpty())
        TellUnlessAutomated(never);
    const auto* args = dynamic_cast<const CKervDocArgs*>(CurrentArgs());
    const int loadsVersion = args ? args->m_loadsRecordVersion : 0;
    if (loadsVersion > 0 && loadsVersion < 2)
        TakeOldSurchargeFactors(m_model, args->m_oldPartialFactorsRead);
    SizeMefpLists(m_model);
    if (!m_model.m_stages.empty())
        TakeProblemLevelsFromNodes();
    if (ClearEIBelowLastNodes(m_model))
        SetModifiedFlag();
    if (OlderProgramThan(m_fileTitles, "17.8.2")) {
        ConvertOldNodeEI(m_model);
        SetModifiedFlag();
    }
    if (OlderProgramThan(m_fileTitles, "18.0.3"))
        UpgradeDrainage();
    for (VekKervStage& stage : m_model.m_stages)
        TrimTrailingBlanks(stage);
    for (VekKervMaterial& material : m_model.m_materials)
        TrimTrailingBlanks(material);
    CheckEarthPressureCoefficients();
    // Every road (window, automation, headless runner) analyses the same
    // model: the reset is made and said in each (under automation, in the log).
    QStringList changes;
    if (const int missing = ResetMissingLayerMaterials(m_model, changes)) {
        TellUnlessAutomated(QStringLiteral("%1 deleted material(s) referenced in material layers\n"
                                           "reset to highest available number.\n")
                                .arg(missing) +
                            changes.join(QLatin1Char('\n')));
    }
    if (ManualNodes(m_model))
        SyncStrutNodes(false);
    if (m_model.FullAnalysisDone(false))
        m_bAnalysedKind = true;
    else if (m_model.TolvanAnalysisDone(false))
        m_bAnalysedKind = false;
    if (m_bOldResults)
        SetStrutResultFactors(m_model, false);
    CopyFactorSetsIntoResultSets(m_model);
    if (OlderFileThan(m_fileTitles, "19.4.0.24"))
        SetStrutResultFactors(m_model, true);
    if (OlderFileThan(m_fileTitles, "19.4.31.0"))
        if (const QString reversed = ReverseOldSeismicDirection(m_model, m_fileTitles.FileVersion()); !reversed.isEmpty())
            TellUnlessAutomated(reversed);
    DropStaleSeismicLoads(m_model);
    m_model.RecoverSetSeismicLoads();
    ListStageResultsOfUnlistedSets(m_model);
}

void CKervDoc::UpgradeDrainage()
{
    SetDrainageFromCoefficients(m_model);
    SetModifiedFlag();
    if (GetAnalysisRunMode() == AnalysisRunMode::TestProcedure)
        return;
    const QString text = QStringLiteral("New Material values for Drained/Undrained\n"
                                        "have been automatically set.\n\n"
                                        "Please CHECK the Drained/Undrained column\n"
                                        "in Materials Properties table if these\n"
                                        "set values are correct.\n");
    if (TellUnlessAutomated(text))
        m_pUI->OpenView(*this, QStringLiteral("Materials"));
}

void CKervDoc::CheckEarthPressureCoefficients()
{
    bool replaced = false;
    for (VekKervMaterial& material : m_model.m_materials) {
        if (material.GetIEpc() != 2 && RecomputeCoefficients(material)) // 2: user specified
            replaced = true;
    }
    if (!replaced)
        return;
    // The model changes; the file keeps its values until the model is saved.
    Tell(QStringLiteral("Computed values of Ka, Kp, Kac or Kpc differ from the values stored in the file. The computed "
                        "values replace them in the model; the file keeps the old values until the model is saved. "
                        "Results are also being deleted."));
    ConfirmAndDeleteResults(false, false, false, true);
}
