// The pre-analysis data check: status, report lines, early stops, bounds
// and the one change it makes to the model.
#include "app/KervDoc.h"
#include "tests/calc/WallModel.h"

#include "KervTestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Pelix::Data;
using wallmodel::WallModel;

namespace {

constexpr int Nodes = 41; // 10 m at 0.25 m
// Zero-based index, 30 x 0.25 = 7.5 m below the top, while report texts count nodes from 1. It
// lies ten nodes above the last index, 40, so the bottom node of a clean wall has soil but no EI.
constexpr int Toe = 30;

// Two clean stages: sand on both sides with water 2 m down; stage 1
// installs the wall and digs the right side to 1.875 m.
WallModel CleanWall()
{
    WallModel w(0.0, 0.25, Nodes, 5.0);
    const int sand = w.AddMaterial(wallmodel::StiffSand());
    w.SetSoil(0, 0, 0, Nodes - 1, sand);
    w.SetSoil(0, 1, 0, Nodes - 1, sand);
    // Stage 0 needs a water point on both sides: leaving out either one makes the check report an
    // error, so tests that expect a clean report depend on this loop.
    for (int side = 0; side < 2; ++side)
        w.Stage(0).Water(side).m_vPoints.push_back(VekGroundWater::Point(0.0, -2.0, 0.0));
    const int s1 = w.AddStage();
    w.SetWall(s1, Toe, 5e7);
    // Material 0 means no soil. Nodes 0 to 7 are emptied on the right (side 1), and the dig level
    // falls halfway between node 7 at 1.75 m and node 8 at 2.0 m, which gives 1.875 m.
    w.SetSoil(s1, 1, 0, 7, 0);
    return w;
}

// An undrained clay of user-given coefficients (Ka = Kp = 1).
VekKervMaterial UndrainedClay()
{
    VekKervMaterial clay;
    clay.SetName(QStringLiteral("Clay"));
    // 2 takes Ka, Kp and the other coefficients as given, 1 has them calculated. The choice also
    // decides which checks run: the Cw / c limits apply with 1, and soil factors are refused with
    // 2.
    clay.m_nIEpc = 2;
    clay.m_dEref = 20e6;
    // The model holds N/m³ and Pa while the report prints kN/m³ and kPa. 19000 reads as 19, inside
    // the usual range of 12 to 24, so the clay adds no warning of its own here.
    clay.m_dUnitWeight = 19000.0;
    clay.m_dKa = clay.m_dKp = 1.0;
    clay.m_dKref = 1.0;
    // 2 marks the material as undrained and 1 as drained.
    clay.m_nDrain_Undrain = 2;
    return clay;
}

struct Checked
{
    // CheckData gets this by reference, so a status it failed to write would stay at 99 and show
    // up in the comparison.
    int status = 99;
    QString report;
    QStringList lines; // the report's lines without their CR LF
};

// Works on the caller's own document, so what the check changes in the model and the modified flag
// can be examined afterwards. Use this overload when the side effects matter.
Checked Check(CKervDoc& doc)
{
    Checked c;
    doc.CheckData(c.status, c.report);
    c.lines = c.report.split(QStringLiteral("\r\n"));
    // Relies on the report ending with CR LF: "a\r\nb\r\n" splits into "a", "b" and an empty
    // string, and the last is dropped. An empty report splits into one empty string, so the list
    // ends up empty and removeLast still has an element to take.
    c.lines.removeLast(); // after the last line end
    return c;
}

// Copies the model into a document that lives only for this call. Corrections made by the check
// are therefore lost, and the same wall can be edited and checked again from the state the test
// left it in.
Checked Check(const KervData& model, int currentStage = 0)
{
    CKervDoc doc;
    doc.ModelData() = model;
    doc.m_nCurrentStage = currentStage;
    return Check(doc);
}

// A model whose materials have calculated coefficients (soil factors allowed).
WallModel CalculatedCoefficientsWall()
{
    // Tests that select a factor set and want to get past the materials start here, because the
    // check stops when soil factors meet user-given coefficients, which is what CleanWall has.
    WallModel w = CleanWall();
    VekKervMaterial& sand = w.model.m_materials[0];
    sand.m_nIEpc = 1;
    sand.m_dPhi = 30.0;
    sand.m_dWallSoilfric_Ratio = 0.5;
    return w;
}

} // namespace

// Report lines print as text when a comparison fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

TEST(CheckData, CleanModelIsZeroWithAnEmptyReport)
{
    // Tests that compare a complete list of lines rest on this result: the unchanged wall adds
    // nothing, so each expected line comes from the edit made in the test.
    WallModel w = CleanWall();
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataClean);
    EXPECT_EQ(c.report, QString());
}

