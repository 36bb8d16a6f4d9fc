// The document's node generation: the toe checks, nodes of one toe level
// into every stage, and the "_Toe<n>" data files of a toe range, each of
// which opens, generates its own nodes again and analyses.
#include "DataFileTestSupport.h"
#include "app/KervDataHelpers.h"
#include "app/KervDoc.h"
#include "calc/CKervAnalysis.h"
#include "calc/WallModel.h"

#include "KervTestPaths.h"
#include "tests/common/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace Pelix::Data;
using UI = IKervDocUIServices;

namespace {

// Tests compare this text with the whole message, so its line breaks and double spaces count. It
// is asked once per toe range, before any copy is written, and Cancel ends the generation there.
const QString kToeFilesQuestion = QStringLiteral(
    "The program will generate a set of\ndata files with different wall toe levels.  Open each of them\n"
    "and Analyse it.\n\nThe files will have _Toe1, _Toe2 etc. appended to this filename.");

// A propped wall in sand with generated nodes: ground at 0, a prop at -1
// and excavation to -3 on the right in stage 1, the user's toe at -8, the
// rigid boundary at -15; graded by ratio 2 alone (a maximum element length
// longer than the wall).
KervData ProppedWall()
{
    // The helper supplies only the material list and a stage to start from; everything that bears
    // on the mesh is set below, so the expected levels can be read off this function.
    wallmodel::WallModel materials(0.0, 1.0, 1);
    materials.AddMaterial(wallmodel::StiffSand());
    KervData model;
    model.m_materials = materials.model.m_materials;
    VekKervNodeGenParam& params = model.m_nodeGenParams;
    params.m_nNodeGeneration = 1;
    // With the override on, the user's toe at -8 is the one in force. The toe checks switch it off
    // to reach the calculated toe instead.
    params.m_bOverrideToeLevel = 1;
    params.m_dUserToeLevel = -8.0;
    // The mesh runs on below the wall to this level, so the last node is expected at -15 while the
    // wall's stiffness ends at the toe.
    params.m_dRigidBoundaryLevel = -15.0;
    params.m_dElementRatio = 2.0;
    params.m_nMaxNodes = 100;
    params.m_dMaxElementLength = 1000.0;   // the grading alone
    VekKervStage stage = materials.Stage(0);
    // No nodes at the start: any node a test finds has come from a generation, and a refused one
    // can be checked by the list still being empty.
    stage.m_vNodes.clear();
    stage.m_Converge = VekKervConverge();
    stage.m_Analysis.m_nAnalysisMethod = 1; // Mindlin
    stage.m_Analysis.m_dBoundaryDistLeft = stage.m_Analysis.m_dBoundaryDistRight = 20.0;
    stage.m_vLeftLayers = stage.m_vRightLayers = {VekLayer(0.0, 1)};
    stage.m_vWallEIProfile = {{5e7, 0.0}};
    stage.SetName(QStringLiteral("Initial condition"));
    // Both stages are copies of the one built above, so whatever they share must be set before
    // this line and whatever differs after it.
    model.m_stages = {stage, stage};
    // Material number 0 from level 0 down to -3 stands for the dug-out soil; material 1 carries on
    // below it.
    model.m_stages[1].m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-3.0, 1)};
    model.m_stages[1].SetName(QStringLiteral("Excavate"));
    VekKervStrut prop;
    // The stage number counts from zero, so the prop goes in with the excavation and not in the
    // initial condition.
    prop.m_nStageIn = 1;
    prop.m_dLevelStrut = -1.0;
    prop.m_dStiffness = 1e8;
    model.m_struts = {prop};
    return model;
}

// The levels of stage 0's nodes, top first.
std::vector<double> NodeLevels(const KervData& model)
{
    // Only the first stage is read. A test that cares about the other stages has to compare them
    // itself.
    std::vector<double> levels;
    for (const VekKervNode& node : model.m_stages[0].m_vNodes)
        levels.push_back(node.GetLevel());
    return levels;
}

