#pragma once

// Small hand-built models for the report tests: stages with nodes and soil
// zones, and result sets whose results are set here, not analysed.
#include "app/KervDoc.h"
#include "calc/KervData.h"
#include "platform/data/CPrefData.h"
#include "platform/gui/core/ReportDocument.h"
#include "reports/core/ReportContext.h"

#include <QStringList>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace ReportFixtures {

// A wall of `nodes` nodes 1 m apart from level 0 down, soil on both sides
// below the top node (left from node 2 in stages after 0), `stages` stages
// named "Stage 0", "Excavate 1", ...; `sets` result sets "Set A", "Set B",
// ... with every stage analysed (status 0) and node results derived from
// the node, stage and set numbers; plot list all stages.
inline void BuildModel(KervData& model, int stages, int nodes, int sets)
{
    using namespace Pelix::Data;
    model.m_stages.clear();
    for (int s = 0; s < stages; ++s) {
        VekKervStage stage;
        stage.SetName(s == 0 ? QStringLiteral("Stage 0") : QStringLiteral("Excavate %1").arg(s));
        for (int n = 0; n < nodes; ++n)
            stage.m_vNodes.emplace_back(-double(n), 1e5, (s > 0 && n < 2) ? 0 : 1, n < 1 ? 0 : 1);
        model.m_stages.push_back(stage);
    }
    model.m_factorSets.clear();
    model.m_setResults.clear();
    model.m_resultSetToPFSetMap.clear();
    for (int k = 0; k < sets; ++k) {
        VekPartialFactorSet factors;
        factors.SetName(QStringLiteral("Set %1").arg(QChar('A' + k)));
        model.m_factorSets.push_back(factors);
        VekKervSetResult set;
        set.m_FactorSet = factors;
        set.SetName(factors.Name());
        for (int s = 0; s < stages; ++s) {
            VekKervResult r;
            for (int n = 0; n < nodes; ++n) {
                VekKervNodeResult nr;
                nr.m_fDisplacement = float(0.001 * (n + 1) * s * (k + 1));
                nr.m_fBendingMoment = float(1000.0 * (n - nodes / 2) * s);
                nr.m_fShearForce = float(500.0 * (n % 3) * s - 200.0 * k);
                r.m_vNodeResults.push_back(nr);
            }
            set.m_vResults.push_back(r);
            set.m_vPlotList.push_back(s);
        }
        model.m_setResults.push_back(set);
        model.m_resultSetToPFSetMap[k] = k;
    }
}

// Two materials: a calculated sand and an undrained clay of user-specified
// coefficients with effective parameters of its own.
inline void AddMaterials(KervData& model)
{
    using namespace Pelix::Data;
    VekKervMaterial sand;
    sand.SetName("Sand");
    sand.m_dUnitWeight = 19000.0;
    sand.m_dKref = 0.5;
    sand.m_nIEpc = 1;
    sand.m_dPhi = 30.0;
    sand.m_dWallSoilfric_Ratio = 0.5;
    sand.m_dKa = 0.3;
    sand.m_dKp = 4.0;
    sand.m_dKac = 1.1;
    sand.m_dKpc = 4.0;
    sand.m_dKratio = 0.5;
    sand.m_dEref = 30e6;
    sand.m_dEGradient = 2e6;
    sand.m_Seismic.m_dDryDensity = 17000.0;
    sand.m_Seismic.m_dSatDensity = 20000.0;
    sand.m_Seismic.m_dR = 1.5;
    VekKervMaterial clay;
    clay.SetName("Clay <firm>");
    clay.m_dUnitWeight = 20000.0;
    clay.m_dKref = 1.0;
    clay.m_nIEpc = 2;
    clay.m_dKa = 1.0;
    clay.m_dKp = 1.0;
    clay.m_dKac = 2.0;
    clay.m_dKpc = 2.0;
    clay.m_dKratio = 1.0;
    clay.m_dRefCohesion = 40000.0;
    clay.m_dRefLevel = -3.0;
    clay.m_dCohesionGradient = 5000.0;
    clay.m_dEref = 20e6;
    clay.m_nDrain_Undrain = 2;
    clay.m_nEffParamRef = 1;
    model.m_materials = {sand, clay};
    // Sand over clay from node 4 down.
    for (auto& stage : model.m_stages)
        for (int n = 4; n < stage.NumNodes(); ++n) {
            auto& node = stage.m_vNodes[std::size_t(n)];
            if (node.GetLeftZone() != 0)
                node.SetLeftZone(2);
            if (node.GetRightZone() != 0)
                node.SetRightZone(2);
        }
}