// The status and the report are separate results. Advice fills the report but does not raise the
// status, so a clean status does not imply an empty text.
TEST(CheckData, FactorAdviceAloneLeavesTheStatusClean)
{
    WallModel w = CalculatedCoefficientsWall();
    w.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataClean);
    EXPECT_TRUE(c.report.startsWith("\r\nWarning: Kerv has features to simplify application of partial factors"));
    EXPECT_TRUE(c.report.endsWith("may wish to factor the input value of strut pre-stress.\r\n"));
}

TEST(CheckData, EarlyStopsEndTheReportAtTheirError)
{
    {
        // No stage is added, so only stage 0 exists. Comparing the whole report, not just its
        // start, shows that nothing is reported after this error.
        WallModel w(0.0, 0.25, Nodes);
        const Checked c = Check(w.model);
        EXPECT_EQ(c.status, CheckDataErrors);
        EXPECT_EQ(c.report, "ERROR : There is only Stage 0 - please add another stage.\r\n");
    }
    {
        // User coefficients with soil factors: the materials' findings, then the stop.
        WallModel w = CleanWall();
        // Phi 55 is a second, independent error. It shows that the material findings gathered
        // before the stop are kept and come first.
        w.model.m_materials[0].m_dPhi = 55.0;
        w.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetCIRIAC580);
        const Checked c = Check(w.model);
        EXPECT_EQ(c.status, CheckDataErrors);
        // One line for phi and six for the stop, the last of which holds a single space, as the
        // ending compared below shows.
        ASSERT_EQ(c.lines.size(), 7);
        EXPECT_EQ(c.lines[0], "ERROR : Material 1: Phi (φ) [°] 55 is out of range: it must lie between 0 and 50");
        EXPECT_EQ(c.lines[1], "ERROR: The user-specified earth pressure coefficients have been specified for one or");
        EXPECT_TRUE(c.report.endsWith(" coefficients are specified for even a single material.\r\n \r\n"));
    }
    {
        WallModel w = CleanWall();
        // The nodes go from every stage, because a stage whose node count differs from that of
        // stage 0 is a different error.
        for (VekKervStage& stage : w.model.m_stages)
            stage.m_vNodes.clear();
        const Checked c = Check(w.model);
        EXPECT_EQ(c.status, CheckDataErrors);
        EXPECT_EQ(c.report, "ERROR : Nodes have not been generated or specified.\r\n");
    }
}