bool HasNodeAt(const KervData& model, double level)
{
    // The list is held in a variable because NodeLevels returns a new vector at each call: begin()
    // and end() of two separate calls would belong to different vectors. The tolerance in the
    // search is for node levels kept in single precision, where a level such as -8.6 is not exact.
    const std::vector<double> levels = NodeLevels(model);
    return std::any_of(levels.begin(), levels.end(), [level](double l) { return std::abs(l - level) < 1e-5; });
}

// Each test gets its own folder, silent user interface and document, with the propped wall loaded
// but not yet meshed. Tests edit the model in place, call GenerateNodes, then look at the nodes,
// the messages in ui, the view updates in hints and the files in dir.
class NodeGenerationDoc : public ::testing::Test
{
protected:
    NodeGenerationDoc()
    {
        model() = ProppedWall();
        // Each view update leaves its hint in the list, so a test can tell one notification from
        // several and from none.
        QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                         [this](QObject*, long hint, QObject*) { hints << hint; });
    }

    KervData& model() { return doc.ModelData(); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Saves the document as wall.kvd and asks for toe levels from the
    // user's toe to `from` in `intervals` steps.
    void VaryToe(double from, int intervals)
    {
        // Saving comes first because the copies take their folder and base name from the
        // document's path. It also leaves wall.kvd itself without the toe range, which is set only
        // afterwards. A failed ASSERT here leaves this helper only; the calling test carries on.
        ASSERT_TRUE(doc.OnSaveDocument(Path("wall.kvd")));
        VekKervNodeGenParam& params = model().m_nodeGenParams;
        params.m_nVaryingToeLevel = 1;
        params.m_dToeRangeLevel = from;
        // Both ends of the range get a file, so n steps give n + 1 files: 2 steps give 3, and 0
        // steps give the user's toe alone.
        params.m_nToeIntervals = intervals;
    }

    QTemporaryDir dir;
    SilentDocUIServices ui;
    // The document is given a pointer to ui, so ui has to be declared before it: members are built
    // in this order and destroyed in reverse, which keeps ui alive as long as the document.
    CKervDoc doc{&ui};
    QList<long> hints;
};

} // namespace

