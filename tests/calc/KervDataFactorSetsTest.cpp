#include "calc/KervData.h"
#include "calc/KervHostServices.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Pelix::Data;
using namespace Pelix::VekGlobal;

FactorType F(int id) { return static_cast<FactorType>(id); }

// The factor types the built-in sets name by number.
const int kNamedTypes[] = {0, 1, 2, 4, 22, 23, 24, 25, 26, 27, 28, 30, 32, 33, 35, 36, 37, 38, 39, 40};

struct BuiltInRow
{
    const char* name;
    int type;
    int load, soil, k;                 // applications
    bool available, used;              // effects factor
    double effects;
    std::map<int, double> notOne;      // named factor types whose value is not 1
};

// AASHTO defaults give 22-26, 28, 32, 33 = 0, 27 = 1.75 (Strength I), 30 = 0.5 (TU), 35 = 1 (SE).
const BuiltInRow kBuiltIn[] = {
    {"SLS", 0, 1, 2, 2, false, false, 1.0, {}},
    {"Strength I", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 1.75}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Strength II", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 1.35}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Strength III", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {30, 0.5}, {32, 0}, {33, 1.4}}},
    {"Strength IV", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}, {35, 0}}},
    {"Strength V", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 1.35}, {28, 0}, {30, 0.5}, {33, 0.4}, {35, 0}}},
    {"Extreme Event I (Earthquake)", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {24, 0}, {25, 0}, {26, 0}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Extreme Event II (Blast)", 2, 1, 0, 1, false, false, 1.0, {{23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0.5}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Extreme Event III (Ice)", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {25, 0}, {26, 0}, {27, 0.5}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Extreme Event IV (Traffic collision)", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {26, 0}, {27, 0.5}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Extreme Event V (Vessel collision)", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {27, 0.5}, {28, 0}, {30, 0.5}, {32, 0}, {33, 0}}},
    {"Service I", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {28, 0.5}, {30, 0.5}, {33, 0.3}}},
    {"Service II", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 1.3}, {28, 0}, {32, 0}, {33, 0}, {35, 0}}},
    {"Service III", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0.8}, {28, 0.5}, {32, 0}, {33, 0}}},
    {"Service IV", 2, 1, 0, 1, false, false, 1.0, {{22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {32, 0}, {33, 0.7}}},
    {"DA1-1", 1, 1, 2, 0, true, true, 1.35, {{36, 0}, {37, 1.1111}}},
    {"DA1-2", 1, 1, 2, 0, true, false, 1.0, {{0, 1.25}, {1, 1.25}, {2, 1.4}, {36, 0}, {37, 1.3}}},
    {"Approach A (2003)", 4, 1, 2, 0, false, false, 1.0, {{0, 1.2}, {1, 1.2}, {2, 1.5}, {4, 2}, {36, 0.95}, {37, 1.5}, {38, 0.95}}},
    {"Approach B (2003)", 4, 1, 2, 0, false, false, 1.0, {{37, 1.5}, {39, 1.35}}},
    {"Approach C (2003)", 4, 1, 2, 0, false, false, 1.0, {{0, 1.2}, {1, 1.2}, {2, 1.5}, {4, 2}, {37, 1.3}}},
};

