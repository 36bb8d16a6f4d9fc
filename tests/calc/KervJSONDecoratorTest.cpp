#include "calc/CKervPrefData.h"
#include "calc/KervHostServices.h"
#include "calc/KervJSONDecorator.h"
#include "platform/data/VekKervSetResult.h"
#include "platform/data/VekKervStage.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace {

using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;
using Pelix::FileIO::FileType;
using Pelix::FileIO::JsonName;
using Pelix::FileIO::JsonNameID;

VekKervNodeResult MakeNodeResult(int i)
{
    VekKervNodeResult n;
    n.m_fDisplacement = 0.0125f * static_cast<float>(i + 1);
    n.m_fRotation = -1.5e-3f;
    n.m_dHorizStressLeft = 23456.789 + i;
    n.m_dPassiveRight = 1.0 / 3.0;
    n.m_fBendingMoment = 98765.4f;
    n.m_nStatusLeft = 9;
    n.m_nExtra = {1, 2, 3, 4, 5, 6 + i};
    n.m_dK0HeffLeft = 0.1 + i;
    n.m_bFlag2 = true;
    n.m_dIBDensityLeft = 21000.0;
    n.m_dIBKpLeft = 4.25;
    n.m_dRfgRight = 0.75;
    n.m_dCalculatedRotationalStrain = 2.5e-3;
    n.m_dPeRight = 1234.5;
    n.SetId(40 + static_cast<unsigned>(i));
    return n;
}

VekKervResult MakeStageResult(int stage, int nodes)
{
    VekKervResult r;
    r.m_nError = stage;
    r.m_nNumIt = 10 + stage;
    r.m_bIBAStage = stage == 1;
    r.m_sIBAStageName = QStringLiteral("SUMMER EXPANSION - d'/H' ITERATION (LEFT): 2\r\n");
    r.m_CalcDetail.m_dEBLeft = 3.5e7;
    for (int i = 0; i < nodes; ++i)
        r.m_vNodeResults.push_back(MakeNodeResult(i));
    if (nodes > 0)
        r.m_vStrutResults.resize(2);
    r.m_vIterLog = {QStringLiteral("Failed to Converge")};
    return r;
}

std::vector<VekKervStage> MakeStages(int count, int nodes)
{
    std::vector<VekKervStage> stages(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        stages[s].SetName(QStringLiteral("Stage %1").arg(s));
        stages[s].m_vNodes.resize(static_cast<std::size_t>(nodes));
        for (int i = 0; i < nodes; ++i)
            stages[s].m_vNodes[i].m_dLevel = -1.0 * i;
    }
    return stages;
}

// One "Kerv Results" module holding one set, as the results module writes it.
QByteArray WriteSet(const std::vector<VekKervStage>& stages, const VekKervSetResult& set)
{
    CDataFile file(FileType::Json);
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.1.0")});
    file.WriteModuleStart({205144, 2, 0, QStringLiteral("Kerv Results")});
    file.WriteRecordStart();
    KervJSONDecorator::WriteVekKervSetResultJson(file, stages, set, false);
    file.WriteEnd();
    file.WriteModuleEnd();
    EXPECT_FALSE(file.Failed()) << qPrintable(file.Error());
    return file.Finish();
}

VekKervSetResult ReadSet(const QByteArray& bytes)
{
    CDataFile file(bytes, FileType::Json);
    Pelix::FileIO::FileHeader header;
    Pelix::FileIO::ModuleHeader module;
    VekKervSetResult set;
    EXPECT_TRUE(file.ReadHeader(header));
    EXPECT_TRUE(file.ReadModuleStart(module));
    EXPECT_TRUE(file.ReadRecordStart());
    JSONDecorator::ReadVekKervSetResultJson(file, set, false);
    EXPECT_FALSE(file.Failed()) << qPrintable(file.Error());
    return set;
}

std::vector<std::string> Keys(const rapidjson::Value& object)
{
    std::vector<std::string> keys;
    for (const auto& m : object.GetObject())
        keys.emplace_back(m.name.GetString());
    return keys;
}

std::vector<std::string> Names(std::initializer_list<int> ids)
{
    std::vector<std::string> names;
    for (int id : ids)
        names.emplace_back(JsonName(static_cast<JsonNameID>(id)));
    return names;
}