// Each case edits a fresh propped wall and expects either nodes or exactly one message, with no
// nodes and no view update left behind by a refusal.
TEST_F(NodeGenerationDoc, ToeChecksRefuseBeforeAnythingChanges)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> edit;
        QString message; // empty: nodes are generated
    };
    // Puts the calculated toe in force and makes it count as calculated. The stability result sits
    // in the second of two result sets, so looking at the first set alone would not find it.
    const auto stabilityChecked = [](KervData& m, double toe) {
        m.m_nodeGenParams.m_bOverrideToeLevel = 0;
        m.m_nodeGenParams.m_dCalculatedToeLevel = toe;
        m.m_setResults.resize(2);
        m.m_setResults[1].m_vStabResults.resize(1);
    };
    // The cases pin the limits and the order of the checks. A rigid boundary at -7.9 is above the
    // toe at -8 and is refused, while one at exactly -8 passes. A boundary of 1e100, or a toe of
    // -1e18, breaks the rule about which lies above the other as well, yet the range message is
    // expected, so the range has to be checked first.
    const std::vector<Case> cases = {
        {"rigid boundary above the user's toe", [](KervData& m) { m.m_nodeGenParams.m_dRigidBoundaryLevel = -7.9; },
         QStringLiteral("Rigid boundary level cannot be above user specified toe level.\nTo allow node generation, "
                        "please set a suitable rigid boundary level in the Specification dialog.\n")},
        {"rigid boundary at the user's toe", [](KervData& m) { m.m_nodeGenParams.m_dRigidBoundaryLevel = -8.0; }, {}},
        {"rigid boundary beyond the range, above the user's toe",
         [](KervData& m) { m.m_nodeGenParams.m_dRigidBoundaryLevel = 1e100; },
         QStringLiteral("Node generation error: RigidBoundaryLevel 1e+100 m is out of range (-10000 to 10000 m).")},
        {"user's toe beyond the range, below the rigid boundary",
         [](KervData& m) { m.m_nodeGenParams.m_dUserToeLevel = -1e18; },
         QStringLiteral("Node generation error: UserToeLevel -1e+18 m is out of range (-10000 to 10000 m).")},
        {"calculated toe beyond the range", [&](KervData& m) { stabilityChecked(m, -20000.0); },
         QStringLiteral("Node generation error: CalculatedToeLevel -20000 m is out of range (-10000 to 10000 m).")},
        {"no result set", [](KervData& m) { m.m_nodeGenParams.m_bOverrideToeLevel = 0; },
         QStringLiteral("Toe depth has not been calculated using stability check.\nPlease run stability check for "
                        "toe depth or specify toe-depth directly.")},
        {"result sets without stability results",
         [](KervData& m) {
             // Result sets exist here, but only m_vStabResults2 has an entry. That does not make
             // the calculated toe usable: the answer is the same as with no result set at all.
             m.m_nodeGenParams.m_bOverrideToeLevel = 0;
             m.m_setResults.resize(2);
             m.m_setResults[0].m_vStabResults2.resize(1);
         },
         QStringLiteral("Toe depth has not been calculated using stability check.\nPlease run stability check for "
                        "toe depth or specify toe-depth directly.")},
        {"rigid boundary above the calculated toe",
         [&](KervData& m) { stabilityChecked(m, -16.0); },
         QStringLiteral("Rigid boundary level is above calculated toe level.\nTo allow node generation, please set "
                        "a suitable rigid boundary level in the Specification dialog.\n")},
        {"calculated toe", [&](KervData& m) { stabilityChecked(m, -9.0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole model is replaced for each case, which also drops the result sets and nodes
        // that an earlier case left.
        model() = ProppedWall();
        c.edit(model());
        ui.m_messages.clear();
        hints.clear();
        const bool generated = doc.GenerateNodes();
        EXPECT_EQ(generated, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join('|').toStdString();
            // The list must hold this one hint and nothing else: a second update in the same
            // generation would fail here too.
            EXPECT_EQ(hints, QList<long>{UpdateHint::NodesGenerated});
            // The toe is asked of the parameters because the passing cases differ: one uses the
            // user's toe at -8, the other the calculated toe at -9.
            EXPECT_TRUE(HasNodeAt(model(), model().m_nodeGenParams.ToeLevel(0)));
        } else {
            EXPECT_EQ(ui.m_messages, QStringList{c.message});
            EXPECT_TRUE(model().m_stages[0].m_vNodes.empty());
            EXPECT_TRUE(hints.isEmpty());
        }
    }
}

TEST_F(NodeGenerationDoc, OneToeLevelGivesEveryStageTheMeshWithWallDownToTheToe)
{
    // The count is taken beforehand, so only refreshes made by the generation itself are measured.
    const int refreshes = ui.m_explorerRefreshes;
    ASSERT_TRUE(doc.GenerateNodes());
    EXPECT_EQ(ui.m_explorerRefreshes, refreshes + 1);
    const std::vector<double> levels = NodeLevels(model());
    ASSERT_EQ(levels.size(), model().m_nodeLevels.size());
    // The two ends can be compared exactly, since 0 and -15 have no rounding error in single
    // precision; the toe goes through the tolerance of HasNodeAt.
    EXPECT_EQ(levels.front(), 0.0);
    EXPECT_EQ(levels.back(), -15.0);
    EXPECT_TRUE(HasNodeAt(model(), -8.0));
    for (const VekKervStage& stage : model().m_stages) {
        ASSERT_EQ(stage.m_vNodes.size(), levels.size());
        // Stiffness is expected strictly above the toe. The node at -8 is not above -7.999, so it
        // must have none, and the 0.001 keeps rounding of the level from deciding the case.
        for (const VekKervNode& node : stage.m_vNodes)
            EXPECT_EQ(node.GetEIVal() > 0.0, node.GetLevel() > -8.0 + 0.001) << node.GetLevel();
    }
}

// Generating again (as Analyse does) keeps the spring lengths a user typed:
// each node takes those of the earlier node at, or nearest to, its level.
TEST_F(NodeGenerationDoc, RegenerationCarriesTypedSpringLengthsByLevel)
{
    ASSERT_TRUE(doc.GenerateNodes());
    // The length depends on both stage and level, so a value carried to the wrong place shows up:
    // at -8 it is 18 in stage 0 and 28 in stage 1. The right side gets double that, which would
    // reveal swapped sides.
    const auto typed = [](int stage, double level) { return 10.0 * (stage + 1) - level; };
    for (int s = 0; s < 2; ++s)
        for (VekKervNode& node : model().m_stages[s].m_vNodes) {
            node.SetLeftSpringLength(typed(s, node.GetLevel()));
            node.SetRightSpringLength(2.0 * typed(s, node.GetLevel()));
        }
    // A copy is needed because the next generations replace the stage's nodes. It serves as the
    // list of earlier nodes once the toe has moved.
    const std::vector<VekKervNode> before = model().m_stages[1].m_vNodes;
    // Nothing in the parameters has changed, so the levels come out the same and each node must
    // get back exactly its own lengths.
    ASSERT_TRUE(doc.GenerateNodes());
    for (int s = 0; s < 2; ++s)
        for (const VekKervNode& node : model().m_stages[s].m_vNodes) {
            EXPECT_EQ(node.GetLeftSpringLength(), typed(s, node.GetLevel())) << s << " " << node.GetLevel();
            EXPECT_EQ(node.GetRightSpringLength(), 2.0 * typed(s, node.GetLevel()));
        }

    // A new mesh: every node takes the lengths of the nearest earlier node.
    model().m_nodeGenParams.m_dUserToeLevel = -8.6;
    ASSERT_TRUE(doc.GenerateNodes());
    for (const VekKervNode& node : model().m_stages[1].m_vNodes) {
        // The expected source is found by a plain search through the earlier nodes. The comparison
        // is strict, so of two equally near nodes the one met first, the upper one, is taken.
        double nearest = before.front().GetLevel();
        for (const VekKervNode& old : before)
            if (std::abs(old.GetLevel() - node.GetLevel()) < std::abs(nearest - node.GetLevel()))
                nearest = old.GetLevel();
        EXPECT_EQ(node.GetLeftSpringLength(), typed(1, nearest)) << node.GetLevel();
    }
}

TEST_F(NodeGenerationDoc, FailedGenerationLeavesTheNodesAndTellsWhy)
{
    // The mesh needs 11 nodes at ratio 2, so a limit of 2 makes the generation fail after the toe
    // checks have passed.
    model().m_nodeGenParams.m_nMaxNodes = 2;
    // A single node at level 1, above the ground at 0, cannot be mistaken for part of a generated
    // mesh; finding it alone afterwards shows that the old nodes were kept.
    model().m_stages[0].m_vNodes = {VekKervNode(1.0, 0.0, 0, 0)};
    EXPECT_FALSE(doc.GenerateNodes());
    EXPECT_EQ(ui.m_messages.join('|').toStdString(), "Total number of nodes exceeds the user specified limit (the "
                                                     "element ratio 2 needs 11 nodes; the limit is 2).\nStopping "
                                                     "node generation.");
    EXPECT_EQ(NodeLevels(model()), std::vector<double>{1.0});
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(NodeGenerationDoc, ToeRangeWritesOneFilePerToeEachReopenedRegeneratedAndAnalysed)
{
    // From the user's toe at -8 down to -12 in two steps: -8, -10, -12.
    VaryToe(-12.0, 2);
    ASSERT_TRUE(doc.GenerateNodes());
    EXPECT_EQ(ui.m_messages,
              (QStringList{kToeFilesQuestion, QStringLiteral("Finished file generation.  3 files were created.")}));
    // Writing the copies must not turn the open document into one of them: it keeps its own path,
    // gets no nodes and still has its toe range.
    EXPECT_EQ(doc.GetPathName(), Path("wall.kvd"));
    for (const VekKervStage& stage : model().m_stages)
        EXPECT_TRUE(stage.m_vNodes.empty());
    EXPECT_TRUE(model().m_nodeGenParams.IsVaryingToeLevel());

    // The step is (-12 - -8) / 2 = -2, which gives these levels. File numbers start at 1, so file
    // n has toes[n - 1].
    const double toes[] = {-8.0, -10.0, -12.0};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const double toe = toes[n - 1];
        SilentDocUIServices copyUI;
        CKervDoc copy(&copyUI);
        ASSERT_TRUE(copy.OnOpenDocument(Path(QStringLiteral("wall_Toe%1.kvd").arg(n))));
        KervData& m = copy.ModelData();
        // A copy has its own toe as the user's toe and the range switched off. With the range
        // still on, generating in the copy would ask the question again and write copies of the
        // copy.
        EXPECT_EQ(m.m_nodeGenParams.m_bOverrideToeLevel, 1);
        EXPECT_EQ(m.m_nodeGenParams.m_dUserToeLevel, toe);
        EXPECT_FALSE(m.m_nodeGenParams.IsVaryingToeLevel());
        EXPECT_TRUE(HasNodeAt(m, toe));
        for (const VekKervNode& node : m.m_stages[1].m_vNodes)
            EXPECT_EQ(node.GetEIVal() > 0.0, node.GetLevel() > toe + 0.001) << node.GetLevel();
        // Taken before the second generation, to show that a reopened copy meshes to the same
        // levels each time.
        const std::vector<double> saved = NodeLevels(m);

        // Generating again stays with the copy's own toe: no further files.
        ASSERT_TRUE(copy.GenerateNodes());
        EXPECT_EQ(NodeLevels(m), saved);
        EXPECT_TRUE(copyUI.m_messages.isEmpty());

        // The analysis works directly on the copy's model and leaves its results there: one result
        // set, with one result for each of the two stages.
        CKervAnalysis analysis(nullptr, &m, 0, 0, false);
        analysis.DoLogging();
        analysis.Do();
        ASSERT_EQ(m.m_setResults.size(), 1u);
        ASSERT_EQ(m.m_setResults[0].m_vResults.size(), 2u);
        for (const VekKervResult& result : m.m_setResults[0].m_vResults)
            EXPECT_EQ(result.GetError(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(Path("wall_Toe4.kvd")));
}

TEST_F(NodeGenerationDoc, ToeRangeUpwardsAndSingleStepFiles)
{
    struct Case
    {
        double from;
        int intervals;
        std::vector<double> toes;
    };
    // Going up from -8 to -6 in two steps is 1 m a step: -8, -7, -6. With no steps there is no
    // step length to work out, and only the user's toe is written; the -12 plays no part.
    for (const Case& c : std::vector<Case>{{-6.0, 2, {-8.0, -7.0, -6.0}}, {-12.0, 0, {-8.0}}}) {
        SCOPED_TRACE(c.intervals);
        // The model is reset before VaryToe, since the reset would wipe out the range that VaryToe
        // sets.
        model() = ProppedWall();
        ui.m_messages.clear();
        VaryToe(c.from, c.intervals);
        ASSERT_TRUE(doc.GenerateNodes());
        EXPECT_EQ(ui.m_messages.last(),
                  QStringLiteral("Finished file generation.  %1 files were created.").arg(c.toes.size()));
        for (std::size_t n = 0; n < c.toes.size(); ++n) {
            CKervDoc copy;
            ASSERT_TRUE(copy.OnOpenDocument(Path(QStringLiteral("wall_Toe%1.kvd").arg(n + 1))));
            EXPECT_EQ(copy.ModelData().m_nodeGenParams.m_dUserToeLevel, c.toes[n]);
            EXPECT_TRUE(HasNodeAt(copy.ModelData(), c.toes[n]));
        }
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("wall_Toe%1.kvd").arg(c.toes.size() + 1))));
        // The folder is emptied and made again between cases. Files left from the first case would
        // bring up the replace question in the second and would upset the check that no extra file
        // exists.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
}

TEST_F(NodeGenerationDoc, ToeRangeCancelledOrUnsavedWritesNothing)
{
    VaryToe(-12.0, 2);
    // The answer is used up by the first question asked, which is the one about writing the files.
    ui.m_queuedAnswers = {UI::Answer::Cancel};
    EXPECT_FALSE(doc.GenerateNodes());
    EXPECT_EQ(ui.m_messages, QStringList{kToeFilesQuestion});
    EXPECT_EQ(QDir(dir.path()).entryList({"*_Toe*"}, QDir::Files), QStringList{});

    // A document never saved has no folder for its copies: none is reported.
    SilentDocUIServices unsavedUI;
    CKervDoc unsaved(&unsavedUI);
    // The model is copied with its toe range still on, so this document takes the same route but
    // has no path to name the copies after. It counts as a success with zero files, not as a
    // failure.
    unsaved.ModelData() = model();
    EXPECT_TRUE(unsaved.GenerateNodes());
    EXPECT_EQ(unsavedUI.m_messages.last(), QStringLiteral("Finished file generation.  0 files were created."));
}

TEST_F(NodeGenerationDoc, UnderAutomationMessagesGoToTheLogAndTheToeFilesAreWritten)
{
    // A Qt message handler is a plain function pointer, so the lambda can capture nothing and the
    // list has to be static. It is cleared because a static list would outlast a repeated run of
    // the test.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    VaryToe(-12.0, 1);
    doc.SetAutomationMode(true);
    const bool generated = doc.GenerateNodes();
    // With the range off, the second call meshes the document itself and so reaches the node
    // limit, which puts an error message in the log after the two messages of the toe files.
    model().m_nodeGenParams.m_nVaryingToeLevel = 0;
    model().m_nodeGenParams.m_nMaxNodes = 2;
    const bool failed = !doc.GenerateNodes();
    // The handler applies to the whole process, so it is put back before any expectation in this
    // test body is checked.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(generated);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_EQ(logged, (QStringList{kToeFilesQuestion, QStringLiteral("Finished file generation.  2 files were created."),
                                   QStringLiteral("Total number of nodes exceeds the user specified limit (the "
                                                  "element ratio 2 needs 11 nodes; the limit is 2).\nStopping "
                                                  "node generation.")}));
    EXPECT_TRUE(QFileInfo::exists(Path("wall_Toe2.kvd")));
}