// Strut forces in every stage from the strut's installation on.
inline void AddStrutResults(KervData& model)
{
    for (auto& set : model.m_setResults)
        for (std::size_t s = 0; s < set.m_vResults.size(); ++s) {
            set.m_vResults[s].m_vStrutResults.clear();
            for (std::size_t k = 0; k < model.m_struts.size(); ++k) {
                Pelix::Data::VekKervStrutResult r;
                r.m_dStrutForce = r.m_dHorizForce = 50000.0 * double(s) + 1000.0 * double(k);
                r.m_dMaxForce = 60000.0 * double(s);
                r.m_dFactor = set.m_FactorSet.AppliedEffectsFactor();
                set.m_vResults[s].m_vStrutResults.push_back(r);
            }
        }
}

// Unfactored: two struts, a strip and a uniform surcharge, a load at a
// level, a uniform and a linear wall pressure, water on the left, an
// iteration log, soil layers and a wall EI profile.
inline void BuildUnfactoredFixture(KervData& model)
{
    using namespace Pelix::Data;
    BuildModel(model, 4, 10, 1);
    AddMaterials(model);
    VekKervStrut top, lower;
    top.SetNodeStrut(2);
    top.SetStageIn(2);
    top.m_dLevelStrut = -1.0;
    top.m_dStiffness = 2e8;
    top.m_dPrestress = 1e4;
    lower.SetNodeStrut(4);
    lower.SetStageIn(3);
    lower.m_dLevelStrut = -3.0;
    lower.m_dAngle = 15.0;
    model.m_struts = {top, lower};
    VekSurcharge strip, uniform;
    strip.SetStageIn(1);
    strip.m_nLoadSide = 0;
    strip.m_dVertLoadIntensity = 10000.0;
    strip.m_dOffsetLoad = 1.0;
    strip.m_dWidthLoad = 2.0;
    strip.m_dKs = 1.0;
    strip.m_nIsUniformLoad = 0;
    uniform.SetStageIn(2);
    uniform.SetStageOut(3);
    uniform.m_nLoadSide = 1;
    uniform.m_dVertLoadIntensity = 5000.0;
    model.m_surcharges = {strip, uniform};
    VekKervWallLoad point, constant, linear;
    point.SetName("Point load");
    point.SetStageIn(1);
    point.m_nLoadDistribution = 0;
    point.m_dTopLevel = -2.0;
    point.m_dLoad = 20000.0;
    constant.SetName("Uniform pressure");
    constant.SetStageIn(2);
    constant.SetStageOut(3);
    constant.m_nLoadDistribution = 1;
    constant.m_dTopLevel = -1.0;
    constant.m_dBaseLevel = -4.0;
    constant.m_dTopPressure = 3000.0;
    linear.SetName("Linear pressure");
    linear.SetStageIn(3);
    linear.m_nLoadDistribution = 2;
    linear.m_dTopLevel = 0.0;
    linear.m_dBaseLevel = -5.0;
    linear.m_dTopPressure = 1000.0;
    linear.m_dBasePressure = 6000.0;
    model.m_wallLoads = {point, constant, linear};
    for (auto& stage : model.m_stages) {
        stage.m_LeftWater.m_vPoints = {{0.0, -3.0, 0.0}, {0.0, -9.0, 58860.0}};
        stage.m_vLeftLayers = {{0.0, 1}, {-3.5, 2}};
        stage.m_vRightLayers = {{-1.5, 1}, {-3.5, 2}};
        stage.m_vWallEIProfile = {{1e5, 0.0}, {5e4, -6.0}};
        stage.m_vNodes[8].SetEIVal(0.0);
        stage.m_vNodes[9].SetEIVal(0.0);
    }
    model.m_stages[3].m_Analysis.m_dSofteningDepthRight = 2.0;
    model.m_stages[3].m_Analysis.m_dStrengthRetentionRight = 50.0;
    model.m_stages[2].m_Analysis.m_nAnalysisMethod = 0;
    model.m_stages[3].m_Analysis.m_nAnalysisMethod = 2;
    model.m_stages[3].m_Converge.m_nMaxIterations = 300;
    for (auto& result : model.m_setResults[0].m_vResults)
        result.m_vIterLog = {"1\t0.0\t1\t4.43\t1\t0.00\t1", "2\t4.4\t1\t0.27\t1\t11.96\t1"};
    AddStrutResults(model);
}