QByteArray RecordBytes(const VekKervSetResult& set)
{
    CDataFile file(FileType::Binary);
    set.Write(file);
    return file.Finish();
}

class JsonResults : public testing::Test
{
protected:
    void SetUp() override
    {
        m_set.SetName(QStringLiteral("DA1-1"));
        m_set.SetId(7);
        m_set.m_vResults = {MakeStageResult(0, 3), MakeStageResult(1, 0)};
        m_set.m_FactorSet.SetName(QStringLiteral("DA1-1"));
        m_set.m_sText = QStringLiteral("kept");
    }
    void TearDown() override { KervHeadlessHost().SetPrefData(nullptr); }

    rapidjson::Document Parse(const std::vector<VekKervStage>& stages) const
    {
        const QByteArray text = WriteSet(stages, m_set);
        rapidjson::Document doc;
        doc.Parse(text.constData(), static_cast<std::size_t>(text.size()));
        EXPECT_FALSE(doc.HasParseError());
        return doc;
    }
    static const rapidjson::Value& SetObject(const rapidjson::Document& doc)
    {
        return doc["Kerv Results"]["Records"][0][JsonName(JsonNameID::SetResult)];
    }

    VekKervSetResult m_set;
};

TEST_F(JsonResults, KeysFollowTheirIdsInOrderAndEmptyListsAreLeftOut)
{
    const rapidjson::Document doc = Parse(MakeStages(2, 3));
    const rapidjson::Value& set = SetObject(doc);
    // No second list, stability results, plot list or d'/H' records: no keys for them.
    EXPECT_EQ(Keys(set), (std::vector<std::string>{"Id", JsonName(JsonNameID::Results), "FactorSet", "IBResults",
                                                   JsonName(JsonNameID::Text), "Name"}));
    EXPECT_EQ(set["Id"].GetInt(), 7);
    EXPECT_STREQ(set["Text"].GetString(), "kept");

    const rapidjson::Value& results = set["Results"];
    ASSERT_EQ(results.Size(), 2u);
    std::vector<std::string> stageKeys = {"Name", "Id"};
    for (const std::string& k : Names({322, 1272, 1006, 936}))
        stageKeys.push_back(k);
    stageKeys.insert(stageKeys.end(), {"CalcDetail", JsonName(JsonNameID::NodeResults),
                                       JsonName(JsonNameID::StrutResults), "IterLog"});
    EXPECT_EQ(Keys(results[0]), stageKeys);
    EXPECT_STREQ(results[0]["Name"].GetString(), "Stage 0");
    EXPECT_STREQ(results[0]["IBAStage"].GetString(), "NO");
    EXPECT_STREQ(results[1]["IBAStage"].GetString(), "YES");
    EXPECT_EQ(results[1]["NumIt"].GetInt(), 11);
    // A stage result without node or strut results has no arrays for them.
    EXPECT_FALSE(results[1].HasMember("NodeResults"));
    EXPECT_FALSE(results[1].HasMember("StrutResults"));

    const rapidjson::Value& node = results[0]["NodeResults"][1];
    std::vector<std::string> nodeKeys = {"Id"};
    for (const std::string& k :
         Names({238,  1484, 1725, 1333, 1676, 1728, 1335, 1692, 77,   1510, 9,    1328, 10,   1329, 1602, 1605, 25,
                26,   27,   28,   29,   30,   31,   32,   1744, 1745, 1035, 1036, 937,  953,  939,  943,  947,  945,
                951,  949,  941,  1468, 938,  940,  944,  948,  946,  952,  950,  942,  1469, 1726, 1727, 43,   106}))
        nodeKeys.push_back(k);
    nodeKeys.insert(nodeKeys.end(), {"PeLeft", "PeRight"});
    EXPECT_EQ(Keys(node), nodeKeys);
    const VekKervNodeResult expected = MakeNodeResult(1);
    EXPECT_EQ(node["Displacement"].GetDouble(), static_cast<double>(expected.m_fDisplacement));
    EXPECT_EQ(node["HorizStressLeft"].GetDouble(), expected.m_dHorizStressLeft);
    EXPECT_EQ(node["PassiveRight"].GetDouble(), 1.0 / 3.0);
    EXPECT_EQ(node["Extra6"].GetInt(), 7);
    EXPECT_STREQ(node["Flag1"].GetString(), "NO");
    EXPECT_STREQ(node["Flag2"].GetString(), "YES");
    EXPECT_EQ(node["IBKpLeft"].GetDouble(), 4.25);
    EXPECT_EQ(node["CalculatedRotationalStrain"].GetDouble(), 2.5e-3);
}