// A file already at a toe-level copy's path is the user's: the window asks
// before replacing it, and on No writes nothing; under automation nobody can
// be asked, so nothing is written and the refusal names the file.
TEST_F(NodeGenerationDoc, ToeFilesThereAlreadyAreReplacedOnlyWhenTheUserSaysSo)
{
    struct Case
    {
        const char* name;
        int intervals;
        QList<int> there;            // the toe numbers whose files the user has
        bool automation;
        UI::Answer answer;           // to the replace question
    };
    // Twelve steps give thirteen files, so in the third case every copy is already there: the
    // question names ten and ends with "and 3 more". Under automation the queued answers are not
    // used.
    const Case cases[] = {
        {"one there, replaced on Yes", 2, {2}, false, UI::Answer::Yes},
        {"one there, kept on No", 2, {2}, false, UI::Answer::No},
        {"thirteen there, the question lists ten", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, false, UI::Answer::No},
        {"two there under automation", 2, {1, 3}, true, UI::Answer::Ok},
    };
    const QByteArray own = "the user's own file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model() = ProppedWall();
        ui.m_messages.clear();
        doc.SetAutomationMode(c.automation);
        // This saves wall.kvd first, so the folder listing taken further down holds both the model
        // and the user's files.
        VaryToe(-12.0, c.intervals);
        QStringList named;
        for (int n : c.there) {
            const QString path = Path(QStringLiteral("wall_Toe%1.kvd").arg(n));
            WriteFileBytes(path, own);
            named << QDir::toNativeSeparators(path);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        // The first answer accepts the writing of files, the second goes to the replace question.
        // The list is set anew for each case, so answers left unused do not carry over.
        ui.m_queuedAnswers = {UI::Answer::Ok, c.answer};

        const bool generated = doc.GenerateNodes();
        const bool replaced = c.answer == UI::Answer::Yes;
        EXPECT_EQ(generated, replaced);
        if (c.automation) {
            EXPECT_TRUE(ui.m_messages.isEmpty());
            // The refusal names the first file in the way and counts the rest: with files 1 and 3
            // there, it names file 1 and says 1 more.
            EXPECT_EQ(doc.ToeLevelCopiesRefusal(),
                      QStringLiteral("No toe-level file was written: %1 is there already (and 1 more of the model's "
                                     "toe-level files), and with nobody to ask none is replaced. Move or rename them, "
                                     "then try again.")
                          .arg(named.first()));
        } else {
            QStringList listed = named.mid(0, 10);
            if (named.size() > 10)
                listed << QStringLiteral("and %1 more").arg(named.size() - 10);
            ASSERT_GE(ui.m_messages.size(), 2);
            EXPECT_EQ(ui.m_messages[1],
                      QStringLiteral("These toe-level files are there already:\n%1\n\nReplace them?").arg(listed.join('\n')));
            EXPECT_TRUE(doc.ToeLevelCopiesRefusal().isEmpty());
        }
        if (replaced) {
            EXPECT_EQ(ui.m_messages.last(), QStringLiteral("Finished file generation.  3 files were created."));
            EXPECT_EQ(doc.ToeLevelCopies().size(), 3);
            CKervDoc copy;
            // The user's text in this file is no model, so opening it successfully shows that it
            // was replaced. Its toe is the middle of the range from -8 to -12.
            ASSERT_TRUE(copy.OnOpenDocument(Path("wall_Toe2.kvd")));
            EXPECT_EQ(copy.ModelData().m_nodeGenParams.m_dUserToeLevel, -10.0);
        } else {
            // One file in the way holds back the whole set: with only file 2 there, files 1 and 3
            // must not appear either. The names alone would not show an overwritten file, so the
            // contents are compared as well.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            for (int n : c.there)
                EXPECT_EQ(FileBytes(Path(QStringLiteral("wall_Toe%1.kvd").arg(n))), own);
            EXPECT_TRUE(doc.ToeLevelCopies().isEmpty());
        }
        doc.SetAutomationMode(false);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
}

// The maximum element length a model meshes with: a new model's, or the
// file's own; a file from before the limit (a node-generation record older
// than version 3, or none at all) reads none (0) and keeps it, and its nodes
// are generated to a new model's 0.2 m, not by the grading alone.
TEST(MaxElementLengthFromAFile, OlderFilesSetNoneAndMeshAtTheDefault)
{
    QTemporaryDir dir;
    const QString example = QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json");
    QFile file(example);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The example as a file from before the limit wrote it: a record of
    // version 2, without the field.
    const QString current = QStringLiteral("\"Node Generation\": { \"Key\": 205136, \"RecordVersion\": 3,");
    const QString older = QStringLiteral("\"Node Generation\": { \"Key\": 205136, \"RecordVersion\": 2,");
    const QString field = QStringLiteral(", \"MaxElementLength\": 0.2");
    QString text = QString::fromUtf8(file.readAll());
    // Replacing or removing text that is not found does nothing and reports nothing. Without this
    // check, a change in the example's layout would leave the cases below testing an unedited
    // file.
    ASSERT_TRUE(text.contains(current) && text.contains(field));
    text.replace(current, older).remove(field);
    // The file is closed when the lambda returns, so the contents are on disk before a caller
    // opens the path.
    const auto write = [&dir](const QString& name, QString content) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content.toUtf8());
        return dir.filePath(name);
    };
    // The example at ratio 2: coarse without a limit (fewer than ten nodes on
    // its 6 m of wall), in a record of version 2 and of version 3.
    const QString coarse =
        QString(text).replace(QStringLiteral("\"NodeGeneration\": 1,"), QStringLiteral("\"NodeGeneration\": 1, \"ElementRatio\": 2,"));
    const QString previous = write("previous.json", coarse);
    // Only the record version goes back to 3; the field stays out. The pair therefore differs in
    // version alone: version 2 reads a limit of 0, version 3 reads a new model's value.
    const QString currentLeftOut = write("current.json", QString(coarse).replace(older, current));
    // The model comes back through a reference because ASSERT_TRUE returns without a value, which
    // is allowed only where the return type is void.
    const auto opened = [](const QString& path, KervData& model) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << qPrintable(path);
        model = doc.ModelData();
    };
    // A binary file of the first format holds no node-generation record; one
    // of the current format written before the limit, a record of version 2.
    const QString oldFormat = dir.filePath("old.kvd");
    const QString binaryOlder = dir.filePath("older.kvd");
    {
        KervData model;
        opened(example, model);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.ModelData() = model;
        doc.m_bWriteOldFormat = true;
        ASSERT_TRUE(doc.OnSaveDocument(oldFormat));
        using DataFileTest::EntityRecords;
        // The file is put together record by record because the node-generation record has to be
        // version 2, which lacks the limit. Materials and stages are written beside it from the
        // same model.
        DataFileTest::WriteBytes(
            binaryOlder,
            DataFileTest::WriteFile(Pelix::FileIO::FileType::Binary, QStringLiteral("20.0.1.0"),
                                    {{KervModuleKey::Materials, 6, EntityRecords(model.m_materials, 6)},
                                     {KervModuleKey::Stages, 3, EntityRecords(model.m_stages, 3)},
                                     {KervModuleKey::NodeGeneration, 2, {DataFileTest::EntityRecord(model.m_nodeGenParams, 2)}}}));
    }
    const struct
    {
        const char* name;
        QString path;
        double limit;
    } cases[] = {
        {"JSON, record version 2", previous, 0.0},
        {"binary, record version 2", binaryOlder, 0.0},
        {"binary of the first format, no record", oldFormat, 0.0},
        {"JSON, record version 3 without the field", currentLeftOut, VekKervNodeGenParam::kDefaultMaxElementLength},
        {"Cantilever.json, record version 3", example, VekKervNodeGenParam::kDefaultMaxElementLength},
        {"ProppedWall.json, record version 3", QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"), VekKervNodeGenParam::kDefaultMaxElementLength},
        {"ProppedWall.kvd, record version 3", QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), VekKervNodeGenParam::kDefaultMaxElementLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KervData model;
        opened(c.path, model);
        EXPECT_EQ(model.m_nodeGenParams.m_dMaxElementLength, c.limit);
    }
    // The table compares with the constant, so the number itself is pinned here; a changed default
    // would otherwise pass unnoticed.
    EXPECT_EQ(VekKervNodeGenParam::kDefaultMaxElementLength, 0.2);
    SilentDocUIServices ui;
    CKervDoc fresh(&ui);
    fresh.OnNewDocument();
    EXPECT_EQ(fresh.ModelData().m_nodeGenParams.m_dMaxElementLength, 0.2) << "File New";

    // The older file meshes as the current one does: no element over 0.2 m
    // (30 or more nodes on its 6 m of wall), where the grading alone (a limit
    // longer than the wall) leaves fewer than ten.
    const auto mesh = [](const QString& path, std::optional<double> limit) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        if (limit)
            doc.ModelData().m_nodeGenParams.m_dMaxElementLength = *limit;
        EXPECT_TRUE(doc.GenerateNodes());
        return NodeLevels(doc.ModelData());
    };
    const std::vector<double> fromOlder = mesh(previous, std::nullopt);
    const std::vector<double> limited = mesh(currentLeftOut, std::nullopt);
    // Exact equality is right here: both files must mesh with the same limit, so they go through
    // the same arithmetic.
    EXPECT_EQ(fromOlder, limited);
    EXPECT_LT(mesh(currentLeftOut, 1000.0).size(), 10u);
    // 6 m of wall in elements of at most 0.2 m needs at least 30 elements, and so 31 nodes.
    ASSERT_GE(limited.size(), 31u);
    // Levels run from the top down, so the upper minus the lower gives a positive element length.
    double longest = 0.0;
    for (std::size_t i = 1; i < limited.size(); ++i)
        longest = std::max(longest, limited[i - 1] - limited[i]);
    EXPECT_LE(longest, 0.2 + 1e-5) << "node levels are single precision";
}