// A value can have a hard limit, whose breach is an error, and a narrower usual range, whose
// breach is a warning. The limits must allow for rounding: 0.6f is slightly more than 0.6 when
// widened to double, yet it may only get the warning, while 0.61 is an error.
TEST(CheckData, MaterialBoundsHoldTheirSinglePrecisionLimits)
{
    struct Case
    {
        const char* name;
        std::function<void(VekKervMaterial&)> set;
        const char* line; // nullptr: passes
    };
    // A value the tables keep at a limit is held in single precision (0.6 as 0.6000000238).
    const Case cases[] = {
        {"K0 9.99 as kept", [](VekKervMaterial& m) { m.m_dKref = 9.99f; },
         "WARNING : Material 1: K0 9.99 lies outside the usual range 0.3 to 4"},
        {"K0 10", [](VekKervMaterial& m) { m.m_dKref = 10.0; },
         "ERROR : Material 1: K0 10 is out of range: it must be greater than 0 and at most 9.99"},
        {"Kp 99", [](VekKervMaterial& m) { m.m_dKp = 99.0; }, nullptr},
        {"Kp 99.5", [](VekKervMaterial& m) { m.m_dKp = 99.5; },
         "ERROR : Material 1: Kp 99.5 is out of range: it must lie between 0 and 99"},
        {"Kr 9.99", [](VekKervMaterial& m) { m.m_dKratio = 9.99; },
         "WARNING : Material 1: Kr 9.99 lies outside the usual range 0.1 to 1.01"},
        {"Kr 0.1 as kept", [](VekKervMaterial& m) { m.m_dKratio = 0.1f; }, nullptr},
        {"Kr 0.05", [](VekKervMaterial& m) { m.m_dKratio = 0.05; },
         "WARNING : Material 1: Kr 0.05 lies outside the usual range 0.1 to 1.01: the horizontal stress of soil in "
         "place hardly changes as the soil above it is dug or loaded (Kratio in a data file; drained soil: about K0, "
         "or nu/(1 - nu) of an elastic soil)"},
        {"Cw/c 0.5 as kept", [](VekKervMaterial& m) { m.m_nIEpc = 1; m.m_dCw_C_Ratio = 0.5f; }, nullptr},
        {"Cw/c 0.6 as kept", [](VekKervMaterial& m) { m.m_nIEpc = 1; m.m_dCw_C_Ratio = 0.6f; },
         "WARNING : Material 1: Cw / c ratio 0.6 lies outside the usual range 0 to 0.5"},
        {"Cw/c 0.61", [](VekKervMaterial& m) { m.m_nIEpc = 1; m.m_dCw_C_Ratio = 0.61; },
         "ERROR : Material 1: Cw / c ratio 0.61 is out of range: it must lie between 0 and 0.6"},
        {"Cw/c of user coefficients", [](VekKervMaterial& m) { m.m_dCw_C_Ratio = 0.9; }, nullptr},
        {"phi 55", [](VekKervMaterial& m) { m.m_dPhi = 55.0; },
         "ERROR : Material 1: Phi (φ) [°] 55 is out of range: it must lie between 0 and 50"},
        {"E0 99 Pa", [](VekKervMaterial& m) { m.m_dEref = 99.0; },
         "ERROR : Material 1: E0 [kPa] 0.099 is out of range: it must lie between 0.1 and 99900000"},
        {"unit weight 0", [](VekKervMaterial& m) { m.m_dUnitWeight = 0.0; },
         "WARNING : Material 1: Unit weight [kN/m³] 0 lies outside the usual range 12 to 24"},
    };
    // Under this wall's water a soil without weight is refused as well (its effective stress would be negative).
    const QString underWater = "ERROR : Material 1: Unit weight [kN/m³] 0 below the water table";
    // Each case edits material 1 of a fresh wall, so no value carries over to the next. That
    // material has user-given coefficients, which is why the Cw / c cases that expect the limits
    // to apply first set m_nIEpc to 1.
    for (const Case& c : cases) {
        WallModel w = CleanWall();
        c.set(w.model.m_materials[0]);
        const Checked result = Check(w.model);
        // The case of unit weight 0 gives two findings: the warning for the usual range, then the
        // error for soil below the water table. The status is then an error although the expected
        // line is a warning, and only the first line is compared.
        if (c.line && result.report.contains(underWater)) {
            EXPECT_EQ(result.status, CheckDataErrors) << c.name;
            EXPECT_EQ(result.lines.value(0), c.line) << c.name;
        } else if (c.line) {
            // The expected status is read from the prefix of the expected line, so a new table
            // entry must begin with ERROR or WARNING exactly as the report prints it.
            EXPECT_EQ(result.status, QString(c.line).startsWith("ERROR") ? CheckDataErrors : CheckDataWarnings) << c.name;
            // Comparing the whole list also proves that a value beyond the hard limit gets the
            // error alone: K0 10 lies outside the usual 0.3 to 4 as well, but no warning may
            // follow.
            EXPECT_EQ(result.lines, QStringList{c.line}) << c.name;
        } else {
            EXPECT_EQ(result.status, CheckDataClean) << c.name;
            EXPECT_TRUE(result.report.isEmpty()) << c.name << ": " << result.report.toStdString();
        }
    }
}

// Stage 0's missing water is asked for once, however many stages follow, by the side that lacks it.
TEST(CheckData, GroundwaterOfStageZeroIsAskedForOnceNamingTheSide)
{
    const struct
    {
        bool leftDry, rightDry;
        const char* line;
    } cases[] = {
        {true, false, "ERROR : Add groundwater data to the left side of stage 0"},
        {false, true, "ERROR : Add groundwater data to the right side of stage 0"},
        {true, true, "ERROR : Add groundwater data to both sides of stage 0"},
    };
    for (const auto& c : cases) {
        WallModel w = CleanWall();
        if (c.leftDry)
            w.Stage(0).m_LeftWater.m_vPoints.clear();
        if (c.rightDry)
            w.Stage(0).m_RightWater.m_vPoints.clear();
        // The wall now has stages 0 to 3, so a finding repeated for each stage would break the
        // comparison with a single line below.
        w.AddStage();
        w.AddStage();
        const Checked checked = Check(w.model);
        EXPECT_EQ(checked.status, CheckDataErrors) << c.line;
        EXPECT_EQ(checked.lines, QStringList{QString::fromLatin1(c.line)});
    }
}

