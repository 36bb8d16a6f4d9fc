// Files of older programs: every conversion, from files written with the
// old record versions.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"

using namespace DataFileTest;
using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;
using Pelix::FileIO::FileType;

namespace {

// Each stage becomes one record in the layout of the given record version, so a test can put
// today's model into a module of an older version.
std::vector<Record> Stages(const KervData& model, int version) { return EntityRecords(model.m_stages, version); }

// The value is captured by copy because the record is a callback that writes later, when this
// function has already returned.
Record IntRecord(int value)
{
    return [value](CDataFile& f) { f.WriteInt("Value", value); };
}

// Googletest builds a new fixture for each test, so every test starts from its own full model. The
// tests still change copies of it, which leaves full as the reference for what was written.
class OldFiles : public OpenedFileTest
{
protected:
    KervData full = FullModel();
};

// Binary and JSON files are read by the same version rules.
const FileType kForms[] = {FileType::Binary, FileType::Json};

const char* FormName(FileType type) { return type == FileType::Json ? "JSON" : "binary"; }

// The modules with the model's materials before them and node-generation
// values (nodes by hand) after them: what a JSON model needs besides its stages.
std::vector<Module> AsModel(const KervData& model, std::vector<Module> modules)
{
    // The list is taken by value, so the insertions below leave the caller's modules alone. The
    // modules under test keep their order between the materials at the front and the node
    // generation at the end.
    VekKervNodeGenParam byHand;
    byHand.m_nNodeGeneration = 0;
    modules.insert(modules.begin(), {KervModuleKey::Materials, VekKervMaterial::c_iVers,
                                     EntityRecords(model.m_materials, VekKervMaterial::c_iVers)});
    modules.push_back({KervModuleKey::NodeGeneration, VekKervNodeGenParam::c_iVers,
                       {EntityRecord(byHand, VekKervNodeGenParam::c_iVers)}});
    return modules;
}

// Each form goes through four situations: version 1 stages with a matching Nodes module, without
// one, version 2 stages beside a Nodes module, and version 1 stages whose node count differs from
// the module's.
TEST_F(OldFiles, StagesOfVersionOneTakeTheirNodeLevelsFromTheNodesModule)
{
    KervData model = full;
    // One stage of three nodes matches the three level records written below. The copies with five
    // and two nodes differ from it in their node count alone, and serve the cases where the
    // lengths disagree.
    model.m_stages.resize(1);
    model.m_stages[0].m_vNodes.resize(3);
    KervData fiveNodes = model;
    fiveNodes.m_stages[0].m_vNodes.resize(5);
    KervData twoNodes = model;
    twoNodes.m_stages[0].m_vNodes.resize(2);
    // Makes one record of the Nodes module. The level is the third of three values, and the two
    // before it are zero because the test checks nothing but the level.
    const auto node = [](float level) {
        return [level](CDataFile& f) {
            // The two forms need different shapes: JSON holds the three values as one named array
            // of doubles, while binary holds three bare floats in a row with no count before them.
            if (f.IsJson()) {
                f.WriteArrayStart("Values", 3);
                for (const double v : {0.0, 0.0, double(level)})
                    f.WriteDouble(nullptr, v);
                f.WriteArrayEnd();
                return;
            }
            f.WriteFloat(nullptr, 0.0f);
            f.WriteFloat(nullptr, 0.0f);
            f.WriteFloat(nullptr, level);
        };
    };
    for (const FileType form : kForms) {
        SCOPED_TRACE(FormName(form));
        ASSERT_TRUE(Open("17.0.0",
                         AsModel(full, {{KervModuleKey::Nodes, 1, {node(10), node(8), node(5)}},
                                        {KervModuleKey::Stages, 1, Stages(model, 1)}}),
                         form))
            << ui.m_messages.join('|').toStdString();
        // The reference points into the model of this open, so it is read just up to the next
        // Open, which loads another file into the same document.
        const auto& nodes = Model().m_stages.at(0).m_vNodes;
        ASSERT_EQ(nodes.size(), 3u);
        // Exact comparison works although binary levels pass through float, because 10, 8 and 5
        // have exact float values. A level such as 0.1 would come back slightly changed.
        EXPECT_EQ(nodes[0].m_dLevel, 10.0);
        EXPECT_EQ(nodes[1].m_dLevel, 8.0);
        EXPECT_EQ(nodes[2].m_dLevel, 5.0);
        EXPECT_EQ(Model().m_stages.at(0).m_dHBack, 0.0) << "added in version 3";
        // Without the Nodes module a stage of version 1 has no node levels: its nodes are dropped.
        ASSERT_TRUE(Open("17.0.0", AsModel(full, {{KervModuleKey::Stages, 1, Stages(model, 1)}}), form));
        EXPECT_TRUE(Model().m_stages.at(0).m_vNodes.empty());
        // From version 2 a stage holds its own.
        ASSERT_TRUE(Open("17.0.0",
                         AsModel(full, {{KervModuleKey::Nodes, 1, {node(10), node(8), node(5)}},
                                        {KervModuleKey::Stages, 2, Stages(fiveNodes, 2)}}),
                         form));
        // Five nodes beside three level records would be refused in version 1. Opening with all
        // five shows that the Nodes module has no say over stages of version 2.
        EXPECT_EQ(Model().m_stages.at(0).m_vNodes.size(), 5u);
        // A Nodes module of another length than a stage's nodes is malformed: the file is refused, naming both.
        const struct
        {
            const KervData* stages;
            std::vector<std::function<void(CDataFile&)>> levels;
            // The end of the expected message, colon included. It also pins the wording for one
            // level against several: "1 node level:" but "3 node levels:".
            const char* held;
        } mismatches[] = {{&fiveNodes, {node(10), node(8), node(5)}, "3 node levels:"},
                          {&twoNodes, {node(10), node(8), node(5)}, "3 node levels:"},
                          {&model, {node(10)}, "1 node level:"}};
        for (const auto& m : mismatches) {
            // The number of nodes the message must name: 5, 2 and 3 for the three rows. The first
            // row thus expects "stage 0 has 5 nodes, but the old "Nodes" module holds 3 node
            // levels:".
            const std::size_t count = m.stages->m_stages[0].m_vNodes.size();
            SCOPED_TRACE(m.held);
            // Messages of earlier opens would otherwise stay in the list, and the search below
            // could match one of those instead of this refusal.
            ui.m_messages.clear();
            EXPECT_FALSE(Open("17.0.0",
                              AsModel(full, {{KervModuleKey::Nodes, 1, m.levels},
                                             {KervModuleKey::Stages, 1, Stages(*m.stages, 1)}}),
                              form));
            // The message counts records from one but stages from zero, so record 1 and stage 0
            // are the same stage.
            EXPECT_TRUE(ui.m_messages.join('|').contains(
                QStringLiteral("module \"Stages\", record 1: stage 0 has %1 nodes, but the old \"Nodes\" module holds %2")
                    .arg(count)
                    .arg(QLatin1String(m.held))))
                << ui.m_messages.join('|').toStdString();
        }
    }
}

// Surcharges of Loads records before version 2 take their factors from the
// old PartialFactors record, by side and kind, in either form. The factors act
// as they did in the old program, where the record's factors were in use:
// the surcharge is factored by its own factor (LoadFactoring 2) unless the
// record's code is analysed unfactored today.
TEST_F(OldFiles, LoadsOfVersionOneTakeTheirFactorsFromThePartialFactorsRecord)
{
    struct Case
    {
        const char* code;
        bool inUse;
        // Whether the old factor is expected to act on the load: true stands for load factoring 2,
        // false for 1.
        bool act;
    };
    // The first two rows differ in inUse alone, so they isolate that switch. The third shows that
    // a code name of the user's own does not stop the factors, while the last two stay unfactored
    // although the factors are in use.
    const Case cases[] = {
        {"EC7 DA1 Combination 1 (2011)", true, true},
        {"EC7 DA1 Combination 1 (2011)", false, false}, // factors not in use: unfactored
        {"A code of its own", true, true},
        {"BS8002 (1994)", true, false}, // unsupported: analysed unfactored
        {"Unfactored", true, false},
    };
    // Both surcharges start with load factoring 3, a value that neither outcome of the version 1
    // conversion gives. If 3 is still there after opening, the record was left as written.
    VekSurcharge uniformLeft = full.m_surcharges[0];
    uniformLeft.m_nLoadSide = 0;
    uniformLeft.m_dOffsetLoad = -1.0; // a negative offset: uniform
    uniformLeft.m_nLoadFactoring = 3;
    VekSurcharge stripRight = full.m_surcharges[1];
    stripRight.m_nLoadSide = 1;
    stripRight.m_dOffsetLoad = 2.0;
    stripRight.m_nLoadFactoring = 3;
    // Five codes, two forms and two record versions make twenty files. The trace names the
    // combination, as the assertions alone would not tell which one failed.
    for (const Case& c : cases)
        for (const FileType form : kForms)
            for (const int version : {1, 2}) {
                SCOPED_TRACE(std::string(c.code) + (c.inUse ? ", in use, " : ", not in use, ") + FormName(form) +
                             ", Loads version " + std::to_string(version));
                VekKervFactSafetyValues values;
                values.m_sCode = QString::fromLatin1(c.code);
                values.m_bFactorsInUse = c.inUse;
                // The two factors differ from each other and the remaining ones keep their
                // defaults, so a factor taken from the wrong side or the wrong kind of load shows
                // up as a wrong number.
                values.m_dSurchargeLeftUniform = 3.5;
                values.m_dSurchargeRightStrip = 4.5;
                ASSERT_TRUE(Open("18.0.0",
                                 AsModel(full, {{KervModuleKey::PartialFactors, 1, {EntityRecord(values, 1)}},
                                                {KervModuleKey::Loads, version,
                                                 {EntityRecord(uniformLeft, version), EntityRecord(stripRight, version)}},
                                                {KervModuleKey::Stages, 3, Stages(full, 3)}}),
                                 form));
                ASSERT_EQ(Model().m_surcharges.size(), 2u);
                const VekSurcharge& left = Model().m_surcharges[0];
                const VekSurcharge& right = Model().m_surcharges[1];
                // Version 2 records carry their own factor, so the PartialFactors record in the
                // same file must not override it. The checks further down hold for version 1 and
                // are passed over.
                if (version == 2) {
                    EXPECT_EQ(left.m_dLoadFactor, uniformLeft.m_dLoadFactor) << "a record of its own factor keeps it";
                    EXPECT_EQ(left.m_nLoadFactoring, 3);
                    continue;
                }
                // The factor is taken over even where it does not act. What switches it off is the
                // load factoring, so these two values are the same for every row.
                EXPECT_EQ(left.m_dLoadFactor, 3.5);
                EXPECT_EQ(right.m_dLoadFactor, 4.5);
                EXPECT_EQ(left.m_nLoadFactoring, c.act ? 2 : 1);
                EXPECT_EQ(right.m_nLoadFactoring, c.act ? 2 : 1);
                // Each analysed set loads the ground with the factored surcharge.
                int analysed = 0;
                // The loads are checked per factor set because the analysis asks for them that
                // way. A set that is not run is passed over. With the factors acting, the left
                // load is 3.5 times its intensity and the right one 4.5 times; otherwise both stay
                // at 1.0 times.
                for (const VekPartialFactorSet& set : Model().m_factorSets) {
                    if (!Model().RunsFactorSet(set))
                        continue;
                    ++analysed;
                    EXPECT_EQ(Model().GetFactoredLoad(0, &set), left.m_dVertLoadIntensity * (c.act ? 3.5 : 1.0));
                    EXPECT_EQ(Model().GetFactoredLoad(1, &set), right.m_dVertLoadIntensity * (c.act ? 4.5 : 1.0));
                }
                // Without this the loop above would pass without checking a single load if no
                // factor set were run.
                EXPECT_GT(analysed, 0);
            }
}

TEST_F(OldFiles, FirstStageRecordReplacesTheInitialStage)
{
    KervData model = full;
    model.m_stages[0].SetName(QStringLiteral("Existing ground"));
    ASSERT_TRUE(Open("20.0.1.0", {{KervModuleKey::Stages, 3, Stages(model, 3)}}));
    // The file holds two stages. A third here would mean that the document's initial stage was
    // kept beside them.
    ASSERT_EQ(Model().m_stages.size(), 2u);
    EXPECT_EQ(Model().m_stages[0].Name(), QStringLiteral("Existing ground"));
}

TEST_F(OldFiles, PlotFlagsAndOldResultsGiveThePlotList)
{
    struct Case
    {
        const char* version;
        std::vector<int> flags;
        std::vector<int> plot;
    };
    const Case cases[] = {
        {"19.0.0.9", {1, 0, 0, 1}, {0, 3}},
        {"19.0.0.10", {0, 1}, {0, 1}},
        {"19.0.0.8", {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Record> flags;
        for (int f : c.flags)
            flags.push_back(IntRecord(f));
        // A new document for each row keeps the plot list of one file from showing up in the next.
        // The path is shared, and each row overwrites the file.
        CKervDoc d(&ui);
        const QString path = dir.filePath("plot.kvd");
        // The plot list belongs to a result set, so the file also carries one stage result, from
        // which the single set checked below is made.
        WriteBytes(path, WriteFile(FileType::Binary, c.version,
                                   {{KervModuleKey::Stages, 3, Stages(full, 3)},
                                    {KervModuleKey::PlotList, 1, flags},
                                    {KervModuleKey::Results, 3, {EntityRecord(full.m_setResults[0].m_vResults[0], 3)}}}));
        ASSERT_TRUE(d.OnOpenDocument(path)) << c.version;
        ASSERT_EQ(d.ModelData().m_setResults.size(), 1u);
        EXPECT_EQ(d.ModelData().m_setResults[0].m_vPlotList, c.plot) << c.version;
    }
}

TEST_F(OldFiles, ResultsBeforeVersionThreeAreSkippedAndTheFileStillOpens)
{
    doc.m_bOldResults = true;
    // The record is a lone integer and not a stage result, since the module is meant to be passed
    // over because of its version. The stages after it must still be read.
    ASSERT_TRUE(Open("20.0.1.0", {{KervModuleKey::Results, 2, {IntRecord(1)}}, {KervModuleKey::Stages, 3, Stages(full, 3)}}));
    EXPECT_EQ(doc.SkippedModules(), QStringList{QStringLiteral("Results")});
    EXPECT_TRUE(Model().m_setResults.empty());
    EXPECT_EQ(Model().m_stages.size(), 2u);
}

TEST_F(OldFiles, ResultsFromVersionThreeClearTheOldResultsFlag)
{
    // Set beforehand, so that finding it false afterwards shows that opening the file cleared it.
    doc.m_bOldResults = true;
    ASSERT_TRUE(Open("20.0.1.0", {{KervModuleKey::Results, 3, {EntityRecord(full.m_setResults[0].m_vResults[1], 3)}},
                                  {KervModuleKey::Stages, 3, Stages(full, 3)}}));
    EXPECT_FALSE(doc.m_bOldResults);
    // Comparing the written bytes covers every field the record writes, without naming them one by
    // one.
    EXPECT_EQ(RecordBytes(Model().m_setResults.at(0).m_vResults.at(0)), RecordBytes(full.m_setResults[0].m_vResults[1]));
}

// This file has no PartialFactors module to draw on, so the surcharge gets factor 1.0 and load
// factoring 1, and the user is told about it.
TEST_F(OldFiles, LoadsOfVersionOneKeepDefaultFactorsAndGiveTheLongWarning)
{
    VekSurcharge s = full.m_surcharges[1];
    ASSERT_TRUE(Open("18.0.0", {{KervModuleKey::Loads, 1, {EntityRecord(s, 1)}},
                                {KervModuleKey::Materials, 6, EntityRecords(full.m_materials, 6)},
                                {KervModuleKey::Stages, 3, Stages(full, 3)}}));
    ASSERT_EQ(Model().m_surcharges.size(), 1u);
    EXPECT_EQ(Model().m_surcharges[0].m_dOffsetLoad, 2.0);
    EXPECT_EQ(Model().m_surcharges[0].m_dLoadFactor, 1.0);
    EXPECT_EQ(Model().m_surcharges[0].m_nLoadFactoring, 1);
    // Then the drainage note of the upgrade, for a file before 18.0.3.
    ASSERT_EQ(ui.m_messages.size(), 2);
    EXPECT_TRUE(ui.m_messages[0].contains("partial factor format has changed"));
    EXPECT_TRUE(ui.m_messages[1].startsWith("New Material values for Drained/Undrained"));
}

TEST_F(OldFiles, OldMaterialsAndStrutsLackTheirLaterFields)
{
    // The fields these versions do hold come back with their values, 35.0 and 12.5. The ones they
    // lack come back as 0 and false.
    ASSERT_TRUE(Open("20.0.1.0", {{KervModuleKey::Materials, 4, {EntityRecord(full.m_materials[1], 4)}},
                                  {KervModuleKey::Struts, 1, {EntityRecord(full.m_struts[0], 1)}},
                                  {KervModuleKey::Stages, 3, Stages(full, 3)}}));
    EXPECT_EQ(Model().m_materials.at(0).m_dPhi, 35.0);
    EXPECT_EQ(Model().m_materials.at(0).m_cIBExcludeStiffness, 0);
    EXPECT_EQ(Model().m_struts.at(0).m_dAngle, 12.5);
    EXPECT_FALSE(Model().m_struts.at(0).m_bIBAGenerated);
}

TEST_F(OldFiles, OldPartialFactorsAreReadIntoTheSafetyValues)
{
    VekKervFactSafetyValues values;
    values.m_sCode = QStringLiteral("EC7 DA1 Combination 2 (2011)");
    values.m_dTanPhi = 1.25;
    values.m_bFactorsInUse = true;
    ASSERT_TRUE(Open("16.0", {{KervModuleKey::PartialFactors, 1, {EntityRecord(values, 1)}},
                              OneStageModule()}));
    EXPECT_EQ(Model().m_factSafetyValues.m_sCode, values.m_sCode);
    EXPECT_EQ(Model().m_factSafetyValues.m_dTanPhi, 1.25);
}

TEST_F(OldFiles, MefpRecordsGoToTheirStagesAndOnesBeyondTheLastStageAreRejected)
{
    // Makes one record holding an array of the given length. The elements get 1000, 2000 and so
    // on, so a value also tells its place in the array.
    const auto mefp = [](int count) {
        return [count](CDataFile& f) {
            f.WriteArrayStart("Mefp", count);
            for (int i = 0; i < count; ++i) {
                VekKervMefp m;
                m.m_dALeft = 1000.0 * (i + 1);
                f.WriteElementStart();
                m.Write(f, 1);
                f.WriteElementEnd();
            }
            f.WriteArrayEnd();
        };
    };
    KervData model = full;
    // The stage records could bring entries of their own. With these cleared, whatever a stage
    // holds after opening came from the Mefp module.
    for (auto& stage : model.m_stages)
        stage.m_vMefp.clear();
    // A record's position picks its stage: two entries go to the first stage, none to the second,
    // and the third record has no stage to go to. That record is reported, counted from one as
    // stage 3, and the file still opens.
    ASSERT_TRUE(Open("17.0", {{KervModuleKey::Stages, 3, Stages(model, 3)}, {KervModuleKey::Mefp, 1, {mefp(2), mefp(0), mefp(1)}}}));
    ASSERT_EQ(Model().m_stages.at(0).m_vMefp.size(), 2u);
    EXPECT_EQ(Model().m_stages.at(0).m_vMefp[1].m_dALeft, 2000.0);
    EXPECT_TRUE(Model().m_stages.at(1).m_vMefp.empty());
    EXPECT_EQ(ui.m_messages.filter("refers to stage 3").size(), 1) << qPrintable(ui.m_messages.join('|'));
}

TEST_F(OldFiles, StabilityResultsOfVersionOne)
{
    VekKervStabilityResult stab = full.m_setResults[0].m_vStabResults[0];
    KervData fixedEarth = full;
    KervData strutted = full;
    // This flag is all that separates the two models. Without fixed earth the version 1 results
    // cannot be used; with it, the same records are read in the second half of the test.
    strutted.m_stages[1].m_StabilityParams.m_bFixedEarth = false;
    // Stage 1 has an active strut: its forces were never saved.
    ASSERT_TRUE(Open(kRunning, {{KervModuleKey::Stages, 3, Stages(strutted, 3)},
                              {KervModuleKey::StabilityResults, 1, {EntityRecord(stab, 1), EntityRecord(stab, 1), EntityRecord(stab, 1)}}}));
    // The results are dropped as a whole, not just those of the strutted stage, and the user gets
    // one message instead of one per record.
    EXPECT_TRUE(Model().m_setResults.at(0).m_vStabResults.empty());
    EXPECT_EQ(ui.m_messages.filter("strut forces were not saved").size(), 1);

    // A separate document, so that nothing from the first file can account for the results found
    // here.
    CKervDoc other(&ui);
    const QString path = dir.filePath("stab.kvd");
    WriteBytes(path, WriteFile(FileType::Binary, kRunning, {{KervModuleKey::Stages, 3, Stages(fixedEarth, 3)},
                                                          {KervModuleKey::StabilityResults, 1, {EntityRecord(stab, 1), EntityRecord(stab, 1)}}}));
    ASSERT_TRUE(other.OnOpenDocument(path));
    const auto& read = other.ModelData().m_setResults.at(0).m_vStabResults;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_nResultCode, 2);
    EXPECT_EQ(read[0].m_dStrutForce, 0.0) << "not in version 1 records";
}

TEST_F(OldFiles, IntegralBridgeCurvesAndResultsOfOlderFiles)
{
    VekCurve r;
    r.SetName(QStringLiteral("RF,G"));
    r.m_vPoints = {VekCurve::Point(0.0, 1.0)};
    VekKervIntegralBridgeResults ib = full.m_setResults[0].m_IBResults;
    KervData withResults = full;
    // The curve module appears twice, first empty and then with one curve, so the reader must
    // accept both an empty module and a repeated one. The two stiffness curves are identical, and
    // both are expected to be kept.
    ASSERT_TRUE(Open(kRunning, {{KervModuleKey::Stages, 3, Stages(full, 3)},
                              {KervModuleKey::KervResults, 2, {EntityRecord(full.m_setResults[0], 2), EntityRecord(full.m_setResults[0], 2)}},
                              {KervModuleKey::KDHCurves, 1, {}},
                              {KervModuleKey::KDHCurves, 1, {EntityRecord(full.m_integralBridgeData.m_vKpCurves[0], 1)}},
                              {KervModuleKey::RDHCurves, 1, {EntityRecord(r, 1), EntityRecord(r, 1)}},
                              {KervModuleKey::IBResults, 1, {EntityRecord(ib, 1)}}}));
    // A new model may already hold curves. Counting from its sizes tests what the file added, one
    // and two, and does not depend on how many are built in.
    const KervData fresh;
    EXPECT_EQ(Model().m_integralBridgeData.m_vKpCurves.size(), fresh.m_integralBridgeData.m_vKpCurves.size() + 1);
    EXPECT_EQ(Model().m_integralBridgeData.m_vStiffnessCurves.size(), fresh.m_integralBridgeData.m_vStiffnessCurves.size() + 2);
    ASSERT_EQ(Model().m_setResults.size(), 2u);
    // The file has one record of integral bridge results but two result sets, and each set must
    // end up with it.
    for (const auto& set : Model().m_setResults)
        EXPECT_EQ(set.m_IBResults.m_OriginalIBStage.Name(), full.m_stages[1].Name());
}

TEST_F(OldFiles, FilesOfAnotherVersionLoseTheirResultsAndTakeThisProgramsTitles)
{
    struct Case
    {
        const char* version;
        IKervDocUIServices::Answer answer;
        bool opens;
        bool resultsKept;
    };
    // A file from a later version opens after Yes and is refused after No. An earlier version
    // opens but loses its results, and the running version alone keeps them.
    const Case cases[] = {
        {"99.0", IKervDocUIServices::Answer::No, false, false},
        {"99.0", IKervDocUIServices::Answer::Yes, true, false},
        {"19.4", IKervDocUIServices::Answer::Ok, true, false},
        {Pelix::Data::CProgTitles::c_szProgramVersion, IKervDocUIServices::Answer::Ok, true, true},
    };
    for (const Case& c : cases) {
        SilentDocUIServices answers;
        answers.m_queuedAnswers = {c.answer};
        CKervDoc d(&answers);
        const QString path = dir.filePath("version.kvd");
        WriteBytes(path, WriteFile(FileType::Binary, c.version,
                                   {{KervModuleKey::Stages, 3, Stages(full, 3)},
                                    {KervModuleKey::KervResults, 2, {EntityRecord(full.m_setResults[0], 2)}}}));
        EXPECT_EQ(d.OnOpenDocument(path), c.opens) << c.version;
        if (!c.opens)
            continue;
        // The result set itself survives in each file that opens, which is why at(0) is valid
        // here. It is its stage results that are emptied.
        EXPECT_EQ(d.ModelData().m_setResults.at(0).m_vResults.empty(), !c.resultsKept) << c.version;
        // Dropping the results changes the document from what is on disk, so it counts as
        // modified. With the results kept, it does not.
        EXPECT_EQ(d.IsModified(), !c.resultsKept) << c.version;
        EXPECT_EQ(d.ModelData().ProgTitles().m_sProgramVersion, QString(Pelix::Data::CProgTitles::c_szProgramVersion));
    }
}

} // namespace

// Result sets of record version 3 kept no factored stability ground: the
// file opens with their results and an empty ground.
TEST_F(OldFiles, ResultSetsOfVersionThreeHaveNoStabilityGround)
{
    VekKervSetResult set = full.m_setResults[0];
    // The set is given ground with a layer before writing, so an empty ground after opening comes
    // from the version 3 record and not from a set that had none.
    set.m_vStabCalcData.resize(2);
    set.m_vStabCalcData[1].m_vBackLayers = {VekLayer(0.0, 1)};
    ASSERT_TRUE(Open(kRunning, {{KervModuleKey::Stages, 3, Stages(full, 3)}, {KervModuleKey::KervResults, 3, {EntityRecord(set, 3)}}}));
    ASSERT_EQ(Model().m_setResults.size(), 1u);
    EXPECT_EQ(Model().m_setResults[0].m_vStabResults.size(), set.m_vStabResults.size());
    EXPECT_TRUE(Model().m_setResults[0].m_vStabCalcData.empty());
}
