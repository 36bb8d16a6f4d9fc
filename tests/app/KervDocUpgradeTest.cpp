// The post-load upgrade: every version gate on files written as the older
// programs wrote them, the repairs made on every file, the earth-pressure
// coefficients and the old partial-factor record.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"

#include <cmath>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;
using Pelix::FileIO::FileType;

namespace {

const QString kDrainageNote = QStringLiteral("New Material values for Drained/Undrained\n");

// The values are captured by copy because the returned function runs later, when WriteFile writes
// the record and this call's arguments are gone.
Record UnitRecord(int dimension, int unit)
{
    return [dimension, unit](CDataFile& f) {
        f.WriteInt("Dimension", dimension);
        f.WriteInt("Unit", unit);
    };
}

VekKervMaterial Material(double ka, double kp, int drainage)
{
    VekKervMaterial m;
    // The value 2 means coefficients specified by the user. With 1 they would be calculated ones,
    // and the check of the earth-pressure coefficients could replace the given Ka and Kp during
    // opening.
    m.m_nIEpc = 2;
    m.m_dKa = ka;
    m.m_dKp = kp;
    m.m_nDrain_Undrain = drainage;
    return m;
}

// Nodes entered by hand, top first, with soil zones per side.
VekKervStage NodeStage(const std::vector<double>& levels, const std::vector<int>& leftZones,
                       const std::vector<int>& rightZones)
{
    // The three lists are read by one index, so the zone lists must be at least as long as levels,
    // and levels must not be empty because back() is called below.
    VekKervStage stage;
    for (size_t i = 0; i < levels.size(); ++i)
        stage.m_vNodes.emplace_back(levels[i], 2.0e8, leftZones[i], rightZones[i]);
    // The upgrade clears the EI below the last node and marks the document modified for it.
    // Writing 0 here keeps that repair out of tests that are about something else.
    stage.m_vNodes.back().m_dEIVal = 0.0;
    return stage;
}

// Mode 0 stands for nodes entered by hand, which is what NodeStage supplies; the tests write these
// parameters beside such stages so that their nodes are kept as given.
VekKervNodeGenParam ManualNodes(Pelix::VekGlobal::FactorSetType code = Pelix::VekGlobal::FactorSetNone)
{
    VekKervNodeGenParam params;
    params.m_nNodeGeneration = 0;
    params.m_nFactorSetType = code;
    return params;
}

class Upgrade : public OpenedFileTest
{
};

TEST_F(Upgrade, NodeEIOfProgramsBefore17_8_2TakesTheNodeEIUnit)
{
    // Stresses shown in MPa, node EI in kN·m²/m (the default): the old
    // value, read as MPa x m, becomes 1/1000 of itself in kN·m²/m.
    VekKervStage stage = NodeStage({10.0, 5.0, 0.0}, {1, 1, 1}, {1, 1, 1});
    stage.m_vNodes[0].m_dEIVal = 2.5e11;
    // This value lies below the limit of 1e-4 under which the conversion leaves an EI alone, so it
    // must come back unchanged from each of the three versions.
    stage.m_vNodes[1].m_dEIVal = 1e-5;
    struct Case
    {
        const char* version;
        double ei;
    };
    for (const Case& c : {Case{"16.0", 2.5e8}, Case{"17.8.1.9", 2.5e8}, Case{"17.8.2", 2.5e11}}) {
        CKervDoc d(&ui);
        const QString path = dir.filePath("ei.kvd");
        WriteBytes(path, WriteFile(FileType::Binary, c.version,
                                   {{KervModuleKey::Units, 1, {UnitRecord(Pelix::Dimension::Stress, 2)}},
                                    {KervModuleKey::Stages, 3, {EntityRecord(stage, 3)}},
                                    {KervModuleKey::NodeGeneration, 2, {EntityRecord(ManualNodes(), 2)}}}));
        ASSERT_TRUE(d.OnOpenDocument(path)) << c.version;
        const auto& nodes = d.ModelData().m_stages.at(0).m_vNodes;
        EXPECT_EQ(nodes[0].m_dEIVal, c.ei) << c.version;
        EXPECT_EQ(nodes[1].m_dEIVal, 1e-5) << c.version << ": values up to 1e-4 stay";
    }
}

TEST_F(Upgrade, DrainageOfProgramsBefore18_0_3ComesFromTheCoefficients)
{
    struct Case
    {
        const char* version;
        bool automation;
        AnalysisRunMode mode;
        bool set;
        bool shown;
        bool logged;
    };
    // The numbers are set in each 18.0.2 case, whatever the mode. What changes is how the user
    // hears of it: a message and the Materials view normally, a log entry under automation, and
    // neither in a test procedure. Version 18.0.3 is past the gate and keeps what the file says.
    const Case cases[] = {
        {"18.0.2", false, AnalysisRunMode::Normal, true, true, false},
        {"18.0.2", true, AnalysisRunMode::Normal, true, false, true},
        {"18.0.2", false, AnalysisRunMode::TestProcedure, true, false, false},
        {"18.0.3", false, AnalysisRunMode::Normal, false, false, false},
    };
    // Ka and Kp of the first material are both 1 to within 5e-7, which gives drainage 2; 0.3 and
    // 3.0 give 1. Each material is written with the opposite number, so a value that was set can
    // be told from one that was merely read.
    const std::vector<VekKervMaterial> materials = {Material(1.0000005, 0.9999995, 1), Material(0.3, 3.0, 2)};
    for (const Case& c : cases) {
        // The run mode has to be in force before the document is opened, because the upgrade and
        // its messages run inside OnOpenDocument.
        RunModeGuard mode(c.mode);
        SilentDocUIServices answers;
        CKervDoc d(&answers);
        d.SetAutomationMode(c.automation);
        const QString path = dir.filePath("drainage.kvd");
        WriteBytes(path, WriteFile(FileType::Binary, c.version,
                                   {{KervModuleKey::Materials, 5, EntityRecords(materials, 5)}, OneStageModule()}));
        ASSERT_TRUE(d.OnOpenDocument(path)) << c.version;
        const auto& read = d.ModelData().m_materials;
        EXPECT_EQ(read.at(0).m_nDrain_Undrain, c.set ? 2 : 1) << c.version;
        EXPECT_EQ(read.at(1).m_nDrain_Undrain, c.set ? 1 : 2) << c.version;
        EXPECT_EQ(answers.m_messages.filter(kDrainageNote).size(), c.shown ? 1 : 0) << c.version;
        EXPECT_EQ(answers.m_viewsOpened.contains("Materials"), c.shown) << c.version;
        EXPECT_EQ(answers.m_log.filter(kDrainageNote).size(), c.logged ? 1 : 0) << c.version;
    }
}

TEST_F(Upgrade, LayersOfDeletedMaterialsTakeTheLastMaterial)
{
    // Five materials make 5 the highest valid number, since layers count materials from 1. Numbers
    // above 5 and the negative one are references to be mended; 3 is valid and must stay.
    const std::vector<VekKervMaterial> materials(5, Material(0.3, 3.0, 1));
    VekKervStage first;
    first.m_vLeftLayers = {VekLayer(10.0, 7), VekLayer(5.0, 3)};
    first.m_vRightLayers = {VekLayer(8.0, -1)};
    VekKervStage second = first;
    second.m_vRightLayers = {VekLayer(8.0, 7)};
    const std::vector<Module> modules = {{KervModuleKey::Materials, 5, EntityRecords(materials, 5)},
                                         {KervModuleKey::Stages, 3, EntityRecords(std::vector{first, second}, 3)}};
    // The count is of distinct numbers, here 7 and -1, while the lines below it name all four
    // layers that were changed. Stages are counted from 0 in this text and layers from 1.
    const QString text = QStringLiteral("2 deleted material(s) referenced in material layers\n"
                                        "reset to highest available number.\n"
                                        "Stage 0, left layer 1: material 7 became material 5\n"
                                        "Stage 0, right layer 1: material -1 became material 5\n"
                                        "Stage 1, left layer 1: material 7 became material 5\n"
                                        "Stage 1, right layer 1: material 7 became material 5");
    ASSERT_TRUE(Open(kRunning, modules));
    for (const VekKervStage& stage : Model().m_stages) {
        EXPECT_EQ(stage.m_vLeftLayers[0].GetMaterial(), 5);
        EXPECT_EQ(stage.m_vLeftLayers[1].GetMaterial(), 3);
        EXPECT_EQ(stage.m_vRightLayers[0].GetMaterial(), 5);
    }
    EXPECT_EQ(ui.m_messages, QStringList{text}) << "one message; distinct numbers counted";

    SilentDocUIServices automated;
    CKervDoc d(&automated);
    d.SetAutomationMode(true);
    // Open left its file under this name. The repair was made in memory alone, so the second
    // document meets the same bad numbers and produces the same text.
    ASSERT_TRUE(d.OnOpenDocument(dir.filePath("old.kvd")));
    EXPECT_TRUE(automated.m_messages.isEmpty());
    // Under automation the same mend is made, and the log says what changed.
    EXPECT_EQ(automated.m_log, QStringList{text});
    EXPECT_EQ(d.ModelData().m_stages[0].m_vLeftLayers[0].GetMaterial(), 5);
}

// Two result sets of the Eurocode 7 sets DA1-1 (effects factor 1.35) and
// DA1-2 (none); stage 1 is an integral-bridge stage.
std::vector<Module> EurocodeResults()
{
    VekKervResult result;
    VekKervStrutResult strut;
    // None of the factor sets used here gives 7.0, so a factor that was kept can be told at once
    // from one that the upgrade wrote.
    strut.m_dFactor = 7.0;
    result.m_vStrutResults = {strut};
    VekKervResult bridge = result;
    // The two stage results differ in this flag alone, which shows whether the upgrade treats
    // integral-bridge stages apart from the rest.
    bridge.m_bIBAStage = true;
    VekKervSetResult set;
    set.m_vResults = {result, bridge};
    VekKervNodeGenParam params;
    params.m_nFactorSetType = Pelix::VekGlobal::FactorSetEurocode7;
    // The same set is written twice, so any difference between the two after opening comes from
    // the position of the set: the first is matched with DA1-1, the second with DA1-2.
    return {OneStageModule(),
            {KervModuleKey::KervResults, 2, {EntityRecord(set, 2), EntityRecord(set, 2)}},
            {KervModuleKey::NodeGeneration, 2, {EntityRecord(params, 2)}}};
}

TEST_F(Upgrade, StrutResultFactorsOfOlderFilesAndOldResults)
{
    struct Case
    {
        const char* fileVersion;
        bool oldResults;
        std::vector<std::vector<double>> factors; // [result set][stage]
    };
    const Case cases[] = {
        {"19.4.0.23", false, {{7.0, 1.35}, {7.0, 1.0}}},
        {"19.4.0.24", false, {{7.0, 7.0}, {7.0, 7.0}}},
        {"19.4.0.24", true, {{1.35, 1.35}, {1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        CKervDoc d(&ui);
        // Set before opening, because the upgrade that reads the flag runs inside OnOpenDocument.
        d.m_bOldResults = c.oldResults;
        const QString path = dir.filePath("factors.kvd");
        // The program version is the running one and just the file version is old, which shows
        // that this gate goes by the file version. The same holds for the seismic direction test.
        WriteBytes(path, WriteFile(FileType::Binary, kRunning, EurocodeResults(), c.fileVersion));
        ASSERT_TRUE(d.OnOpenDocument(path)) << c.fileVersion;
        const auto& sets = d.ModelData().m_setResults;
        ASSERT_EQ(sets.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            for (size_t s = 0; s < 2; ++s)
                EXPECT_EQ(sets[k].m_vResults[s].m_vStrutResults[0].m_dFactor, c.factors[k][s])
                    << c.fileVersion << " set " << k << " stage " << s;
        }
        // Result sets take copies of the factor sets they were analysed with.
        EXPECT_EQ(sets[0].m_FactorSet.Name(), QStringLiteral("DA1-1"));
        EXPECT_EQ(sets[1].m_FactorSet.Name(), QStringLiteral("DA1-2"));
        EXPECT_TRUE(d.m_bAnalysedKind);
    }
}

TEST_F(Upgrade, SeismicDirectionOfFilesBefore19_4_31)
{
    // Right side excavated to 10, left to 7: reversed in older files.
    VekKervStage seismic = NodeStage({10.0, 8.0, 6.0, 4.0}, {0, 0, 1, 1}, {1, 1, 1, 1});
    // The left side has zone 0 at levels 10 and 8 and soil from 6 down, so its surface is taken
    // halfway between 8 and 6, at 7. The right side has soil from the top node at 10.
    seismic.m_Seismic.SetDoSeismic(true);
    seismic.m_Seismic.m_dAg = 1.7;
    // With the sides exchanged, the left surface is at 10 and the right one at 7. In that
    // arrangement the old sign already agrees, so it must not be turned even in an old file.
    VekKervStage mirrored = NodeStage({10.0, 8.0, 6.0, 4.0}, {1, 1, 1, 1}, {0, 0, 1, 1});
    mirrored.m_Seismic = seismic.m_Seismic;
    struct Case
    {
        const char* fileVersion;
        VekKervStage stage;
        double ag;
    };
    const Case cases[] = {
        {"19.4.30.9", seismic, -1.7},
        {"19.4.31.0", seismic, 1.7},
        {"19.4.30.9", mirrored, 1.7},
    };
    for (const Case& c : cases) {
        CKervDoc d(&ui);
        const QString path = dir.filePath("seismic.kvd");
        WriteBytes(path, WriteFile(FileType::Binary, kRunning,
                                   {{KervModuleKey::Stages, 3, EntityRecords(std::vector{NodeStage({10.0, 4.0}, {1, 1}, {1, 1}), c.stage}, 3)},
                                    {KervModuleKey::NodeGeneration, 2, {EntityRecord(ManualNodes(), 2)}}},
                                   c.fileVersion));
        ASSERT_TRUE(d.OnOpenDocument(path)) << c.fileVersion;
        EXPECT_EQ(d.ModelData().m_stages.at(1).m_Seismic.m_dAg, c.ag) << c.fileVersion;
        // The turned sign is said, with the value as read and as written.
        const QString told = QStringLiteral("the seismic acceleration (Ag) of stage 1 is read as -1.7, not 1.7 as the "
                                            "file gives it");
        EXPECT_EQ(ui.m_messages.join('\n').contains(told), c.ag < 0.0)
            << qPrintable(ui.m_messages.join('\n'));
        // The documents of all three cases share one ui, so a message left over from the first
        // case would be found again in the next.
        ui.m_messages.clear();
    }
}

// A ZENF or Mindlin stage of an older program's file with specified moduli of
// 0 on both sides has them generated, and the user is told which stages; the
// same stage of a file of this program is read as written (the data check
// refuses it), as are springs and a stage with a modulus.
TEST_F(Upgrade, OlderFilesZeroModuliAreGenerated)
{
    // With m_nGenerate at 0 the two moduli count as specified. The nodes and zones are the same on
    // both sides, so the cases differ in method, moduli and program version alone.
    const auto stageOf = [](int method, double left, double right) {
        VekKervStage stage = NodeStage({10.0, 6.0, 2.0, -4.0}, {1, 1, 1, 1}, {1, 1, 1, 1});
        stage.m_Analysis.m_nAnalysisMethod = method;
        stage.m_Analysis.m_nGenerate = 0;
        stage.m_Analysis.m_dELeft = left;
        stage.m_Analysis.m_dERight = right;
        return stage;
    };
    struct Case
    {
        const char* program;
        int method;
        double left, right;
        int generate; // read as
    };
    // A modulus below 1e-6 counts as zero: 9.9e-7 on both sides leads to generation, while 1e-6 on
    // one side is enough to prevent it. Method 2 keeps its zeros, and so do methods 0 and 1 in a
    // file of the running version.
    const Case cases[] = {
        {"20.0.0.9", 0, 0.0, 0.0, 1}, {"20.0.0.9", 1, 0.0, 0.0, 1},  {"20.0.0.9", 2, 0.0, 0.0, 0},
        {"20.0.0.9", 1, 0.0, 1e6, 0}, {"20.0.0.9", 1, 9.9e-7, 9.9e-7, 1}, {"20.0.0.9", 1, 1e-6, 0.0, 0},
        {CProgTitles::c_szProgramVersion, 0, 0.0, 0.0, 0}, {CProgTitles::c_szProgramVersion, 1, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ", soil model " + std::to_string(c.method) + ", E " +
                     std::to_string(c.left) + " " + std::to_string(c.right));
        SilentDocUIServices silent;
        CKervDoc d(&silent);
        const QString path = dir.filePath("moduli.kvd");
        // Stage 0 has moduli of 1e6 in each case and must keep its setting, so the message names
        // stage 1 alone.
        WriteBytes(path, WriteFile(FileType::Binary, QString::fromLatin1(c.program),
                                   {{KervModuleKey::Stages, 3,
                                     EntityRecords(std::vector{stageOf(c.method, 1e6, 1e6), stageOf(c.method, c.left, c.right)}, 3)},
                                    {KervModuleKey::NodeGeneration, 2, {EntityRecord(ManualNodes(), 2)}}}));
        ASSERT_TRUE(d.OnOpenDocument(path));
        EXPECT_EQ(d.ModelData().m_stages.at(1).m_Analysis.m_nGenerate, c.generate);
        EXPECT_EQ(d.ModelData().m_stages.at(0).m_Analysis.m_nGenerate, 0) << "a modulus was given";
        EXPECT_EQ(silent.m_messages.join('\n').contains(QLatin1String("Stage(s) 1 take their Young's modulus from the "
                                                                      "materials (Generate 1)")),
                  c.generate == 1)
            << qPrintable(silent.m_messages.join('\n'));
    }
}

// Generated seismic loads are read only with the results of the seismic last
// stage they were generated for; the user's own wall loads always are.
TEST_F(Upgrade, GeneratedSeismicLoadsComeOnlyWithTheirResults)
{
    VekKervStage seismic = NodeStage({10.0, 8.0, 6.0, 4.0}, {1, 1, 1, 1}, {0, 0, 1, 1});
    seismic.m_Seismic.SetDoSeismic(true);
    // The copy keeps the nodes and zones and has the seismic calculation switched off, as when a
    // user turns it off after the loads were generated.
    VekKervStage shaken = seismic;
    shaken.m_Seismic.SetDoSeismic(false);
    VekKervWallLoad user;
    user.SetName(QStringLiteral("Crane"));
    VekKervWallLoad generated;
    generated.SetName(QStringLiteral("Generated Soil Seismic Load"));
    generated.m_bGenerated = true;
    struct Case
    {
        const char* name;
        VekKervStage last;
        bool results;
        QStringList loads;
    };
    // The generated load needs both conditions, a seismic last stage and stage results. The second
    // and third cases each take one of them away, and the user's load stays in all three.
    const Case cases[] = {
        {"a seismic last stage with results", seismic, true, {"Crane", "Generated Soil Seismic Load"}},
        {"a seismic last stage without results", seismic, false, {"Crane"}},
        {"a last stage no longer seismic", shaken, true, {"Crane"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VekKervSetResult set;
        // Either one result for each of the two stages or an empty set. The set itself is written
        // in both cases, so it is the stage results that count and not the mere presence of a set.
        set.m_vResults.resize(c.results ? 2 : 0);
        CKervDoc d(&ui);
        const QString path = dir.filePath("loads.kvd");
        // The file carries the running version, so this rule is not tied to older files.
        WriteBytes(path, WriteFile(FileType::Binary, kRunning,
                                   {{KervModuleKey::Stages, 3, EntityRecords(std::vector{NodeStage({10.0, 4.0}, {1, 1}, {1, 1}), c.last}, 3)},
                                    {KervModuleKey::WallLoads, 2, EntityRecords(std::vector{user, generated}, 2)},
                                    {KervModuleKey::KervResults, 3, EntityRecords(std::vector{set}, 3)},
                                    {KervModuleKey::NodeGeneration, 2, {EntityRecord(ManualNodes(), 2)}}}));
        ASSERT_TRUE(d.OnOpenDocument(path));
        QStringList loads;
        for (const VekKervWallLoad& load : d.ModelData().m_wallLoads)
            loads << load.Name();
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(Upgrade, SurchargesOfOldLoadsTakeTheOldSafetyFactorsAndRemovalStagesAreChecked)
{
    VekKervFactSafetyValues safety;
    // Four different factors, so that a mix-up of side or kind of load shows in the value.
    safety.m_dSurchargeLeftUniform = 1.1;
    safety.m_dSurchargeRightUniform = 1.2;
    safety.m_dSurchargeLeftStrip = 1.3;
    safety.m_dSurchargeRightStrip = 1.4;
    std::vector<VekSurcharge> loads(4);
    // With two stages the last index is 1. Removal at 0, at 3 past the end or at a negative number
    // is read as -1, never removed; 1 is valid and stays.
    const int removal[] = {0, 3, -3, 1};
    for (int i = 0; i < 4; ++i) {
        // The side alternates between left and right, and the offset decides the kind: -1.0 makes
        // a uniform load, 2.0 a strip. The loads thus take 1.1 (left uniform), 1.2 (right
        // uniform), 1.3 (left strip) and 1.4 (right strip) in turn.
        loads[i].m_nLoadSide = i % 2;
        loads[i].m_dOffsetLoad = i < 2 ? -1.0 : 2.0;
        // The flag contradicts the offset in all four loads, so the expected 1, 1, 0, 0 can come
        // only from the upgrade deriving it anew from the offset.
        loads[i].m_nIsUniformLoad = i < 2 ? 0 : 1; // wrong way round
        loads[i].m_nStageOut = removal[i];
    }
    std::vector<VekKervStrut> struts(4);
    for (int i = 0; i < 4; ++i)
        struts[i].m_nStageOut = removal[i];
    const std::vector<VekKervStage> stages(2);
    // Loads are written as version 1, which leaves them to take their factors from the old safety
    // record read from the same file.
    ASSERT_TRUE(Open("17.0", {{KervModuleKey::Stages, 3, EntityRecords(stages, 3)},
                              {KervModuleKey::Struts, 1, EntityRecords(struts, 1)},
                              {KervModuleKey::Loads, 1, EntityRecords(loads, 1)},
                              {KervModuleKey::PartialFactors, 1, {EntityRecord(safety, 1)}}}));
    const double factors[] = {1.1, 1.2, 1.3, 1.4};
    const int kept[] = {-1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        const VekSurcharge& s = Model().m_surcharges.at(i);
        EXPECT_EQ(s.m_dLoadFactor, factors[i]) << i;
        EXPECT_EQ(s.m_nIsUniformLoad, i < 2 ? 1 : 0) << i;
        EXPECT_EQ(s.m_nStageOut, kept[i]) << i;
        EXPECT_EQ(Model().m_struts.at(i).m_nStageOut, kept[i]) << i;
    }
    // Each removal stage read as never is said, by item.
    const QString said = ui.m_messages.join(QLatin1Char('\n'));
    // Struts and surcharges are counted from 1 in these lines, so Strut 3 is the one at index 2
    // with removal stage -3.
    for (const char* line : {"Strut 1: removal stage 0 read as -1 (never removed)",
                             "Strut 3: removal stage -3 read as -1 (never removed)",
                             "Surcharge 2: removal stage 3 read as -1 (never removed)"})
        EXPECT_TRUE(said.contains(QLatin1String(line))) << line << ": " << qPrintable(said);
    EXPECT_FALSE(said.contains(QLatin1String("Strut 4:"))) << "a removal stage that follows is kept unsaid";

    // Loads records with factors of their own keep them.
    loads[0].m_dLoadFactor = 1.9;
    CKervDoc d(&ui);
    const QString path = dir.filePath("loads2.kvd");
    // The program version is still 17.0 and just the version of the Loads module has gone up to 2.
    // It is the record's own version that decides whether the old safety factors are applied.
    WriteBytes(path, WriteFile(FileType::Binary, "17.0", {{KervModuleKey::Loads, 2, EntityRecords(loads, 2)},
                                                         {KervModuleKey::PartialFactors, 1, {EntityRecord(safety, 1)}},
                                                         OneStageModule()}));
    ASSERT_TRUE(d.OnOpenDocument(path));
    EXPECT_EQ(d.ModelData().m_surcharges.at(0).m_dLoadFactor, 1.9);
}

TEST_F(Upgrade, EveryFileIsMadeConsistent)
{
    KervData& model = Model();
    // The model is put together in memory and UpgradeAfterLoad is called directly, so what changes
    // below is the work of the upgrade and not of reading a file.
    VekKervStage stage = NodeStage({10.0, 6.0, 2.0, -4.0}, {0, 1, 1, 1}, {1, 1, 1, 1});
    stage.m_vNodes.back().m_dEIVal = 5.0;
    stage.m_Analysis.m_nAnalysisMethod = 1;
    stage.m_Analysis.m_nGenerate = 0;
    stage.SetName(QStringLiteral("Initial  \t"));
    // All three stages start with this mark. The upgrade works it out anew by comparing a stage
    // with the one before, so stage 1, whose convergence settings equal those of stage 0, must
    // lose it.
    stage.SetChange(true, StageDataKind::ConvergenceControl);
    stage.SetChange(true, StageDataKind::Struts); // not a kind the upgrade marks
    VekKervStage relaxed = stage;
    relaxed.m_Analysis.m_dELeft = 1.0e6;
    // A relaxation of 50 % halves the EI of 2.0e8 that NodeStage gives, so 1.0e8 is expected at
    // this stage.
    relaxed.m_Analysis.m_dWallRelaxation = 50.0;
    model.m_stages = {stage, stage, relaxed};
    VekKervMaterial clay = Material(0.4, 2.0, 1);
    clay.SetName(QStringLiteral("Clay "));
    model.m_materials = {clay};
    VekKervStrut strut;
    strut.m_nNodeStrut = 2;
    VekKervStrut floating;
    // The stages have four nodes, so node 9 does not exist. The strut loses its node number and
    // keeps the level of 3.0 that was entered for it.
    floating.m_nNodeStrut = 9;
    floating.m_dLevelStrut = 3.0;
    model.m_struts = {strut, floating};
    model.m_nodeGenParams.m_nNodeGeneration = 0;
    model.m_setResults.resize(1);
    // One stage result is enough for m_bAnalysedKind to come out true at the end.
    model.m_setResults[0].m_vResults.resize(1);

    doc.UpgradeAfterLoad();
    EXPECT_TRUE(doc.IsModified()) << "EI below the last node was cleared";
    for (const VekKervStage& s : model.m_stages) {
        EXPECT_EQ(s.m_vNodes.back().m_dEIVal, 0.0);
        EXPECT_EQ(s.Name(), QStringLiteral("Initial"));
    }
    EXPECT_EQ(model.m_materials[0].Name(), QStringLiteral("Clay"));
    // Moduli of 0 are read as generated in files of older programs alone (OlderFilesZeroModuliAreGenerated).
    EXPECT_EQ(model.m_stages[0].m_Analysis.m_nGenerate, 0) << "a file of this program means what it says";
    EXPECT_EQ(model.m_stages[2].m_Analysis.m_nGenerate, 0) << "a modulus was given";
    // Marks: stage 0 has its own convergence, water none; stage 2 its own analysis settings.
    EXPECT_TRUE(model.m_stages[0].IsChanged(StageDataKind::ConvergenceControl));
    EXPECT_FALSE(model.m_stages[1].IsChanged(StageDataKind::ConvergenceControl));
    EXPECT_FALSE(model.m_stages[0].IsChanged(StageDataKind::WaterData));
    EXPECT_TRUE(model.m_stages[2].IsChanged(StageDataKind::AnalysisMethod));
    EXPECT_TRUE(model.m_stages[0].IsChanged(StageDataKind::Struts)) << "other marks stay";
    EXPECT_EQ(model.m_stages[2].m_vNodes[1].m_dEIVal, 1.0e8) << "the wall of stage 2 is relaxed by 50 %";
    // The problem's range runs from the first to the last node level and is held in single
    // precision.
    EXPECT_EQ(doc.m_fProblemTop, 10.0f);
    EXPECT_EQ(doc.m_fProblemBottom, -4.0f);
    // Node numbers count from 1, so node 2 is the one at level 6.0; counting from 0 would give
    // 2.0.
    EXPECT_EQ(model.m_struts[0].m_dLevelStrut, 6.0) << "a strut follows its node";
    EXPECT_EQ(model.m_struts[1].m_nNodeStrut, 0);
    EXPECT_EQ(model.m_struts[1].m_dLevelStrut, 3.0);
    EXPECT_TRUE(doc.m_bAnalysedKind);
    // These repairs are silent: the document is marked as modified, but the user is not told of
    // them.
    EXPECT_TRUE(ui.m_messages.isEmpty());
}

TEST_F(Upgrade, AModelOfThisProgramIsLeftAsItIs)
{
    const KervData full = FullModel();
    Model() = full;
    // A complete model goes through the upgrade without a single difference, modified mark or
    // message, so opening and closing a current file asks for no saving on this account.
    doc.UpgradeAfterLoad();
    ExpectSameModelData(full, Model());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_TRUE(doc.m_bAnalysedKind);

    // The analysed kind: the stability check's results without a full
    // analysis; unchanged without either.
    Model().m_setResults[0].m_vResults.clear();
    doc.UpgradeAfterLoad();
    EXPECT_FALSE(doc.m_bAnalysedKind);
    // The call before left the flag false. Setting it to true by hand shows that an upgrade with
    // neither kind of result leaves the flag alone instead of writing false.
    doc.m_bAnalysedKind = true;
    Model().m_setResults[0].m_vStabResults.clear();
    doc.UpgradeAfterLoad();
    EXPECT_TRUE(doc.m_bAnalysedKind);
}

TEST_F(Upgrade, CalculatedEarthPressureCoefficientsAreRecomputed)
{
    VekKervMaterial sand;
    sand.m_nIEpc = 1;
    sand.m_dPhi = 30.0;
    // For 30 degrees the computed Ka is 1/3. This value is off by 0.002, more than the tolerance
    // of 0.001, so the material must be recomputed; the next one is off by 0.0009 and is kept.
    sand.m_dKa = 1.0 / 3.0 + 0.002;
    sand.m_dKp = 3.0;
    VekKervMaterial close = sand;
    close.m_dKa = 1.0 / 3.0 + 0.0009;
    // The cohesion coefficients are given their computed values, 2 times the root of Ka and of Kp,
    // about 1.155 and 3.464. Otherwise they would count as differing and the material would be
    // recomputed because of them.
    close.m_dKac = 2.0 * std::sqrt(1.0 / 3.0);
    close.m_dKpc = 2.0 * std::sqrt(3.0);
    VekKervMaterial user = sand;
    // The same deviating Ka, but marked as specified by the user, which exempts the material from
    // the comparison.
    user.m_nIEpc = 2;
    for (bool automation : {false, true}) {
        SilentDocUIServices answers;
        CKervDoc d(&answers);
        d.SetAutomationMode(automation);
        d.ModelData().m_materials = {sand, close, user};
        // Stage results sit in the second set alone, yet the changed coefficients make the whole
        // list go, the empty first set included.
        d.ModelData().m_setResults.resize(2);
        d.ModelData().m_setResults[1].m_vResults.resize(1);
        d.CheckEarthPressureCoefficients();
        const auto& m = d.ModelData().m_materials;
        // Rankine for phi' 30 degrees, no wall friction, level ground; stored in single precision.
        EXPECT_EQ(m[0].m_dKa, static_cast<double>(1.0f / 3.0f));
        EXPECT_NEAR(m[0].m_dKp, 3.0, 1e-6);
        EXPECT_NEAR(m[0].m_dKac, 2.0 * std::sqrt(1.0 / 3.0), 1e-6);
        EXPECT_NEAR(m[0].m_dKpc, 2.0 * std::sqrt(3.0), 1e-6);
        // A double survives the trip through float unchanged when it already holds a
        // single-precision value, which is what is checked here.
        EXPECT_EQ(m[0].m_dKpc, static_cast<double>(static_cast<float>(m[0].m_dKpc)));
        EXPECT_EQ(m[1].m_dKa, close.m_dKa) << "within 0.001: kept";
        EXPECT_EQ(m[2].m_dKa, user.m_dKa) << "user specified: kept";
        EXPECT_TRUE(d.ModelData().m_setResults.empty()) << "results deleted";
        // Automation silences the message; the recomputing and the deletion of results happen in
        // both passes.
        EXPECT_EQ(answers.m_messages.filter("Computed values of Ka, Kp, Kac or Kpc differ").size(), automation ? 0 : 1);
    }

    SilentDocUIServices answers;
    CKervDoc d(&answers);
    d.ModelData().m_materials = {close, user};
    d.ModelData().m_setResults.resize(1);
    d.CheckEarthPressureCoefficients();
    EXPECT_EQ(d.ModelData().m_setResults.size(), 1u) << "nothing changed, results kept";
    EXPECT_TRUE(answers.m_messages.isEmpty());
}

// Opening a file whose stored coefficients differ from the computed ones
// says what happens: the model takes the computed values, the file keeps its
// own until the model is saved.
TEST(EarthPressureCoefficients, TheMessageSaysTheFileIsLeftAsItIs)
{
    QTemporaryDir dir;
    QByteArray json = ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json"));
    // The replacement below acts on each match, so the text must occur exactly once for the change
    // to reach one material and no more.
    ASSERT_EQ(json.count(R"("Phi": 30,)"), 1);
    // A friction angle of 30 degrees gives a Ka of about 0.33, so a stored 0.9 is sure to be seen
    // as different.
    json.replace(R"("Phi": 30,)", R"("Phi": 30, "Ka": 0.9,)");
    const QString path = dir.filePath(QStringLiteral("old Ka.json"));
    WriteBytes(path, json);
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const QStringList told = ui.m_messages.filter(QStringLiteral("Computed values of Ka, Kp, Kac or Kpc differ"));
    ASSERT_EQ(told.size(), 1) << qPrintable(ui.m_messages.join('|'));
    EXPECT_FALSE(told[0].contains(QLatin1String("saved to file"))) << qPrintable(told[0]);
    EXPECT_TRUE(told[0].contains(QLatin1String("the file keeps the old values until the model is saved")))
        << qPrintable(told[0]);
    EXPECT_NE(doc.ModelData().m_materials[0].m_dKa, 0.9);
    // The bytes on disk are compared in full, which bears out the message: opening changes the
    // model and leaves the file alone.
    EXPECT_EQ(ReadBytes(path), json);
}

// ---------------------------------------------------------------- old partial factors

struct OldRecord
{
    const char* code;
    bool inUse;
    bool directKp;
    Pelix::VekGlobal::FactorSetType type;
    bool includeUnfactored;
    QStringList deselected;
    const char* appended; // name of the set appended, or null
    bool message;
};

TEST(OldPartialFactors, EachRecordSelectsItsCodeAndSets)
{
    using namespace Pelix::VekGlobal;
    // Factors not in use give an unfactored analysis whatever the code says, and the direct Kp
    // flag goes before the code: BS8002 with it yields a Direct Kp set, without it a message. A
    // known code leaves its own set selected and deselects its companions. An unknown name is
    // appended as a user set of the Eurocode 7 type, with DA1-1 and DA1-2 deselected; names are
    // compared with case, so the lower-case variant counts as unknown.
    const OldRecord cases[] = {
        {"EC7 DA1 Combination 1 (2011)", false, true, FactorSetNone, true, {}, nullptr, false},
        {"BS8002 (1994)", true, true, FactorSetDirectKp, false, {}, "Direct Kp", false},
        {"EC7 DA1 Combination 1 (2011)", true, false, FactorSetEurocode7, false, {"DA1-2"}, nullptr, false},
        {"EC7 DA1 Combination 2 (2011)", true, false, FactorSetEurocode7, false, {"DA1-1"}, nullptr, false},
        {"CIRIA C580: Approach A (2003)", true, false, FactorSetCIRIAC580, false, {"Approach B (2003)", "Approach C (2003)"}, nullptr, false},
        {"CIRIA C580: Approach B (2003)", true, false, FactorSetCIRIAC580, false, {"Approach A (2003)", "Approach C (2003)"}, nullptr, false},
        {"CIRIA C580: Approach C (2003)", true, false, FactorSetCIRIAC580, false, {"Approach A (2003)", "Approach B (2003)"}, nullptr, false},
        {"Unfactored", true, false, FactorSetNone, true, {}, nullptr, false},
        {"BD 42/00: Approach A (2000)", true, false, FactorSetNone, true, {}, nullptr, true},
        {"BS8002 (1994)", true, false, FactorSetNone, true, {}, nullptr, true},
        {"Project factors 1998", true, false, FactorSetEurocode7, false, {"DA1-1", "DA1-2"}, "Project factors 1998", false},
        {"ec7 da1 combination 1 (2011)", true, false, FactorSetEurocode7, false, {"DA1-1", "DA1-2"}, "ec7 da1 combination 1 (2011)", false},
    };
    for (const OldRecord& c : cases) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        KervData& model = doc.ModelData();
        // Counted before the mapping, since the list already holds the built-in sets and an
        // appended one shows as one more.
        const size_t builtIn = model.m_factorSets.size();
        VekKervFactSafetyValues& old = model.m_factSafetyValues;
        old.m_sCode = QString::fromLatin1(c.code);
        old.m_bFactorsInUse = c.inUse;
        old.m_bDirectKpInUse = c.directKp;
        // No case expects this type, so a mapping that forgot to set the type would fail in each
        // of them.
        model.m_nodeGenParams.m_nFactorSetType = FactorSetAASHTO;
        doc.MapOldPartialFactors();
        EXPECT_EQ(model.m_nodeGenParams.GetFactorSetType(), c.type) << c.code;
        EXPECT_EQ(model.m_nodeGenParams.GetIncludeUnfactored(), c.includeUnfactored) << c.code;
        QStringList deselected;
        for (const VekPartialFactorSet& set : model.m_factorSets)
            if (!set.m_bUseInAnalysis)
                deselected << set.Name();
        // Sorting makes the comparison independent of the order of the model's list; the expected
        // names in the table must therefore be in alphabetical order.
        deselected.sort();
        EXPECT_EQ(deselected, c.deselected) << c.code;
        EXPECT_EQ(model.m_factorSets.size(), builtIn + (c.appended ? 1 : 0)) << c.code;
        if (c.appended) {
            EXPECT_EQ(model.m_factorSets.back().Name(), QString::fromLatin1(c.appended)) << c.code;
        }
        const QString message = QStringLiteral("The  partial factor set  \"%1\" is not supported in the current version. "
                                               "Unfactored analysis is set in the current version.")
                                    .arg(c.code);
        EXPECT_EQ(ui.m_messages, c.message ? QStringList{message} : QStringList{}) << c.code;
    }
}

TEST(OldPartialFactors, AppendedSetsCarryTheOldFactors)
{
    using namespace Pelix::VekGlobal;
    CKervDoc doc;
    VekKervFactSafetyValues& old = doc.ModelData().m_factSafetyValues;
    old.m_bFactorsInUse = true;
    old.m_bDirectKpInUse = true;
    old.m_dDirectKpLeft = 1.5;
    old.m_dDirectKpRight = 2.0;
    // A direct Kp set takes over the two Kp factors and no others, so this value must not turn up
    // in it: its factor on tan phi stays at 1.0.
    old.m_dTanPhi = 1.25;
    doc.MapOldPartialFactors();
    const VekPartialFactorSet& kp = doc.ModelData().m_factorSets.back();
    EXPECT_EQ(kp.m_nType, FactorSetDirectKp);
    EXPECT_TRUE(kp.m_bUserDefined);
    EXPECT_TRUE(kp.m_bUseInAnalysis);
    EXPECT_EQ(kp.m_nKApplication, 2);
    EXPECT_EQ(kp.GetFactor(FactorDirectKpLeft, false), 1.5);
    EXPECT_EQ(kp.GetFactor(FactorDirectKpRight, false), 2.0);
    EXPECT_EQ(kp.GetFactor(FactorTanPhi, false), 1.0) << "null factors";

    CKervDoc other;
    VekKervFactSafetyValues& code = other.ModelData().m_factSafetyValues;
    code.m_sCode = QStringLiteral("Site code");
    code.m_bFactorsInUse = true;
    code.m_dTanPhi = 1.25;
    code.m_dCohesion = 1.3;
    code.m_dCu = 1.4;
    code.m_dYoungsModulus = 1.5;
    // The direct Kp flag is off for this record, so the value must be ignored and the appended set
    // must show 1.0 for it.
    code.m_dDirectKpLeft = 9.0;
    code.m_dEffects = 1.35;
    code.m_bEffectsFactorApplied = true;
    other.MapOldPartialFactors();
    const VekPartialFactorSet& set = other.ModelData().m_factorSets.back();
    EXPECT_EQ(set.m_nType, FactorSetEurocode7);
    EXPECT_TRUE(set.m_bUserDefined);
    EXPECT_EQ(set.m_nSoilApplication, 2);
    EXPECT_EQ(set.GetFactor(FactorTanPhi, false), 1.25);
    EXPECT_EQ(set.GetFactor(FactorCohesion, false), 1.3);
    EXPECT_EQ(set.GetFactor(FactorUndrainedShear, false), 1.4);
    EXPECT_EQ(set.GetFactor(FactorYoungsModulus, false), 1.5);
    EXPECT_EQ(set.GetFactor(FactorDirectKpLeft, false), 1.0);
    EXPECT_TRUE(set.m_bEffectsFactorAvailable);
    EXPECT_TRUE(set.m_bEffectsFactorUsed);
    EXPECT_EQ(set.AppliedEffectsFactor(), 1.35);
}

TEST(OldPartialFactors, MissingSetsAndAutomation)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    // With no sets in the model there is none to deselect. The mapping must still choose the
    // Eurocode 7 type, and it appends no set, because the code is a known one.
    doc.ModelData().m_factorSets.clear();
    EXPECT_FALSE(doc.DeselectFactorSet(QStringLiteral("DA1-1")));
    doc.ModelData().m_factSafetyValues.m_sCode = QStringLiteral("EC7 DA1 Combination 2 (2011)");
    doc.ModelData().m_factSafetyValues.m_bFactorsInUse = true;
    doc.MapOldPartialFactors();
    EXPECT_TRUE(doc.ModelData().m_factorSets.empty());
    EXPECT_EQ(doc.ModelData().m_nodeGenParams.GetFactorSetType(), Pelix::VekGlobal::FactorSetEurocode7);

    // This document shares ui with the one above, so the empty message list covers both: a known
    // code has no message to give, and automation suppresses the one for an unsupported code.
    CKervDoc automated(&ui);
    automated.SetAutomationMode(true);
    automated.ModelData().m_factSafetyValues.m_sCode = QStringLiteral("BS8002 (1994)");
    automated.ModelData().m_factSafetyValues.m_bFactorsInUse = true;
    automated.MapOldPartialFactors();
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_EQ(automated.DeselectFactorSet(QStringLiteral("SLS")), true);
    EXPECT_FALSE(automated.DeselectFactorSet(QStringLiteral("sls"))) << "names match exactly";
}

TEST_F(Upgrade, OldPartialFactorsModuleIsMappedWhenRead)
{
    VekKervFactSafetyValues values;
    values.m_sCode = QStringLiteral("CIRIA C580: Approach B (2003)");
    values.m_bFactorsInUse = true;
    // Here the mapping runs as part of opening a file that holds the old module, without a direct
    // call as in the tests above.
    ASSERT_TRUE(Open("16.0", {{KervModuleKey::PartialFactors, 1, {EntityRecord(values, 1)}},
                              OneStageModule()}));
    EXPECT_EQ(Model().m_nodeGenParams.GetFactorSetType(), Pelix::VekGlobal::FactorSetCIRIAC580);
    // Approaches A and C are deselected by name; sets of other codes stay selected, because the
    // chosen type already leaves them out of consideration here.
    for (const VekPartialFactorSet& set : Model().m_factorSets)
        EXPECT_EQ(set.m_bUseInAnalysis, set.Name() != "Approach A (2003)" && set.Name() != "Approach C (2003)")
            << qPrintable(set.Name());
}

} // namespace