// An EI on the last node (a model held in memory: opening a file clears it)
// is set to 0 with one warning that says what was there, and nothing else:
// the wall it leaves is whole.
TEST(CheckData, BottomNodeEIIsSetToZeroWithOneTrueWarningAndMarksTheDocument)
{
    const struct
    {
        const char* name;
        bool wallToBottom; // every node of the stage has EI, else the toe (node 31, 7.5 m down) is above it
        const char* warning;
    } cases[] = {
        {"toe above the last node", false, "WARNING : EI for bottom node changed to 0: the wall ends at its toe above it"},
        {"wall down to the last node", true, "WARNING : Toe level of wall not defined, EI for bottom node changed to 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WallModel w = CleanWall();
        w.AddStage();
        w.AddStage();
        // Two stages carry the bottom EI while one line is expected, so the warning is given once
        // for the model, not once per stage. Both stages must still be corrected.
        for (int s : {2, 3}) {
            if (c.wallToBottom)
                w.SetWall(s, Nodes - 1, 5e7);
            // Written after SetWall, so it replaces the 5e7 on the last node. Both cases then hold
            // the same value there and differ only in the nodes above, which is what selects the
            // wording.
            w.Stage(s).m_vNodes.back().m_dEIVal = 1000.0;
        }
        // The document is kept here, not made inside Check, because the corrected EI and the
        // modified flag are read from it after the check.
        CKervDoc doc;
        doc.ModelData() = w.model;
        // Assigning through ModelData() leaves the flag unset, so a set flag further down can only
        // come from the check.
        ASSERT_FALSE(doc.IsModified());
        const Checked checked = Check(doc);
        EXPECT_EQ(checked.status, CheckDataWarnings);
        EXPECT_EQ(checked.lines, QStringList{QString::fromLatin1(c.warning)});
        EXPECT_EQ(doc.ModelData().m_stages[2].m_vNodes.back().m_dEIVal, 0.0);
        EXPECT_EQ(doc.ModelData().m_stages[3].m_vNodes.back().m_dEIVal, 0.0);
        EXPECT_TRUE(doc.IsModified());

        // Checked again, nothing is left to correct.
        doc.SetModifiedFlag(false);
        // With the last EI at 0 the wall now ends above the bottom node in both cases, even where
        // it ran to the bottom before. The second check therefore finds a defined toe and must
        // leave the document unmodified.
        const Checked again = Check(doc);
        EXPECT_EQ(again.status, CheckDataClean);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(CheckData, DuplicateLevelsGiveTheErrorThenTheSpacingWarning)
{
    WallModel w = CleanWall();
    // The same four levels go into every stage, since a level that differs from stage 0 is an
    // error of its own. The spacings are 1, 0 and 1 m: the zero makes the duplicate, and the jump
    // from 1 to 0 makes the uneven spacing.
    for (VekKervStage& stage : w.model.m_stages) {
        stage.m_vNodes.resize(4);
        const double levels[] = {10.0, 9.0, 9.0, 8.0};
        for (int i = 0; i < 4; ++i) {
            stage.m_vNodes[i].m_dLevel = levels[i];
            // Resizing keeps the top four nodes, which stage 1 had dug out on the right. Giving
            // material 1 to both sides puts soil back at each of them.
            stage.m_vNodes[i].m_nLeftZone = stage.m_vNodes[i].m_nRightZone = 1;
            // The wall covers the first three nodes from stage 1 on. Stage 0 stays without a wall,
            // and the last node stays at 0 so that the bottom-node warning does not join the
            // expected lines.
            stage.m_vNodes[i].m_dEIVal = i < 3 && &stage != &w.model.m_stages[0] ? 5e7 : 0.0;
        }
    }
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataErrors);
    EXPECT_EQ(c.lines, (QStringList{"ERROR : Duplicate nodes at same level",
                                    "WARNING : Node spacing varies more than recommended - may cause instability"}));
}

TEST(CheckData, CoincidentNodesOfAnyStageAreRefused)
{
    WallModel w = CleanWall();
    w.AddStage();
    // Stage 2's nodes 11 and 12 at one level; the current stage (1) is regular.
    // Node 12 has left stage 0's level too.
    w.Stage(2).m_vNodes[11].m_dLevel = w.Stage(2).m_vNodes[10].m_dLevel;
    // Passing 1 as the current stage shows that the search for coincident nodes is not limited to
    // the stage in view.
    const Checked c = Check(w.model, 1);
    EXPECT_EQ(c.status, CheckDataErrors);
    // The message counts nodes from 1 and stages from 0. Index 11 is node 12, 11 x 0.25 = 2.75 m
    // down in stage 0, and it was moved to the level of index 10, 2.5 m down.
    EXPECT_EQ(c.lines, (QStringList{"ERROR : Node 12 of stage 2 is at -2.500 m but at -2.750 m in stage 0: every stage "
                                    "takes the node levels of stage 0",
                                    "ERROR : Duplicate nodes at same level"}));
}

TEST(CheckData, StrutAnglesFollowTheExcavatedSide)
{
    struct Case
    {
        // The tops are levels in metres, and the side with the lower top counts as excavated. With
        // -3 and 0 it is the left, where 90, 135 and -180 pass but 45 does not; with 0 and -3 it
        // is the right, where 45 and -90 pass but 135 does not. Equal tops name no side, so 45
        // passes.
        double leftTop, rightTop, angle;
        const char* line; // nullptr: passes
    };
    // This is a whole report line, not a prefix: the message breaks after "between " and goes on
    // in the next line. The trailing space is part of the comparison.
    const char* leftError = "ERROR: For left excavation in stage 1, the strut angle should be between ";
    const char* rightError = "ERROR: For right excavation in stage 1, the strut angle should be between ";
    const Case cases[] = {
        {-3.0, 0.0, 45.0, leftError},   {-3.0, 0.0, 135.0, nullptr},  {-3.0, 0.0, 90.0, nullptr},
        {-3.0, 0.0, -180.0, nullptr},   {-3.0, 0.0, 181.0, leftError}, {0.0, -3.0, 135.0, rightError},
        {0.0, -3.0, -90.0, nullptr},    {0.0, -3.0, 45.0, nullptr},   {0.0, 0.0, 45.0, nullptr},
    };
    for (const Case& c : cases) {
        WallModel w = CleanWall();
        // The layers alone decide the side. The node zones of stage 1 remain dug on the right from
        // CleanWall, yet the cases with the lower left top must report a left excavation.
        w.Stage(1).m_vLeftLayers = {VekLayer(c.leftTop, 1)};
        w.Stage(1).m_vRightLayers = {VekLayer(c.rightTop, 1)};
        w.AddStrut(1, 2, 1e8, 0.0, c.angle);
        const Checked result = Check(w.model);
        const QString what = QStringLiteral("L %1 R %2 angle %3").arg(c.leftTop).arg(c.rightTop).arg(c.angle);
        if (!c.line) {
            EXPECT_EQ(result.status, CheckDataClean) << what.toStdString() << result.report.toStdString();
            continue;
        }
        // An angle beyond 180 degrees is also outside the Struts table's range, named first.
        const bool beyondRange = std::abs(c.angle) > 180.0;
        // The angle message takes two lines, and 181 degrees adds the range error in front of
        // them.
        ASSERT_EQ(result.lines.size(), beyondRange ? 3 : 2) << what.toStdString();
        if (beyondRange) {
            EXPECT_EQ(result.lines[0], "ERROR : Strut 1 (Angle): Angle 181 is out of range (-180 to 180)");
        }
        const int first = beyondRange ? 1 : 0;
        EXPECT_EQ(result.lines[first], c.line) << what.toStdString();
        EXPECT_TRUE(result.lines[first + 1].endsWith(" for strut 1.")) << what.toStdString();
        EXPECT_EQ(result.status, CheckDataErrors);
    }
}

TEST(CheckData, UndrainedMaterialsShareTheirNotesButKeepTheirOwnKrCheck)
{
    WallModel w = CleanWall();
    VekKervMaterial clay = UndrainedClay();
    clay.m_dShapeFac = 0.5;
    clay.m_dKratio = 0.8;
    // push_back stores a copy, so the change of m_dKratio that follows affects material 3 only.
    // Neither clay is placed in the soil of the wall: these checks go through the material list,
    // not the materials in use.
    w.model.m_materials.push_back(clay);
    clay.m_dKratio = 1.0;
    w.model.m_materials.push_back(clay);
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataWarnings);
    // Kr 0.8 is inside the usual range of 0.1 to 1.01, so the first line comes from a separate
    // check on undrained soil, which 1.0 passes. The shape factor warning and the note apply to
    // both clays but are printed once.
    EXPECT_EQ(c.lines, (QStringList{"WARNING: Kr value may be incorrect for material 2",
                                    "WARNING : Shape factors less than 1 may give rise to unacceptable",
                                    "effective stresses for undrained behaviour.", "Check accompanying spreadsheet.",
                                    "NOTE : Missing material(s) for effective stress params",
                                    "in undrained pore pressure calcs. (ignore if not using feature)"}));
}

// Stage 0 is the ground at rest: an undrained material whose pore pressures
// the program calculates (it names its effective-stress material) cannot
// stand in it. The analysis-messages help page lists the refusal with its
// remedy, and the remedy clears it: the drained material in stage 0, the
// undrained one from the first dig.
TEST(CheckData, UndrainedPorePressuresAreRefusedInStageZeroAsTheHelpSays)
{
    WallModel w = CleanWall();
    VekKervMaterial clay = UndrainedClay();
    clay.m_dKratio = 1.0;
    clay.m_nEffParamRef = 1; // the sand's effective-stress parameters
    // Materials are numbered from 1 in the order they are added: the sand is 1 and this clay
    // becomes 2, the number given to SetSoil below.
    w.model.m_materials.push_back(clay);
    const QString refusal = QStringLiteral("ERROR : Undrained pore pressures can not be calculated for Stage 0.");
    for (int stage : {0, 1})
        w.SetSoil(stage, 0, 0, Nodes - 1, 2);
    Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataErrors);
    EXPECT_TRUE(c.lines.contains(refusal)) << c.report.toStdString();

    // The test reads the help page from the source tree, so the wording of the refusal in the
    // program and in the page must change together.
    QFile help(QStringLiteral(KERV_SOURCE_DIR "/res/help/analysis.md"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll());
    // The refusal must fill a whole table cell, bars included; the same words in running text
    // would not be found.
    const qsizetype row = page.indexOf(QStringLiteral("| ") + refusal + QStringLiteral(" |"));
    ASSERT_GE(row, 0) << "the help lists the refusal";
    // Cut from the start of the cell to the end of its line, so the remedy must stand in the same
    // table row as the refusal.
    const QString remedy = page.mid(row, page.indexOf(QLatin1Char('\n'), row) - row);
    EXPECT_TRUE(remedy.contains(QStringLiteral("give stage 0 the drained material"))
                && remedy.contains(QStringLiteral("from the first stage that digs")))
        << remedy.toStdString();

    // Applies the remedy as the page words it: only stage 0 goes back to the sand, and stage 1
    // keeps the clay that was refused before.
    w.SetSoil(0, 0, 0, Nodes - 1, 1);
    c = Check(w.model);
    EXPECT_FALSE(c.lines.contains(refusal)) << c.report.toStdString();
    // Warnings may remain, so the status is only required not to be an error.
    EXPECT_NE(c.status, CheckDataErrors) << c.report.toStdString();
}

TEST(CheckData, NamesAppearUnchanged)
{
    WallModel w = CalculatedCoefficientsWall();
    VekKervMaterial& sand = w.model.m_materials[0];
    // The name holds %1, which a later QString::arg call would replace, and the set name below
    // holds %s, which a printf-style format would consume. Both must come out as typed.
    sand.SetName(QStringLiteral("Sand %1 \"A\""));
    sand.m_nDrain_Undrain = 2;
    // The sand is material 1, so this reference points at itself.
    sand.m_nEffParamRef = 1;
    sand.m_dKratio = 1.0;
    // The slope lies between the factored angle and the entered phi of 30: tan 30 / 1.25 = 0.462,
    // which is 24.8 degrees. Only sets that reduce tan phi far enough are reported.
    sand.m_dBeta = 27.0; // steeper than the factored 24.8 degrees of DA1-2
    w.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    // The copy has the factors of DA1-2, so it must fail in the same way under its own name. The
    // assertion that follows guards the fixed index 16: if the order of the sets changes, the test
    // stops there.
    w.model.m_factorSets.push_back(w.model.m_factorSets[16]);
    ASSERT_EQ(w.model.m_factorSets.back().Name(), "DA1-2");
    w.model.m_factorSets.back().SetName(QStringLiteral("Mine %s"));
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataErrors);
    EXPECT_TRUE(c.report.contains("ERROR : Undrained material 1 - Sand %1 \"A\" refers to itself for effecttive stress "
                                  "parameters.\r\n"));
    EXPECT_TRUE(c.report.contains("\r\nERROR: factored phi lower than angle of sloping ground (material 1, set DA1-2)."
                                  "\r\nEarth pressure calculation would be incorrect.\r\n"));
    EXPECT_TRUE(c.report.contains("(material 1, set Mine %s)."));
    EXPECT_FALSE(c.report.contains("set DA1-1")); // DA1-1 leaves tan phi unfactored
}