TEST(KervDataFactorSets, NewModelHoldsTheTwentyBuiltInSetsInOrder)
{
    const KervData model;
    ASSERT_EQ(model.m_factorSets.size(), std::size(kBuiltIn));
    for (size_t i = 0; i < std::size(kBuiltIn); ++i) {
        const BuiltInRow& row = kBuiltIn[i];
        const VekPartialFactorSet& set = model.m_factorSets[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(set.Name(), row.name);
        EXPECT_EQ(set.m_nType, row.type);
        EXPECT_EQ(set.m_nLoadApplication, row.load);
        EXPECT_EQ(set.m_nSoilApplication, row.soil);
        EXPECT_EQ(set.m_nKApplication, row.k);
        EXPECT_EQ(set.m_bEffectsFactorAvailable, row.available);
        EXPECT_EQ(set.m_bEffectsFactorUsed, row.used);
        EXPECT_EQ(set.m_dEffectsFactor, row.effects);
        EXPECT_FALSE(set.m_bUserDefined);
        EXPECT_TRUE(set.m_bUseInAnalysis);
        for (int id : kNamedTypes) {
            const auto it = row.notOne.find(id);
            EXPECT_EQ(set.GetFactor(F(id), false), it == row.notOne.end() ? 1.0 : it->second) << "factor type " << id;
        }
    }
}

TEST(KervDataFactorSets, StandardSetsByTypeAndName)
{
    KervData model;
    const std::pair<FactorSetType, int> counts[] = {
        {FactorSetNone, 1}, {FactorSetAASHTO, 14}, {FactorSetEurocode7, 2}, {FactorSetCIRIAC580, 3}, {FactorSetDirectKp, 0}};
    for (auto [type, count] : counts)
        EXPECT_EQ(model.NumStandardPartialFactorSets(type), count) << type;

    EXPECT_TRUE(model.IsStandardPartialFactorSet("SLS"));
    EXPECT_FALSE(model.IsStandardPartialFactorSet("sls"));
    KervData userOnly;
    userOnly.m_factorSets.resize(1);
    userOnly.m_factorSets[0].SetName("SLS");
    userOnly.m_factorSets[0].m_bUserDefined = true;
    EXPECT_FALSE(userOnly.IsStandardPartialFactorSet("SLS"));

    EXPECT_TRUE(model.IsInCodeList("ignored", model.m_factorSets[16]));
    VekPartialFactorSet changed = model.m_factorSets[16];
    changed.SetFactor(F(0), 1.3);
    EXPECT_FALSE(model.IsInCodeList("DA1-2", changed));
}

TEST(KervDataFactorSets, ResultSetMapFollowsCodeSelectionAndUnfactored)
{
    KervData model;
    model.m_nodeGenParams.m_nFactorSetType = FactorSetEurocode7;
    model.m_nodeGenParams.m_bIncludeUnfactored = true;
    model.m_factorSets[15].m_bUseInAnalysis = false; // DA1-1
    model.RecreateResultSetToPFSetMap();
    EXPECT_EQ(model.m_resultSetToPFSetMap, (std::map<int, int>{{0, 0}, {1, 16}}));

    model.m_nodeGenParams.m_bIncludeUnfactored = false;
    model.m_factorSets[16].m_bUseInAnalysis = false;
    model.RecreateResultSetToPFSetMap();
    EXPECT_TRUE(model.m_resultSetToPFSetMap.empty());
    EXPECT_EQ(model.GetPFSetIndexFromResultSetIndex(0), 0);
    EXPECT_EQ(model.m_resultSetToPFSetMap, (std::map<int, int>{{0, 0}}));

    // Every AASHTO set, selected by default, runs under code 2.
    model.m_nodeGenParams.m_nFactorSetType = FactorSetAASHTO;
    model.RecreateResultSetToPFSetMap();
    ASSERT_EQ(model.m_resultSetToPFSetMap.size(), 14u);
    EXPECT_EQ(model.GetPFSetIndexFromResultSetIndex(13), 14);
}

TEST(KervDataFactorSets, FactoredSurchargeLoad)
{
    KervData model;
    model.m_surcharges.resize(3);
    for (VekSurcharge& s : model.m_surcharges) {
        s.SetVertLoadIntensity(10000.0);
        s.SetLoadFactor(1.5);
        s.SetFactorType(37);
    }
    model.m_surcharges[0].SetLoadFactoring(2);
    model.m_surcharges[1].SetLoadFactoring(3);
    model.m_surcharges[2].SetLoadFactoring(1);
    const VekPartialFactorSet& da12 = model.m_factorSets[16];
    const VekPartialFactorSet& sls = model.m_factorSets[0];
    EXPECT_DOUBLE_EQ(model.GetFactoredLoad(0, &da12), 15000.0);
    EXPECT_DOUBLE_EQ(model.GetFactoredLoad(0, &sls), 15000.0);
    EXPECT_DOUBLE_EQ(model.GetFactoredLoad(1, &da12), 13000.0);
    EXPECT_DOUBLE_EQ(model.GetFactoredLoad(2, &da12), 10000.0);
}

TEST(KervDataFactorSets, CodeChangeResetsLoadFactorTypesAndTellsTheHost)
{
    const std::pair<FactorSetType, int> defaults[] = {
        {FactorSetNone, 40}, {FactorSetEurocode7, 37}, {FactorSetAASHTO, 27}, {FactorSetDirectKp, 40}, {FactorSetCIRIAC580, 37}};
    for (auto [code, type] : defaults) {
        KervData model;
        model.m_surcharges.resize(2);
        model.m_wallLoads.resize(1);
        model.m_stages.resize(2);
        model.m_stages.back().m_Seismic.m_nLoadFactorType = 6;
        KervHeadlessHost().ClearMessages();
        model.UpdateLoadFactorTypeAfterCodeChange(code);
        for (const VekSurcharge& s : model.m_surcharges)
            EXPECT_EQ(s.GetFactorType(), type);
        EXPECT_EQ(model.m_wallLoads[0].GetLoadType(), type);
        EXPECT_EQ(model.m_stages.back().m_Seismic.m_nLoadFactorType, 6); // not a seismic stage
        ASSERT_EQ(KervHeadlessHost().Messages().size(), 1);
        EXPECT_EQ(KervHeadlessHost().Messages()[0],
                  "Due to change in code, all the load factors have been reset. Please check and update the same.");
    }
    KervData seismic;
    seismic.m_stages.resize(1);
    seismic.m_stages[0].m_Seismic.m_cDoSeismic = 1;
    seismic.UpdateLoadFactorTypeAfterCodeChange(FactorSetAASHTO);
    EXPECT_EQ(seismic.m_stages[0].m_Seismic.m_nLoadFactorType, 27);
}

VekKervResult StageResult(std::vector<float> disp, std::vector<float> moment, std::vector<float> shear)
{
    VekKervResult result;
    for (size_t k = 0; k < disp.size(); ++k) {
        VekKervNodeResult node;
        node.m_fDisplacement = disp[k];
        node.m_fBendingMoment = moment[k];
        node.m_fShearForce = shear[k];
        result.m_vNodeResults.push_back(node);
    }
    return result;
}

// Three analysed stages of three nodes; a strut at node 2 (from 1) from stage 2.
KervData EnvelopeModel()
{
    KervData model;
    model.m_stages.resize(3);
    model.m_setResults.resize(1);
    std::vector<VekKervResult>& list = model.m_setResults[0].m_vResults;
    list.push_back(StageResult({-5, 0, 0}, {-6, 1, 1}, {1, 2, 3}));
    list.push_back(StageResult({-1, -2, 0}, {0, -3, 0}, {0, 0, 0}));
    list.push_back(StageResult({0, -1, -3}, {0, -4, 2}, {0, 5, 0}));
    list[2].m_vNodeResults[1].m_fStrutBendingMoment = 3;  // moment just below the strut: -7
    list[2].m_vNodeResults[1].m_fStrutShearForce = 8;
    list[0].m_vNodeResults[2].m_fStrutShearForce = 9;
    model.m_struts.resize(1);
    model.m_struts[0].m_nNodeStrut = 2;
    model.m_struts[0].m_nStageIn = 2;
    return model;
}

TEST(KervDataEnvelopes, SearchAllNodes)
{
    const KervData model = EnvelopeModel();
    struct Case
    {
        const char* what;
        double (KervData::*query)(int&, int, int, bool) const;
        int stageCount;
        double value;
        int node;
    };
    const Case cases[] = {
        {"min disp skips stage 0", &KervData::GetMinDisp, 1, -2, 1},
        {"min disp", &KervData::GetMinDisp, 2, -3, 2},
        {"min disp, stage count past the results", &KervData::GetMinDisp, 9, -3, 2},
        {"max disp: first of equal values", &KervData::GetMaxDisp, 2, 0, 2},
        {"min moment includes stage 0", &KervData::GetMinMoment, 1, -6, 0},
        {"min moment just below the strut", &KervData::GetMinMoment, 2, -7, 1},
        {"max moment", &KervData::GetMaxMoment, 2, 2, 2},
        {"max shear below the strut", &KervData::GetMaxShear, 2, 8, 1},
        {"min shear: the strut counts from its install stage on", &KervData::GetMinShear, 2, 0, 0},
    };
    for (const Case& c : cases) {
        int node = -1;
        EXPECT_EQ((model.*c.query)(node, c.stageCount, 0, true), c.value) << c.what;
        EXPECT_EQ(node, c.node) << c.what;
    }
}

TEST(KervDataEnvelopes, OneNodeListsAndPointLoads)
{
    KervData model = EnvelopeModel();
    int node = 1;
    EXPECT_EQ(model.GetMinMoment(node, 2, 0, true), -7.0);
    EXPECT_EQ(node, 1);
    node = 0;
    EXPECT_EQ(model.GetMinDisp(node, 2, 0, true), -1.0);
    EXPECT_EQ(node, 0);
    node = 7; // past the node results: nothing found
    EXPECT_EQ(model.GetMaxDisp(node, 2, 0, true), -static_cast<double>(1e20f));

    // A wall load at node 3 in the last stage makes the shear below it count.
    model.m_wallLoads.resize(1);
    model.m_wallLoads[0].m_nStageIn = 0;
    model.m_wallLoads[0].m_vNodeForces = {0.0, 0.0, 10.0};
    node = -1;
    EXPECT_EQ(model.GetMaxShear(node, 2, 0, true), 9.0);
    EXPECT_EQ(node, 2);
    node = 2;
    EXPECT_EQ(model.GetMaxShear(node, 2, 0, true), 9.0);

    // The second list when mainList is false; an empty list finds nothing.
    node = -1;
    EXPECT_EQ(model.GetMinDisp(node, 2, 0, false), static_cast<double>(1e20f));
    EXPECT_EQ(node, -1);
    model.m_setResults[0].m_vResults2 = {StageResult({0}, {0}, {0}), StageResult({-4}, {0}, {0})};
    EXPECT_EQ(model.GetMinDisp(node, 2, 0, false), -4.0);
}

TEST(KervDataEnvelopes, ShearStepsOfAStrutRemovedBeforeTheLastStage)
{
    // A second strut at node 3 acts in stage 0 only; its step (9) is the
    // largest shear of all stages, for every node and for node 3 alone.
    KervData model = EnvelopeModel();
    model.m_struts.resize(2);
    model.m_struts[1].m_nNodeStrut = 3;
    model.m_struts[1].m_nStageIn = 0;
    model.m_struts[1].m_nStageOut = 1;
    for (int asked : {-1, 2}) {
        int node = asked;
        EXPECT_EQ(model.GetMaxShear(node, 2, 0, true), 9.0) << asked;
        EXPECT_EQ(node, 2) << asked;
    }
    // The step is not searched in the stages after the removal.
    model.m_setResults[0].m_vResults[2].m_vNodeResults[2].m_fStrutShearForce = 20;
    int node = -1;
    EXPECT_EQ(model.GetMaxShear(node, 2, 0, true), 9.0);
}

TEST(KervDataResults, PlotListAndAnalysisDone)
{
    KervData model;
    model.m_stages.resize(5);
    model.m_setResults.resize(1);
    EXPECT_FALSE(model.FullAnalysisDone(false));
    EXPECT_FALSE(model.TolvanAnalysisDone(true));
    model.SetPlotList(2, 2, 0);
    EXPECT_EQ(model.m_setResults[0].m_vPlotList, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(model.GetPlotList(1, 0), 3);
    EXPECT_EQ(model.GetPlotList(3, 0), 3); // past the end: set from there on
    EXPECT_EQ(model.m_setResults[0].m_vPlotList, (std::vector<int>{2, 3, 4}));
    model.m_setResults[0].m_vPlotList = {0, 1, 4};
    model.SetPlotList(1, 1, 0);
    EXPECT_EQ(model.m_setResults[0].m_vPlotList, (std::vector<int>{0, 1, 2, 3, 4}));

    model.m_setResults.resize(2);
    model.m_setResults[1].m_vResults2.resize(1);
    model.m_setResults[1].m_vStabResults.resize(1);
    EXPECT_FALSE(model.FullAnalysisDone(false));
    EXPECT_TRUE(model.FullAnalysisDone(true));
    EXPECT_TRUE(model.TolvanAnalysisDone(false));
    EXPECT_FALSE(model.TolvanAnalysisDone(true));
}

} // namespace