// The unfactored model with the stage settings no other fixture shows: clay
// at the right formation of stage 3 with passive softening (the undrained
// strength table), specified E in stage 1, water on the right in stage 2,
// wall relaxation in stages 1 and 2, new soil zones and wall EI together in
// stage 2, and the minimum equivalent fluid pressure in stage 3.
inline void BuildStageSettingsFixture(KervData& model)
{
    using namespace Pelix::Data;
    BuildUnfactoredFixture(model);
    model.m_nodeGenParams.m_nNodeGeneration = 0;
    for (std::size_t n = 1; n < model.m_stages[3].m_vNodes.size(); ++n)
        model.m_stages[3].m_vNodes[n].SetRightZone(2);
    VekKervAnalysis& specified = model.m_stages[1].m_Analysis;
    specified.m_nGenerate = 0;
    specified.m_dELeft = 40e6;
    specified.m_dERight = 25e6;
    specified.m_dEGradientLeft = 2e6;
    specified.m_dEGradientRight = 1.5e6;
    model.m_stages[2].m_RightWater.m_vPoints = {{0.0, -2.0, 0.0}, {0.0, -8.0, 58860.0}};
    model.m_stages[1].m_Analysis.m_dWallRelaxation = 20.0;
    model.m_stages[2].m_Analysis.m_dWallRelaxation = 35.0;
    model.m_stages[2].m_vNodes[3].SetLeftZone(2);
    model.m_stages[2].m_vNodes[2].SetEIVal(5e4);
    VekKervAnalysis& mefp = model.m_stages[3].m_Analysis;
    mefp.m_nMefp = 1;
    VekKervMefp sand;
    sand.m_dYoLeft = -1.0;
    sand.m_dBLeft = 2000.0;
    VekKervMefp clay;
    clay.m_dARight = 6000.0;
    clay.m_dYoRight = -3.5;
    model.m_stages[3].m_vMefp = {sand, clay};
}

// Eurocode 7: two result sets, the second factoring effects of actions by 1.35.
inline void BuildEurocodeFixture(KervData& model)
{
    using namespace Pelix::VekGlobal;
    BuildModel(model, 3, 8, 2);
    AddMaterials(model);
    model.m_nodeGenParams.m_nFactorSetType = FactorSetEurocode7;
    for (auto* factors : {&model.m_factorSets[0], &model.m_setResults[0].m_FactorSet, &model.m_factorSets[1],
                          &model.m_setResults[1].m_FactorSet})
        factors->m_nType = FactorSetEurocode7;
    for (auto* factors : {&model.m_factorSets[1], &model.m_setResults[1].m_FactorSet}) {
        factors->m_bEffectsFactorAvailable = factors->m_bEffectsFactorUsed = true;
        factors->m_dEffectsFactor = 1.35;
    }
    Pelix::Data::VekKervStrut strut;
    strut.SetNodeStrut(2);
    strut.SetStageIn(1);
    model.m_struts = {strut};
    AddStrutResults(model);
    model.m_setResults[1].m_vResults[2].m_nError = 6;
    model.m_setResults[1].m_vResults[2].m_nNumIt = 12;
}

// The Eurocode model with surcharges of every factoring, the shown set
// factoring unfavourable variable actions by 1.3 and favourable ones by 0:
// no factoring (a stored user factor of 1.5 ignored), user factors of 1.5,
// 1.0008 (within the bold threshold) and 1.0015, and the factor types of
// both variable actions and of unfavourable permanent actions (1).
inline void BuildSurchargeDesignFixture(KervData& model)
{
    using namespace Pelix::VekGlobal;
    BuildEurocodeFixture(model);
    for (auto* factors : {&model.m_factorSets[0], &model.m_setResults[0].m_FactorSet}) {
        factors->SetFactor(FactorType(37), 1.3);
        factors->SetFactor(FactorType(36), 0.0);
    }
    struct Row
    {
        int factoring;
        double userFactor;
        int type;
        bool strip;
    };
    const Row rows[] = {{1, 1.5, 40, true},  {2, 1.5, 40, false},  {2, 1.0008, 40, false}, {2, 1.0015, 40, true},
                        {3, 1.0, 37, true}, {3, 1.0, 36, false}, {3, 1.0, 39, false}};
    model.m_surcharges.clear();
    for (const Row& r : rows) {
        Pelix::Data::VekSurcharge s;
        s.SetStageIn(int(model.m_surcharges.size()) % 3);
        s.SetLoadSide(int(model.m_surcharges.size()) % 2);
        s.SetLevelLoad(r.strip ? -0.5 : 0.0);
        s.SetVertLoadIntensity(10000.0);
        s.SetLoadFactoring(r.factoring);
        s.SetLoadFactor(r.userFactor);
        s.SetFactorType(r.type);
        if (r.strip) {
            s.SetOffsetLoad(1.5);
            s.SetWidthLoad(2.0);
            s.m_dKs = 1.0;
        }
        model.m_surcharges.push_back(s);
    }
}