// What the engine could not analyse soundly is refused before it runs.
TEST(CheckData, RefusesWhatTheAnalysisCannotTake)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> set;
        const char* line;
    };
    const auto seismic = [](KervData& m) {
        m.m_stages.back().m_Seismic.SetDoSeismic(true);
        m.m_stages.back().m_Seismic.m_dAg = 2.0;
        // Every material gets the seismic data the check asks for, so a case that uses this helper
        // lacks just the one value it then takes away.
        for (VekKervMaterial& material : m.m_materials) {
            material.m_Seismic.m_dSmallStrainE = 100e6;
            material.m_Seismic.m_dSatDensity = material.m_Seismic.m_dDryDensity = 19000.0;
        }
    };
    const Case cases[] = {
        {"iterations", [](KervData& m) { m.m_stages[1].m_Converge.m_nMaxIterations = 0; },
         "ERROR : Stage 1, convergence control (MaxIterations): Maximum number of iterations 0 is out of range (1 to "
         "100000)"},
        {"seismic r 0",
         [&](KervData& m) {
             seismic(m);
             m.m_materials[0].m_Seismic.m_dR = 0.0;
         },
         "ERROR : r is 0 for material 1, so seismic kh cannot be calculated."},
        {"small-strain stiffness",
         [&](KervData& m) {
             // Must come after the seismic call, which would otherwise write 100e6 over the zero.
             seismic(m);
             m.m_materials[0].m_Seismic.m_dSmallStrainE = 0.0;
         },
         "ERROR : Small-strain stiffness not set for material 1 used in seismic stage 1"},
        {"effective-stress material",
         [](KervData& m) {
             // The wall has a single material, so 2 refers past the end of the list.
             m.m_materials[0].m_nEffParamRef = 2;
         },
         "ERROR : Material 1 -  refers to a missing material for effective stress parameters."},
        {"water level no wall has",
         [](KervData& m) { m.m_stages[0].m_LeftWater.m_vPoints.at(0).m_dLevel = 1e308; },
         "ERROR : Water data, left side of stage 0, point 1: the level (Level): Water level 1e+308 m is out of range "
         "(-10000 to 10000 m)"},
        // The moduli at the bottom node are read where the stage specifies them (Generate 0).
        {"negative modulus at the rigid boundary",
         [](KervData& m) {
             // The left modulus is valid, so the right one is at fault. -1e6 Pa appears in the
             // message as -1000 kPa.
             m.m_stages[1].m_Analysis.m_nGenerate = 0;
             m.m_stages[1].m_Analysis.m_dELeft = 1e6;
             m.m_stages[1].m_Analysis.m_dERight = -1e6;
         },
         "ERROR : Stage 1, analysis data (ERight): E at the rigid boundary -1000 kPa is out of range (greater than 0 "
         "and at most 99900000 kPa)"},
        {"zone material", [](KervData& m) { m.m_stages[0].m_vNodes[5].m_nRightZone = 2; },
         "ERROR : Soil zone refers to a missing material (Stage 0)"},
        {"Poisson's ratio 0.5 with Mindlin",
         [](KervData& m) {
             // Method 1 is Mindlin. Its upper bound excludes 0.5 itself, which is the value tried
             // here.
             m.m_stages[1].m_Analysis.m_nAnalysisMethod = 1;
             m.m_stages[1].m_Analysis.m_dPoissonRatio = 0.5;
         },
         "ERROR : Stage 1: Global Poisson's ratio: Mindlin needs a value of at least 0.0001 and below 0.5."},
        {"node count", [](KervData& m) { m.m_stages[1].m_vNodes.pop_back(); },
         "ERROR : Stage 1 does not have the same number of nodes as stage 0"},
        {"soil model outside the list",
         [](KervData& m) {
             // The finding expected for a method number outside the list is the zero boundary
             // distance, so such a number must not let the distance go unchecked.
             m.m_stages[1].m_Analysis.m_nAnalysisMethod = 7;
             m.m_stages[1].m_Analysis.m_dBoundaryDistLeft = 0.0;
         },
         "ERROR : Zero boundary distance (Stage 1): left side (Analysis data, boundary distance Left; "
         "BoundaryDistLeft in a data file)"},
        // Springs take the boundary distance as every node's spring length from stage 1 on.
        {"springs without boundary distance",
         [](KervData& m) {
             for (auto& stage : m.m_stages)
                 stage.m_Analysis.m_nAnalysisMethod = 2;
             m.m_stages[1].m_Analysis.m_dBoundaryDistRight = 0.0;
         },
         "ERROR : Zero boundary distance (Stage 1): right side (Analysis data, boundary distance Right; "
         "BoundaryDistRight in a data file)"},
    };
    for (const Case& c : cases) {
        WallModel w = CleanWall();
        c.set(w.model);
        const Checked result = Check(w.model);
        EXPECT_EQ(result.status, CheckDataErrors) << c.name;
        // Looks for the line anywhere in the report, since one edit may lead to further findings.
        EXPECT_TRUE(result.lines.contains(c.line)) << c.name << ":\n" << result.report.toStdString();
    }
}