TEST_F(JsonResults, NodeDataOnlyWhenThePreferenceAsksForIt)
{
    CKervPrefData prefs;
    struct Case
    {
        const char* what;
        CKervPrefData* prefs;
        bool include;
        bool expected;
    };
    for (const Case& c : {Case{"library used alone", nullptr, false, false},
                          Case{"preference off", &prefs, false, false}, Case{"preference on", &prefs, true, true}}) {
        prefs.SetIncludeNodeDataInResults(c.include);
        KervHeadlessHost().SetPrefData(c.prefs);
        const rapidjson::Document doc = Parse(MakeStages(2, 3));
        const rapidjson::Value& node = SetObject(doc)["Results"][0]["NodeResults"][2];
        EXPECT_EQ(node.HasMember("Node"), c.expected) << c.what;
        if (c.expected) {
            EXPECT_EQ(Keys(node).front(), "Node") << c.what;
            EXPECT_EQ(node["Node"]["Level"].GetDouble(), -2.0) << c.what;
        }
    }
}

TEST_F(JsonResults, ResultsBeyondTheModelsStagesAndNodesAreWrittenWithoutThem)
{
    CKervPrefData prefs;
    prefs.SetIncludeNodeDataInResults(true);
    KervHeadlessHost().SetPrefData(&prefs);
    m_set.m_vResults.push_back(MakeStageResult(2, 5)); // more results, and more nodes, than the model has
    m_set.m_vResults2 = m_set.m_vResults;
    const rapidjson::Document doc = Parse(MakeStages(2, 3));
    for (const char* list : {"Results", "Results2"}) {
        const rapidjson::Value& results = SetObject(doc)[list];
        ASSERT_EQ(results.Size(), 3u) << list;
        EXPECT_STREQ(results[1]["Name"].GetString(), "Stage 1") << list;
        EXPECT_STREQ(results[2]["Name"].GetString(), "") << list;
        EXPECT_EQ(results[2]["NodeResults"].Size(), 5u) << list;
        EXPECT_EQ(results[2]["NodeResults"][4]["Node"]["Level"].GetDouble(), 0.0) << list;
    }
}

TEST_F(JsonResults, ReadingTheWrittenSetGivesItBackWhole)
{
    m_set.m_vResults2 = {MakeStageResult(3, 2)};
    m_set.m_vStabResults.resize(2);
    m_set.m_vStabResults[1].m_nResultCode = 3;
    m_set.m_vStabResults[1].m_dStrutForce = 87000.0;
    m_set.m_vStabResults2.resize(1);
    m_set.m_vPlotList = {0, 1};
    m_set.m_IBResults.m_OriginalStrut.m_dPrestress = -125000.0;
    m_set.m_vIBIterLeft.resize(2);
    m_set.m_vIBIterLeft[1].SetDbyH(0.004);
    m_set.m_vIBIterRight.resize(1);
    // With node data in the file too: the reader passes over it.
    for (const bool nodeData : {false, true}) {
        CKervPrefData prefs;
        prefs.SetIncludeNodeDataInResults(nodeData);
        KervHeadlessHost().SetPrefData(&prefs);
        const VekKervSetResult read = ReadSet(WriteSet(MakeStages(1, 3), m_set));
        EXPECT_EQ(RecordBytes(read), RecordBytes(m_set)) << nodeData;
        EXPECT_EQ(read.Id(), 7u);
        ASSERT_EQ(read.m_vResults.size(), 2u);
        EXPECT_EQ(read.m_vResults[0].m_vNodeResults[2].Id(), 42u);
        KervHeadlessHost().SetPrefData(nullptr);
    }
}

} // namespace