// A seismic last stage (Wood) with a user-specified Kp material on the right.
inline void BuildSeismicFixture(KervData& model)
{
    BuildModel(model, 3, 8, 1);
    AddMaterials(model);
    auto& last = model.m_stages.back();
    last.m_Seismic.m_cDoSeismic = 1;
    last.m_Seismic.m_nMethod = 1;
    last.m_Seismic.m_dAg = 2.0;
    last.m_Seismic.m_dSoilS = 1.2;
}

// The integral-bridge results of every node of a stage result: material
// values, stresses and forces derived from the node and stage numbers.
inline void SetBridgeNodeResults(Pelix::Data::VekKervResult& result, int stage)
{
    for (std::size_t n = 0; n < result.m_vNodeResults.size(); ++n) {
        Pelix::Data::VekKervNodeResult& r = result.m_vNodeResults[n];
        const double k = double(n) + 0.1 * stage;
        r.m_dIBDensityLeft = 20000.0 + 100.0 * k;
        r.m_dIBDensityRight = 19000.0 + 100.0 * k;
        r.m_dIBK0Left = 0.5 + 0.01 * k;
        r.m_dIBK0Right = 0.45 + 0.01 * k;
        r.m_dIBKaLeft = r.m_dIBKaRight = 0.27;
        r.m_dIBKacLeft = r.m_dIBKacRight = 1.04;
        r.m_dIBKpLeft = 3.5 + 0.1 * k;
        r.m_dIBKpRight = 3.0 + 0.1 * k;
        r.m_dIBKpcLeft = r.m_dIBKpcRight = 3.7;
        r.m_dRfgLeft = 1.8 - 0.1 * k;
        r.m_dRfgRight = 1.6 - 0.1 * k;
        r.m_dIBELeft = 40e6 + 1e6 * k;
        r.m_dIBERight = 35e6 + 1e6 * k;
        r.m_dVertEffStressLeft = 18000.0 * k;
        r.m_dVertEffStressRight = 17000.0 * k;
        r.m_dK0HeffLeft = 9000.0 * k;
        r.m_dK0HeffRight = 8000.0 * k;
        r.m_dHorizStressLeft = 11000.0 * k;
        r.m_dHorizStressRight = 7000.0 * k;
        r.m_dActiveLeft = 5000.0 * k;
        r.m_dActiveRight = 4000.0 * k;
        r.m_dPassiveLeft = 60000.0 * k;
        r.m_dPassiveRight = 50000.0 * k;
        r.m_dAssumedRotationalStrain = 0.001 * k;
        r.m_dCalculatedRotationalStrain = 0.0012 * k;
    }
}