TEST(CheckData, IntegralBridgeStageNeedsCurvesThatExist)
{
    WallModel w = CleanWall();
    w.Stage(1).m_vLeftLayers = {VekLayer(0.0, 1)};
    w.Stage(1).m_vRightLayers = {VekLayer(-1.875, 1)};
    w.AddStrut(1, 0, 1e9);
    w.Stage(1).m_Analysis.SetIntegralBridgeCalcs(true);
    VekKervMaterial& sand = w.model.m_materials[0];
    sand.m_nIBStiffnessCurve = 2;
    // The bridge set-up must be clean first, otherwise the errors below could come from the layers
    // or the strut. Check works on a copy, so calling it again for the message is harmless.
    EXPECT_EQ(Check(w.model).status, CheckDataClean) << Check(w.model).report.toStdString();

    // Derived from the size of the list, so the number stays beyond its end however many K* curves
    // the default data holds.
    sand.m_nIBKdCurve = 2 + static_cast<int>(w.model.m_integralBridgeData.m_vKpCurves.size());
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataErrors);
    EXPECT_EQ(c.lines.size(), 1);
    EXPECT_TRUE(c.report.startsWith("ERROR : Material 1 uses K* curve")) << c.report.toStdString();

    // 0 is accepted as a K* curve, so this takes the previous error out of the next report.
    sand.m_nIBKdCurve = 0;
    sand.m_nIBStiffnessCurve = 1;
    // The wall has one strut, so index 2 refers to nothing. Together with stiffness curve 1 this
    // gives two errors in one report, the strut first.
    w.model.m_integralBridgeData.m_nDeckStrutIndex = 2;
    EXPECT_EQ(Check(w.model).lines,
              (QStringList{"ERROR : Invalid deck strut index referenced in integral bridge analysis data.",
                           "ERROR : Invalid stiffness curve specified for material 1."}));
}