// An integral-bridge analysis from stage 1 with its two generated stages:
// a granular backfill over a cohesive clay, water on the left, H' and d'
// of the stage, the iteration records and integral-bridge node results.
// Full: PD 6694-1 with nodal rotational strain and both curve families;
// legacy: at the left, stage H' at the back 0 (the ratio comes from the
// last left record), no K*d curves.
inline void BuildBridgeFixture(KervData& model, bool full)
{
    using namespace Pelix::Data;
    BuildModel(model, 2, 6, 1);
    AddMaterials(model);
    VekKervMaterial& backfill = model.m_materials[0];
    backfill.m_dIBPhiMaxTriaxial = 45.0;
    backfill.m_dIBUnitWeight = 20500.0;
    backfill.m_dIBRelativeDensity = 0.75;
    backfill.m_nIBKdCurve = full ? 2 : 0;
    backfill.m_nIBStiffnessCurve = 2;
    model.m_materials[1].m_cIBCohesive = 1;
    model.m_materials[1].m_nIBKdCurve = 2;
    model.m_stages[1].m_Analysis.SetIntegralBridgeCalcs(true);
    model.m_stages[1].SetName("Deck cast");
    model.m_stages[1].SetHBack(full ? 3.0 : 0.0);
    model.m_stages[1].SetDBack(full ? 0.006 : 0.0);
    model.m_stages[1].SetHFront(2.0);
    model.m_stages[1].SetDFront(0.004);
    model.m_stages[1].m_LeftWater.m_vPoints = {{0.0, -1.0, 0.0}, {0.0, -6.0, 49050.0}};
    auto& set = model.m_setResults[0];
    set.m_vResults.resize(4, set.m_vResults[1]);
    set.m_vPlotList = {0, 1, 2, 3};
    set.m_vResults[1].SetIsIBAStage(true);
    set.m_vResults[2].SetIsIBAStage(true);
    set.m_vResults[2].SetIBAStageName("Winter contraction");
    set.m_vResults[3].SetIsIBAStage(true);
    set.m_vResults[3].SetIBAStageName("Summer expansion");
    set.m_vResults[3].m_vNodeResults[1].m_fDisplacement = 0.012f;
    for (int s = 1; s < 4; ++s)
        SetBridgeNodeResults(set.m_vResults[std::size_t(s)], s);
    const auto record = [](double d, double h) {
        VekKervIBIterDetails r;
        r.SetD(d);
        r.SetH(h);
        r.SetDbyH(d / h);
        return r;
    };
    set.m_vIBIterLeft = {record(0.004, 3.0), record(0.005, 3.5)};
    set.m_vIBIterRight = {record(0.002, 2.0), record(0.0025, 2.5), record(0.003, 2.6)};
    VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    ib.m_cFullPD6694 = full ? 1 : 0;
    ib.m_cAnalysisAtWallBack = 1;
    ib.m_cUseNodalRotationalStrain = full ? 1 : 0;
    ib.m_dThresholdRotationalStrain = 0.0005;
    VekCurve stiffness;
    stiffness.SetName("RFG backfill");
    stiffness.m_vPoints = {{0.00001, 2.0}, {0.0005, 1.6}, {0.01, 1.1}};
    VekCurve empty;
    empty.SetName("Not yet measured");
    ib.m_vStiffnessCurves = {stiffness, empty};
    if (full) {
        VekCurve kd;
        kd.SetName("K*d dense <sand>");
        kd.m_vPoints = {{0.0, 1.2}, {0.002, 2.4}, {0.05, 5.0}};
        ib.m_vKpCurves = {kd};
    }
}

inline void BuildLegacyBridgeFixture(KervData& model) { BuildBridgeFixture(model, false); }
inline void BuildFullBridgeFixture(KervData& model) { BuildBridgeFixture(model, true); }

// The headings of a report, in order.
inline QStringList Headings(const Pelix::ReportDocument& doc)
{
    QStringList out;
    for (const Pelix::ReportBlock& b : doc.Blocks())
        if (b.kind == Pelix::ReportBlock::Kind::Heading)
            out << b.text;
    return out;
}

// The paragraphs of a report, in order.
inline QStringList Paragraphs(const Pelix::ReportDocument& doc)
{
    QStringList out;
    for (const Pelix::ReportBlock& b : doc.Blocks())
        if (b.kind == Pelix::ReportBlock::Kind::Paragraph)
            out << b.text;
    return out;
}

// The texts of a table row's cells.
inline QStringList Texts(const Pelix::ReportRow& row)
{
    QStringList out;
    for (const Pelix::ReportCell& c : row.cells)
        out << c.text;
    return out;
}

// Records the report's messages.
class RecordedMessages : public IReportMessages
{
public:
    void ReportMessage(const QString& text) override { m_messages << text; }
    QStringList m_messages;
};

// A model built by BuildModel with a report context on it (default
// preferences, the model's units, recorded messages, nothing selected).
struct FixtureReport
{
    KervData model;
    Pelix::Data::CPrefData prefs;
    RecordedMessages messages;
    ReportContext context;
    ReportViewState view;
    Pelix::ReportDocument doc;

    FixtureReport(int stages, int nodes, int sets)
    {
        BuildModel(model, stages, nodes, sets);
        context.model = &model;
        context.units = &model.Units();
        context.prefs = &prefs;
        context.messages = &messages;
    }
};

} // namespace ReportFixtures