TEST(CheckData, LoadFactorTypesUnusualForTheCodeAreNamed)
{
    WallModel w = CalculatedCoefficientsWall();
    w.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    w.AddPointLoad(1, 3, 1000.0);
    w.model.m_wallLoads[0].m_nLoadType = 27; // an AASHTO load type
    VekSurcharge load;
    load.m_nStageIn = 1;
    load.m_nFactorType = 37; // variable unfavourable: used with Eurocode 7
    // Load 1 has a type that suits the code and load 2 does not. Only load 2 may be named, which
    // also shows that the number in the message is the position in the list.
    w.model.m_surcharges = {load, load};
    w.model.m_surcharges[1].m_nFactorType = 27;
    const Checked c = Check(w.model);
    EXPECT_EQ(c.status, CheckDataWarnings);
    // Each warning takes two lines. The comparison stops after four because the general advice on
    // partial factors follows when Eurocode 7 is selected.
    EXPECT_EQ(c.lines.mid(0, 4),
              (QStringList{"WARNING: The partial factor type selected for wall load 1 is not typically used with the",
                           "selected code.",
                           "WARNING: The partial factor type selected for load 2 is not typically used with the",
                           "selected code."}));
}

TEST(CheckData, SofteningUnchangedDespiteExcavationOfUndrainedSoil)
{
    WallModel w = CleanWall();
    VekKervMaterial& clay = w.model.m_materials[0];
    clay.m_nDrain_Undrain = 2;
    clay.m_dKratio = 1.0;
    const QString line = "WARNING: Softening parameters in Stage 1 are unchanged in spite of excavation on right side.";
    EXPECT_TRUE(Check(w.model).lines.contains(line));
    // A softening depth on the dug side is enough to silence the warning, with the soil still
    // undrained.
    w.Stage(1).m_Analysis.m_dSofteningDepthRight = 1.0;
    EXPECT_FALSE(Check(w.model).lines.contains(line));
    // The depth goes back to 0 below, so the missing warning in the last check is due to the
    // drained soil alone.
    clay.m_nDrain_Undrain = 1;
    w.Stage(1).m_Analysis.m_dSofteningDepthRight = 0.0;
    EXPECT_FALSE(Check(w.model).lines.contains(line));
}
