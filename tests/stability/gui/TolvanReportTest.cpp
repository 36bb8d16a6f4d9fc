// The stability report: its plain-text form for a cantilever, the rows of
// a propped wall, failures and skipped stages, swapped sides.
#include "stability/gui/core/TolvanReport.h"

#include "app/KervDoc.h"
#include "common/SeismicHandChecks.h"
#include "input/core/LayerTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/gui/core/ReportRender.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/StabilityTestModel.h"
#include "stability/TolvanSetResults.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>

namespace {

QString Report(const KervData& model, int resultSet = 0, const QString& notes = {})
{
    TolvanReport report;
    Pelix::ReportDocument doc;
    report.WriteOutput(doc, model, model.Units(), resultSet, notes);
    return Pelix::ReportToPlainText(doc);
}

void Check(StabilityTestModel& m)
{
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    ASSERT_TRUE(runner.Execute()) << ui.Messages().join('\n').toStdString();
}

// A cantilever dug 3 m into dry sand, fixed earth.
StabilityTestModel Cantilever()
{
    StabilityTestModel m;
    m.model.m_tolvanOptions.m_dInterval = 1.0;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    m.model.m_stages[0].SetName(QStringLiteral("Initial"));
    m.model.m_stages[1].SetName(QStringLiteral("Dig"));
    return m;
}

// The text from a line on to the end.
QString From(const QString& text, const QString& start) { return text.mid(text.indexOf(start)); }

} // namespace

// Active pressure Ka g z: 6.667 kPa at 1 m; moment Ka g z^3 / 6 = 30 kN.m/m
// and shear Ka g z^2 / 2 = 30 kN/m at dig level; the base is 100 intervals
// below the ground.
TEST(TolvanReport, CantileverPlainText)
{
    StabilityTestModel m = Cantilever();
    Check(m);
    const QString text = Report(m.model);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Materials\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Notes")));
    EXPECT_FALSE(text.contains(QStringLiteral("Warning")));
    const QString golden = QString::fromUtf8(R"(Stage 1: Dig
============
Analysis Options
================
Collapse mechanism : fixed earth

Calculation interval [m] 1

Iteration limit 1000

Base of problem [m] -100

Water pressure balance : OFF

Material Layers : LEFT
======================
No.  Top level  Description
        [m]
---------------------------
  1          0  Sand

Material Layers : RIGHT
=======================
No.  Top level  Description
        [m]
---------------------------
  1         -3  Sand

Results of Analysis
===================
The required toe level of the wall [m] = -5.946

Ground level active side [m] = 0

Ground level passive side [m] = -3

Level          Left               Right         Bending Moment  Shear Force
         Pe      u    Soil  Soil   Pe      u
 [m]    [kPa]  [kPa]              [kPa]  [kPa]     [kN·m/m]       [kN/m]
---------------------------------------------------------------------------
     0      0      0     1     0      0      0               0            0
    -1  6.667      0     1     0      0      0          -1.111        3.333
    -2  13.33      0     1     0      0      0          -8.889        13.33
    -3     20      0     1     1      0      0             -30           30
    -4  26.67      0     1     1     60      0          -61.11        23.33
    -5  33.33      0     1     1    120      0          -58.89       -36.67
-5.633    338      0     1     1  17.56      0          -16.03       -102.2
-5.738  344.3      0     1     1  18.25      0          -7.118        -68.5
-5.842  350.5      0     1     1  18.95      0          -1.753       -34.18
-5.946  356.8      0     1     1  19.64      0        -0.00178       0.7189


Largest bending moment [kN·m/m] = -67.5 at level [m] = -4.5 (zero shear, between two levels of the table)

Toe depths from stability analysis
==================================
 Stage   Calculated toe level [m] OD  Calculation interval [m]  Analysis successful?        Reason for failure
---------------------------------------------------------------------------------------------------------------------
Stage 0             N.A.                        N.A.                    N.A.          Analysis skipped: Initial stage
Stage 1            -5.946                      1.000                    Yes           N.A.

)");
    EXPECT_EQ(From(text, QStringLiteral("Stage 1: Dig")).toStdString(), golden.toStdString());
}

// The largest moment is where the shear is zero. The cantilever above by
// hand: below the dig at depth x the shear is Ka g (3 + x)^2 / 2 - Kp g x^2 / 2,
// zero at x = 1.5 m (-4.5 m), where the moment is
// g / 6 (Ka 4.5^3 - Kp 1.5^3) = 67.50 kN.m/m; at 1 m the table's levels -4 and
// -5 m give only 61.11 and 58.89. The report's line gives the peak at every
// interval, in either unit system, dug on either side, at a datum; its sign is
// the table's (turned over with a wall dug on its left).
TEST(TolvanReport, LargestMomentIsThePeakWhereTheShearIsZero)
{
    using Pelix::Data::CUnit;
    const QRegularExpression line(QStringLiteral(
        "Largest bending moment (\\[[^]]+\\]) = (\\S+) at level (\\[[^]]+\\]) = (\\S+)( \\(zero shear, between two levels "
        "of the table\\))?\n"));
    for (const double interval : {1.0, 0.1})
    for (const auto system : {CUnit::System::Metric, CUnit::System::USCustomary})
    for (const bool dugOnRight : {true, false})
    for (const double datum : {0.0, 100.0}) {
        SCOPED_TRACE(testing::Message() << "interval " << interval << (system == CUnit::System::Metric ? " metres" : " feet")
                                        << (dugOnRight ? " dug right" : " dug left") << " datum " << datum);
        StabilityTestModel m;
        m.model.m_tolvanOptions.m_dInterval = interval;
        m.AddStage(datum, datum);
        if (dugOnRight)
            m.AddStage(datum, datum - 3.0);
        else
            m.AddStage(datum - 3.0, datum);
        m.model.Units().SetSystem(system);
        Check(m);
        ASSERT_EQ(m.Final(1).m_nResultCode, 0);
        const QString text = Report(m.model);
        const QRegularExpressionMatch match = line.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        const CUnit& units = m.model.Units();
        EXPECT_EQ(match.captured(1), units.Label(Pelix::Dimension::MomentPerRun, true, false));
        EXPECT_EQ(match.captured(3), units.Label(Pelix::Dimension::Length, true, false));
        const double moment = match.captured(2).toDouble() / units.Conversion(Pelix::Dimension::MomentPerRun);
        const double level = match.captured(4).toDouble() / units.Conversion(Pelix::Dimension::Length);
        EXPECT_NEAR(moment, (dugOnRight ? -1.0 : 1.0) * 67500.0, 67500.0 * 1e-3);
        EXPECT_NEAR(level, datum - 4.5, 0.5e-3 * std::abs(datum - 4.5));
        // At 1 m the peak lies between the levels -4 and -5 m; at 0.1 m, at one of them.
        EXPECT_EQ(match.captured(5).isEmpty(), interval < 0.5);
    }
}

// Between two levels the check's pressures can kink (a water table, a layer
// boundary) and a strut can act: the largest moment found at 1 m stays that
// of a fine interval, where the table's own largest is the peak.
TEST(TolvanReport, LargestMomentBetweenCoarseLevelsIsTheFinePeak)
{
    using Pelix::Data::VekGroundWater;
    struct Case
    {
        const char* name;
        double tolerance; // of the fine peak
        std::function<void(StabilityTestModel&)> build;
    };
    const Case cases[] = {
        {"cantilever, water at -1.5 m behind and -3.5 m in front", 2e-3,
         [](StabilityTestModel& m) {
             m.AddStage(0.0, 0.0);
             m.AddStage(0.0, -3.0);
             for (Pelix::Data::VekKervStage& stage : m.model.m_stages) {
                 stage.Water(0).m_vPoints = {VekGroundWater::Point(0.0, -1.5, 0.0)};
                 stage.Water(1).m_vPoints = {VekGroundWater::Point(0.0, -3.5, 0.0)};
             }
         }},
        // The soil changes between the levels -4 and -5 m, near the peak: the pressures jump there, and the
        // peak found from the levels on either side falls short by about 0.7 % (66.62 against 67.07 kN.m/m).
        {"cantilever in two soils, the lower from -4.3 m", 1e-2,
         [](StabilityTestModel& m) {
             m.model.m_materials.push_back(StabilityTestModel::Sand(0.25, 4.0));
             m.AddStage(0.0, 0.0);
             m.AddStage(0.0, -3.0);
             for (Pelix::Data::VekKervStage& stage : m.model.m_stages)
                 for (int side : {0, 1})
                     stage.Layers(side).push_back(Pelix::Data::VekLayer(-4.3, 2));
         }},
        {"propped at -1.5 m, free earth", 2e-3,
         [](StabilityTestModel& m) {
             m.AddStage(0.0, 0.0);
             m.AddStage(0.0, -6.0);
             m.UseFreeEarth(1, m.AddStrut(-1.5, 1));
         }},
        {"strut force 40 kN/m at -2.5 m on a cantilever", 2e-3,
         [](StabilityTestModel& m) {
             m.AddStage(0.0, 0.0);
             m.AddStage(0.0, -4.0);
             m.AddStrut(-2.5, 1, 40000.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double largest[2] = {}, coarseTable = 0.0;
        for (const double interval : {1.0, 0.01}) {
            StabilityTestModel m;
            m.model.m_tolvanOptions.m_dInterval = interval;
            c.build(m);
            Check(m);
            ASSERT_EQ(m.Final(1).m_nResultCode, 0) << interval;
            const std::optional<TolvanLargestMoment> peak = TolvanSetResults(m.model, 0).LargestMoment(1);
            ASSERT_TRUE(peak.has_value());
            largest[interval < 0.5 ? 1 : 0] = peak->m_dMoment;
            double table = 0.0;
            for (const auto& row : m.Final(1).m_vRows)
                table = std::max(table, std::abs(row.m_dBendingMoment));
            if (interval < 0.5)
                EXPECT_NEAR(std::abs(peak->m_dMoment), table, 1e-4 * table);
            else
                coarseTable = table;
        }
        EXPECT_NEAR(largest[0], largest[1], c.tolerance * std::abs(largest[1])) << largest[0] << " at 1 m";
        // Nearer the peak than the table's largest at 1 m.
        EXPECT_LT(std::abs(std::abs(largest[0]) - std::abs(largest[1])), std::abs(coarseTable - std::abs(largest[1])))
            << coarseTable << " in the table at 1 m";
    }
}

// A water point at or below the rigid boundary with no pressure leaves its side
// dry in the wall analysis, and so in the check: the dry cantilever above keeps
// its toe -5.946 m. A toe below the rigid boundary is reported as such.
TEST(TolvanReport, WaterAtTheRigidBoundaryIsDryAndADeeperToeIsReported)
{
    const struct { const char* name; double boundary, water, pressure; bool dry, warned; } cases[] = {
        {"dry at a shallow boundary", -5.0, -5.0, 0.0, true, true},
        {"dry below a shallow boundary", -5.0, -7.0, 0.0, true, true},
        {"dry at a deep boundary", -20.0, -20.0, 0.0, true, false},
        {"pressure at the boundary is water", -5.0, -5.0, 10000.0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StabilityTestModel m = Cantilever();
        m.model.m_nodeGenParams.m_dRigidBoundaryLevel = c.boundary;
        for (Pelix::Data::VekKervStage& stage : m.model.m_stages) {
            for (int side : {0, 1})
                stage.Water(side).m_vPoints = {Pelix::Data::VekGroundWater::Point(0.0, c.water, c.pressure)};
        }
        Check(m);
        const double toe = m.Final(1).GetToeLevel();
        if (c.dry)
            EXPECT_NEAR(toe, -5.946, 0.0005);
        else
            EXPECT_GT(std::fabs(toe + 5.946), 0.01);
        const QString warning =
            QStringLiteral("Warning: the required toe level lies below the rigid boundary of the model [m] = %1")
                .arg(c.boundary);
        EXPECT_EQ(Report(m.model).contains(warning), c.warned) << Report(m.model).toStdString();
    }
}

// The base of the problem is where the check's levels end: 100 m below the
// retained (higher) ground, rounded up to whole intervals, whatever the
// model's rigid boundary. Interval 0.3 m: 334 intervals, 100.2 m.
TEST(TolvanReport, BaseOfProblemIsWhereTheChecksLevelsEnd)
{
    using Pelix::Data::CUnit;
    const struct { const char* name; double left, right, interval; CUnit::System units; const char* base; } cases[] = {
        {"left retained at +5, 0.3 m intervals", 5.0, 2.0, 0.3, CUnit::System::Metric, "Base of problem [m] -95.2"},
        {"right retained at +2", -3.0, 2.0, 1.0, CUnit::System::Metric, "Base of problem [m] -98"},
        {"US units", 0.0, -3.0, 1.0, CUnit::System::USCustomary, "Base of problem [ft] -328.1"},
    };
    for (const auto& c : cases) {
        StabilityTestModel m;
        m.model.m_tolvanOptions.m_dInterval = c.interval;
        m.AddStage(std::max(c.left, c.right), std::max(c.left, c.right));
        m.AddStage(c.left, c.right);
        m.model.m_nodeGenParams.m_dRigidBoundaryLevel = -30.0;
        m.model.Units().SetSystem(c.units);
        Check(m);
        ASSERT_EQ(m.Final(1).m_nResultCode, 0) << c.name;
        const QString text = From(Report(m.model), QStringLiteral("Stage 1"));
        EXPECT_TRUE(text.contains(QLatin1String(c.base) + QLatin1Char('\n'))) << c.name << text.toStdString();
    }
}

// Higher ground on the right: the check's back side is the right one, and
// the report still puts each side's values under its own heading, however
// the dug left side is written: one layer at the dig, or the soil dug away
// above it kept as a layer without material (which may stand above the
// retained ground). The check's base is 100 intervals below the retained
// ground; the toe of the 3 m dig is 5.944 m down.
TEST(TolvanReport, SwappedSidesStayInTheirColumns)
{
    using Pelix::Data::VekLayer;
    const struct { const char* name; std::vector<VekLayer> left; } cases[] = {
        {"left dug to -3", {VekLayer(-3.0, 1)}},
        {"left dug away to -3", {VekLayer(0.0, 0), VekLayer(-3.0, 1)}},
        {"left dug away from +2 to -3", {VekLayer(2.0, 0), VekLayer(-3.0, 1)}},
    };
    for (const auto& c : cases) {
        StabilityTestModel m;
        m.model.m_tolvanOptions.m_dInterval = 1.0;
        m.AddStage(0.0, 0.0);
        m.AddStage(-3.0, 0.0);
        m.model.m_stages[1].m_vLeftLayers = c.left;
        Check(m);
        ASSERT_EQ(m.Final(1).m_nResultCode, 0) << c.name;
        EXPECT_NEAR(m.Final(1).GetToeLevel(), -5.9443, 0.01) << c.name;
        const auto& row = m.Final(1).m_vRows[1]; // 1 m below ground, retained side only
        ASSERT_GT(row.m_dBackEffectiveEarthPressure, 0.0) << c.name;
        const QString text = Report(m.model);
        EXPECT_TRUE(text.contains(QStringLiteral("Ground level active side [m] = 0\n"))) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("Ground level passive side [m] = -3\n"))) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("Base of problem [m] -100\n"))) << c.name;
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n +-1 +0 +0 +0 +1 +6.667 +0")))) << c.name;
    }
}

// The note on how undrained layers near the ground are treated appears
// only for a model that has an undrained material.
TEST(TolvanReport, UndrainedNoteOnlyWithUndrainedLayers)
{
    for (const int drainage : {1, 2}) {
        StabilityTestModel m = Cantilever();
        m.model.m_materials[0].m_nDrain_Undrain = drainage;
        Check(m);
        EXPECT_EQ(Report(m.model).contains(QStringLiteral("For the undrained layers close to the ground")), drainage == 2)
            << drainage;
    }
}

TEST(TolvanReport, NotesWarningAndMissingResults)
{
    StabilityTestModel m = Cantilever();
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    // Before any check: input sections only, no results or summary.
    QString text = Report(m.model, 0, QStringLiteral("Job note"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Notes\n=====\nJob note\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Warning: Kerv has features")));
    EXPECT_TRUE(text.contains(QStringLiteral("Material Layers : RIGHT")));
    EXPECT_FALSE(text.contains(QStringLiteral("Results of Analysis")));
    EXPECT_FALSE(text.contains(QStringLiteral("Toe depths")));
    // A result set index past the sets is no results, not a crash.
    Check(m);
    EXPECT_FALSE(Report(m.model, 5).contains(QStringLiteral("Toe depths")));
}

// A propped wall, free earth about its strut: the strut force line, the
// strut table and the rows near the strut carrying its force in the shear.
TEST(TolvanReport, ProppedFreeEarth)
{
    StabilityTestModel m;
    m.model.m_tolvanOptions.m_dInterval = 0.5;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    const int strut = m.AddStrut(-1.0, 1);
    m.model.m_struts[strut].m_dPrestress = 10000.0;
    m.AddStrut(-2.0, 5); // never in stage 1
    m.UseFreeEarth(1, strut);
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    const QString text = Report(m.model);
    EXPECT_TRUE(text.contains(QStringLiteral("Collapse mechanism : free earth\n\nStrut restraint level [m] -1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Horizontal strut force [kN/m] = ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strut properties")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n +1 +-1 +10\n"))));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\n +2 +-2 "))));
    // Rows whose shear holds a strut's point force are followed by the bare shear.
    int doubled = 0;
    for (const auto& row : m.Final(1).m_vRows)
        doubled += std::abs(row.m_dElevation + 1.0) <= 0.25 ? 1 : 0;
    const QStringList lines = From(text, QStringLiteral("Level")).split('\n');
    int shearRows = 0;
    for (const QString& line : lines)
        shearRows += line.trimmed().startsWith(QStringLiteral("-1 ")) ? 1 : 0;
    EXPECT_EQ(shearRows, 2 * doubled);
}

TEST(TolvanReport, FailedAndSkippedStages)
{
    StabilityTestModel m = Cantilever();
    m.AddStage(0.0, -3.0); // no change: skipped
    m.model.m_stages[2].SetName(QStringLiteral("Same"));
    Check(m);
    m.model.m_setResults[0].m_vStabResults[1].m_nResultCode = 6;
    m.model.m_stages[1].m_StabilityParams.m_nResultCode = 6;
    const QString text = Report(m.model);
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Stage 1 : Solution not found within maximum number of iterations\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stage 2 : Analysis skipped: No change in data from previous stage\n")));
    const QString summary = From(text, QStringLiteral("Toe depths"));
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Stage 1 +N.A. +1.000 +No "))));
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Stage 2 +N.A. +N.A. +N.A. "))));
}

namespace {

// The report of the model's first result set.
Pelix::ReportDocument Written(const KervData& model)
{
    TolvanReport report;
    Pelix::ReportDocument doc;
    report.WriteOutput(doc, model, model.Units(), 0, {});
    return doc;
}

// The table that follows the heading.
const Pelix::ReportTable* TableAfter(const Pelix::ReportDocument& doc, const QString& heading)
{
    bool found = false;
    for (const Pelix::ReportBlock& block : doc.Blocks()) {
        found = found || (block.kind == Pelix::ReportBlock::Kind::Heading && block.text == heading);
        if (found && block.kind == Pelix::ReportBlock::Kind::Table)
            return &block.table;
    }
    return nullptr;
}

} // namespace

// The surcharge table shows the input value and the factor applied to it;
// the design table the factored value, in bold where a factor applied.
TEST(TolvanReport, SurchargesShowTheirInputAndFactor)
{
    StabilityTestModel m = Cantilever();
    m.model.m_nodeGenParams.m_nFactorSetType = Pelix::VekGlobal::FactorSetEurocode7;
    m.model.m_factorSets[0].m_nType = Pelix::VekGlobal::FactorSetEurocode7;
    m.model.m_factorSets[0].m_bUseInAnalysis = true;
    for (double factor : {1.3, 1.0}) {
        Pelix::Data::VekSurcharge load;
        load.SetStageIn(1);
        load.SetVertLoadIntensity(10000.0);
        load.SetLoadFactoring(2);
        load.SetLoadFactor(factor);
        m.model.m_surcharges.push_back(load);
    }
    Check(m);
    TolvanReport report;
    Pelix::ReportDocument doc;
    report.WriteOutput(doc, m.model, m.model.Units(), 0, {});
    const Pelix::ReportTable* input = TableAfter(doc, QStringLiteral("Surcharge Loads"));
    const Pelix::ReportTable* design = TableAfter(doc, QStringLiteral("Surcharge Design properties"));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(input->rows.size(), 4u);   // titles, units, two loads
    ASSERT_EQ(design->rows.size(), 4u);
    // Uniform loads: no offset or width cells.
    EXPECT_EQ(input->rows[2].cells.size(), 6u);
    EXPECT_EQ(design->rows[2].cells.size(), 4u);
    const auto cell = [](const Pelix::ReportTable* t, int row, int col) { return t->rows[row].cells[col]; };
    EXPECT_EQ(cell(input, 2, 1).text, QStringLiteral("Left"));
    EXPECT_EQ(cell(input, 2, 3).text, QStringLiteral("10"));
    EXPECT_EQ(cell(input, 2, 5).text, QStringLiteral("1.3"));
    EXPECT_EQ(cell(input, 3, 5).text, QStringLiteral("1"));
    EXPECT_EQ(cell(design, 2, 3).text, QStringLiteral("13"));
    EXPECT_EQ(cell(design, 3, 3).text, QStringLiteral("10"));
    EXPECT_NE(cell(design, 2, 3).flags, cell(design, 3, 3).flags);   // bold only where factored
}

// Both surcharge tables name the side the load was put on, also where the
// check retains the right side (and so turns its copies' sides).
TEST(TolvanReport, SurchargeSidesAreThoseOfTheInput)
{
    const struct { const char* name; double left, right; int side; double level; const char* text; bool dugAway; } cases[] = {
        {"left retained, load on the left", 0.0, -3.0, 0, 0.0, "Left", false},
        {"right retained, load on the right", -3.0, 0.0, 1, 0.0, "Right", false},
        {"right retained, load on the dug left", -3.0, 0.0, 0, -3.0, "Left", false},
        {"left dug away to -3, load on the right", -3.0, 0.0, 1, 0.0, "Right", true},
    };
    for (const auto& c : cases) {
        StabilityTestModel m;
        m.AddStage(0.0, 0.0);
        m.AddStage(c.left, c.right);
        if (c.dugAway) // the soil above the dig kept as a layer without material
            m.model.m_stages[1].m_vLeftLayers.insert(m.model.m_stages[1].m_vLeftLayers.begin(),
                                                     Pelix::Data::VekLayer(0.0, 0));
        m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
        m.model.m_factorSets = {StabilityTestModel::Eurocode7Set(QStringLiteral("DA1-1"))};
        Pelix::Data::VekSurcharge load;
        load.SetStageIn(1);
        load.SetLoadSide(c.side);
        load.SetLevelLoad(c.level);
        load.SetVertLoadIntensity(10000.0);
        load.SetLoadFactoring(2);
        load.SetLoadFactor(1.3);
        m.model.m_surcharges = {load};
        Check(m);
        const Pelix::ReportDocument doc = Written(m.model);
        for (const char* heading : {"Surcharge Loads", "Surcharge Design properties"}) {
            const Pelix::ReportTable* table = TableAfter(doc, QLatin1String(heading));
            ASSERT_NE(table, nullptr) << c.name << ", " << heading;
            ASSERT_EQ(table->rows.size(), 3u) << c.name << ", " << heading; // titles, units, the load
            EXPECT_EQ(table->rows[2].cells[1].text, QLatin1String(c.text)) << c.name << ", " << heading;
        }
    }
}

// Each set's report shows that set's own surcharge factor, codes,
// intervals and toe levels, whichever set was checked last.
TEST(TolvanReport, EachSetShowsItsOwnResults)
{
    TwoFactorSets m;
    Check(m);
    ASSERT_NE(m.Final(2, 0).m_nResultCode, 0);
    ASSERT_EQ(m.Final(2, 1).m_nResultCode, 0);
    const struct { int set; const char* factor; const char* pressure; const char* stage2; } cases[] = {
        {0, "1.3", "13", "Stage 2 +N.A. +4.000 +No +Required toe level is below base"},
        {1, "1.111", "11.11", "Stage 2 +-[0-9]+\\.[0-9]{3} +0.500 +Yes +N.A."},
    };
    for (const auto& c : cases) {
        TolvanReport report;
        Pelix::ReportDocument doc;
        report.WriteOutput(doc, m.model, m.model.Units(), c.set, {});
        const Pelix::ReportTable* input = TableAfter(doc, QStringLiteral("Surcharge Loads"));
        const Pelix::ReportTable* design = TableAfter(doc, QStringLiteral("Surcharge Design properties"));
        ASSERT_NE(input, nullptr) << c.set;
        ASSERT_NE(design, nullptr) << c.set;
        EXPECT_EQ(input->rows[2].cells[5].text, QLatin1String(c.factor)) << c.set;
        EXPECT_EQ(design->rows[2].cells[3].text, QLatin1String(c.pressure)) << c.set;
        const QString summary = From(Pelix::ReportToPlainText(doc), QStringLiteral("Toe depths"));
        EXPECT_TRUE(summary.contains(QRegularExpression(QLatin1String(c.stage2)))) << c.set << summary.toStdString();
        const QString toe = QString::asprintf("%.3f", m.Final(1, c.set).GetToeLevel());
        EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Stage 1 +%1 +0.500 +Yes").arg(toe))))
            << c.set;
    }
}

// The shear column adds each strut's point force as the check applied it:
// its horizontal force, not its prestress.
TEST(TolvanReport, ShearAddsTheStrutsHorizontalForce)
{
    StabilityTestModel m;
    m.model.m_tolvanOptions.m_dInterval = 0.5;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    const int strut = m.AddStrut(-1.0, 1, 5000.0);
    m.model.m_struts[strut].m_dPrestress = 50000.0;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    const auto& rows = m.Final(1).m_vRows;
    const auto at = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return std::abs(r.m_dElevation + 1.0) < 1e-6; });
    ASSERT_NE(at, rows.end());
    const QStringList lines =
        From(Report(m.model), QStringLiteral("Level")).split('\n').filter(QRegularExpression(QStringLiteral("^ *-1 ")));
    ASSERT_EQ(lines.size(), 2);
    const auto lastValue = [](const QString& line) { return line.split(' ', Qt::SkipEmptyParts).last().toDouble(); };
    const double shear = at->m_dShearForce / 1000.0; // kN/m
    EXPECT_NEAR(lastValue(lines[0]), shear + 5.0, 0.01 + 1e-3 * std::abs(shear + 5.0)) << lines[0].toStdString();
    EXPECT_NEAR(lastValue(lines[1]), shear, 0.01 + 1e-3 * std::abs(shear)) << lines[1].toStdString();
}

// A dig of 3 m in dry sand whose last stage is seismic (kh 0.2), checked for
// two Eurocode 7 sets that differ only in the factor on tan phi'. Each set's
// report lists the seismic soil load its own check applied:
// 0.5 (Kad - Ka) gamma H^2 with its own phi', at half the height and towards
// the dug side, whichever set was checked last.
TEST(TolvanReport, EachSetListsItsOwnSeismicLoads)
{
    using namespace Pelix::VekGlobal;
    // The hand formula against EN 1998-5's published Kad (phi' 30, kh 0.2).
    ASSERT_NEAR(SeismicHandChecks::DynamicKa(SeismicHandChecks::DesignPhi(30.0, 1.0), 0.2), 0.4733, 5e-5);
    StabilityTestModel m = Cantilever();
    KervData& model = m.model;
    Pelix::Data::VekKervSeisMat& sand = model.m_materials[0].m_Seismic;
    sand.m_cKhCalculated = 0;
    sand.m_dKh = 0.2;
    sand.m_dDryDensity = sand.m_dSatDensity = 20000.0;
    Pelix::Data::VekKervSeismic& seismic = model.m_stages[1].m_Seismic;
    seismic.m_cDoSeismic = 1;
    seismic.m_nSoilLoadMethod = 1; // a point load at f H above the base
    seismic.m_dSoilFraction = 0.5;
    model.m_nodeGenParams.SetFactorSetType(FactorSetEurocode7);
    Pelix::Data::VekPartialFactorSet m2 = StabilityTestModel::Eurocode7Set(QStringLiteral("M2"));
    m2.SetFactor(FactorTanPhi, 1.25);
    model.m_factorSets = {StabilityTestModel::Eurocode7Set(QStringLiteral("M1")), m2};
    Check(m);
    ASSERT_EQ(model.m_setResults.size(), 2u);

    const struct { int set; double tanPhiFactor; } cases[] = {{0, 1.0}, {1, 1.25}};
    for (const auto& c : cases) {
        TolvanReport report;
        Pelix::ReportDocument doc;
        report.WriteOutput(doc, model, model.Units(), c.set, {});
        const Pelix::ReportTable* loads = TableAfter(doc, QStringLiteral("Wall Loads"));
        ASSERT_NE(loads, nullptr) << c.set;
        ASSERT_EQ(loads->rows.size(), 3u) << c.set; // titles, units, the one load
        const auto& row = loads->rows[2].cells;
        EXPECT_EQ(row[0].text, QStringLiteral("Generated Soil Seismic Load"));
        EXPECT_EQ(row[2].text.toDouble(), -1.5);
        const double expected = -0.5 * SeismicHandChecks::IncrementK(30.0, c.tanPhiFactor, 0.2) * 20.0 * 3.0 * 3.0;
        EXPECT_NEAR(row[4].text.toDouble(), expected, 1e-3 * std::abs(expected)) << c.set;
        // The report says how the check took the thrust, and with what kh and kv.
        EXPECT_TRUE(Pelix::ReportToPlainText(doc).contains(
            QStringLiteral("Seismic soil load: Mononobe-Okabe, 1/2 gamma H^2 ((1 + kv) K - Ka) over the retained "
                           "height (EN 1998-5 E.1),\nwith kh = 0.2 and kv = 0; the analysis takes it alike.")))
            << c.set << Pelix::ReportToPlainText(doc).toStdString();
    }
}

// The seismic note gives the kh and the kv the check's thrust took. The 3 m
// cantilever of dry sand (phi' 30, kh 0.15, kv = 0.5 kh): by hand (EN 1998-5
// E.1, E.2) kv = +0.075 gives (1 + kv) K - Ka = 0.12356 and kv = -0.075
// gives 0.07585, so the check takes (1 + 0.075); its stage's seismic stage
// and its own report say so, in metric and US units alike.
TEST(TolvanReport, SeismicNoteGivesTheKvTheCheckTook)
{
    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary}) {
        StabilityTestModel m = Cantilever();
        m.model.Units().SetSystem(system);
        Pelix::Data::VekKervMaterial& sand = m.model.m_materials[0];
        sand.InitialiseSeismic();
        sand.m_Seismic.m_cKhCalculated = 0;
        sand.m_Seismic.m_dKh = 0.15;
        Pelix::Data::VekKervSeismic& seismic = m.model.m_stages[1].m_Seismic;
        seismic.m_cDoSeismic = 1;
        seismic.m_dKvKhRatio = 0.5;
        Check(m);
        ASSERT_EQ(m.Final(1).m_nResultCode, 0);
        const QString text = Report(m.model);
        EXPECT_TRUE(text.contains(QStringLiteral(
            "Seismic soil load: Mononobe-Okabe, 1/2 gamma H^2 ((1 + kv) K - Ka) over the retained height (EN 1998-5 "
            "E.1),\nwith kh = 0.15 and kv = +0.5 kh = +0.075: (1 + 0.075) taken,\nthe sign of kv that gives the larger "
            "thrust; the analysis takes it alike.")))
            << text.toStdString();
    }
}

// At the strut the shear column first shows the shear just above it: the
// factored active thrust of the metre above, 1.35 x Ka g z^2 / 2 =
// 1.35 x 3.333 = 4.5 kN/m (0.3084 kip/ft); the strut's own force carries the
// same factor as the shear it is added to.
TEST(TolvanReport, FactoredShearAtTheStrutAddsTheFactoredStrutForce)
{
    using Pelix::Data::CUnit;
    const struct { CUnit::System system; const char* level; double expected; } cases[] = {
        {CUnit::System::Metric, "-1", 4.5},
        {CUnit::System::USCustomary, "-3.281", 4.5 / 14.5939}, // kip/ft
    };
    for (const auto& c : cases) {
        FactoredProppedWall m(c.system);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(runner.DefaultSettings());
        ASSERT_EQ(m.Final(1).m_nResultCode, 0);
        const QStringList lines = From(Report(m.model), QStringLiteral("Level"))
                                      .split('\n')
                                      .filter(QRegularExpression(QStringLiteral("^ *%1 ").arg(c.level)));
        ASSERT_EQ(lines.size(), 2) << c.level;
        const double shear = lines[0].split(' ', Qt::SkipEmptyParts).last().toDouble();
        EXPECT_NEAR(shear, c.expected, 1e-3 * c.expected) << lines[0].toStdString();
    }
}

// A factored set's report lists, beside the characteristic coefficients,
// the design ones its check used: phi' 30 with tan phi' / 1.25 gives
// phi'd = 24.79 and, without wall friction or slope, Ka = (1 - sin phi'd) /
// (1 + sin phi'd) = 0.4092 and Kp = 2.444 (characteristic 1/3 and 3).
TEST(TolvanReport, DesignCoefficientsBesideTheCharacteristicOnes)
{
    StabilityTestModel m = Cantilever();
    Pelix::Data::VekKervMaterial& sand = m.model.m_materials[0];
    sand.m_nIEpc = 1;
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("DA1-2"));
    set.SetFactor(Pelix::VekGlobal::FactorTanPhi, 1.25);
    m.model.m_factorSets = {set};
    Check(m);
    const Pelix::ReportDocument doc = Written(m.model);
    const Pelix::ReportTable* characteristic = TableAfter(doc, QStringLiteral("Materials"));
    const Pelix::ReportTable* design = TableAfter(doc, QStringLiteral("Material Design properties"));
    ASSERT_NE(characteristic, nullptr);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(characteristic->rows[2].cells[3].text, QStringLiteral("0.3333"));
    ASSERT_EQ(design->rows[0].cells.size(), 6u); // one passive pair: both sides factored alike
    EXPECT_EQ(design->rows[0].cells[2].text, QStringLiteral("Ka"));
    EXPECT_NEAR(design->rows[1].cells[2].text.toDouble(), 0.4092, 1e-4);
    EXPECT_EQ(design->rows[0].cells[4].text, QStringLiteral("Kp"));
    EXPECT_NEAR(design->rows[1].cells[4].text.toDouble(), 2.444, 1e-3);
    EXPECT_TRUE(Pelix::ReportToPlainText(doc).contains(
        QStringLiteral("Ka, Kac, Kp and Kpc above are characteristic values; the check used the design values of "
                       "factor set DA1-2 below.")));
    // An unfactored model has no design table.
    StabilityTestModel plain = Cantilever();
    Check(plain);
    EXPECT_EQ(TableAfter(Written(plain.model), QStringLiteral("Material Design properties")), nullptr);
}

// A set whose direct Kp factors differ (0.5 on the left soil, 0.8 on the
// right) lists a passive pair per side of the wall, as the analysis applies
// them, and the check takes the factor of the dug side's own soil: Kp 3
// gives 1.5 on the left and 2.4 on the right, Kpc = 2 sqrt(Kp) gives
// 2 sqrt(1.5) = 2.449 and 2 sqrt(2.4) = 3.098, and 1 m below the dig the
// passive pressure Kp gamma z reads 48 kPa dug on the right, 30 kPa dug on
// the left. Each stage names the factor that acted on each side.
TEST(TolvanReport, PassiveCoefficientsOfEachRetainedSide)
{
    const struct { const char* name; double left, right; int passivePe; double kp; QString named; } cases[] = {
        {"dug on the right, left retained", 0.0, -3.0, 5, 2.4,
         QStringLiteral("Kp of the passive side (right) soil multiplied by 0.8 (Direct Kp: right)\n\n"
                        "Kp of the active side (left) soil multiplied by 0.5 (Direct Kp: left)")},
        {"dug on the left, right retained", -3.0, 0.0, 1, 1.5,
         QStringLiteral("Kp of the passive side (left) soil multiplied by 0.5 (Direct Kp: left)\n\n"
                        "Kp of the active side (right) soil multiplied by 0.8 (Direct Kp: right)")},
    };
    for (const auto& c : cases) {
        StabilityTestModel m;
        m.model.m_tolvanOptions.m_dInterval = 1.0;
        m.AddStage(0.0, 0.0);
        m.AddStage(c.left, c.right);
        m.model.m_materials[0].m_dKpc = 2.0 * std::sqrt(3.0);
        m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
        Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Sided"));
        set.SetFactor(Pelix::VekGlobal::FactorDirectKpLeft, 0.5);
        set.SetFactor(Pelix::VekGlobal::FactorDirectKpRight, 0.8);
        m.model.m_factorSets = {set};
        Check(m);
        ASSERT_EQ(m.Final(1).m_nResultCode, 0) << c.name;
        const Pelix::ReportDocument doc = Written(m.model);
        const Pelix::ReportTable* design = TableAfter(doc, QStringLiteral("Material Design properties"));
        ASSERT_NE(design, nullptr) << c.name;
        ASSERT_EQ(design->rows.size(), 2u) << c.name;
        const QStringList titles{"Kp (left soil)", "Kpc (left soil)", "Kp (right soil)", "Kpc (right soil)"};
        const double values[] = {1.5, 2.449, 2.4, 3.098};
        ASSERT_EQ(design->rows[0].cells.size(), 8u) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(design->rows[0].cells[4 + i].text, titles[i]) << c.name;
            EXPECT_NEAR(design->rows[1].cells[4 + i].text.toDouble(), values[i], 1e-3) << c.name;
        }

        const Pelix::ReportRow* below = nullptr; // the stage's result row 1 m below the dig
        for (const Pelix::ReportBlock& block : doc.Blocks())
            for (const Pelix::ReportRow& row : block.table.rows)
                if (row.cells.size() == 9u && row.cells[0].text == QStringLiteral("-4"))
                    below = &row;
        ASSERT_NE(below, nullptr) << c.name;
        EXPECT_NEAR(below->cells[c.passivePe].text.toDouble(), c.kp * 20.0, 1e-3) << c.name;
        const QString text = Report(m.model);
        const QString stage1 = text.mid(text.indexOf(QStringLiteral("Stage 1:")));
        EXPECT_TRUE(stage1.contains(c.named)) << c.name << stage1.left(1200).toStdString();
    }
}

// The check applies the set's factor on effects of actions exactly where the
// analysis does (offered and switched on), whatever the design code, and the
// report's stars and strut note follow it. At the strut the shear just above
// it is the active thrust of the metre above, Ka g z^2 / 2 = 3.333 kN/m,
// times 1.35 only where the factor applies (4.5 kN/m).
TEST(TolvanReport, EffectsFactorWhereTheSetAppliesIt)
{
    using namespace Pelix::VekGlobal;
    const struct { const char* name; bool available; bool used; FactorSetType code; double shear; } cases[] = {
        {"offered and used", true, true, FactorSetEurocode7, 4.5},
        {"offered, not used", true, false, FactorSetEurocode7, 10.0 / 3.0},
        {"used, not offered", false, true, FactorSetEurocode7, 10.0 / 3.0},
        {"offered and used under another code", true, true, FactorSetCIRIAC580, 4.5},
    };
    for (const auto& c : cases) {
        FactoredProppedWall m;
        Pelix::Data::VekPartialFactorSet& set = m.model.m_factorSets[0];
        set.m_bEffectsFactorAvailable = c.available;
        set.m_bEffectsFactorUsed = c.used;
        set.m_nType = c.code;
        m.model.m_nodeGenParams.SetFactorSetType(c.code);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(runner.DefaultSettings());
        ASSERT_EQ(m.Final(1).m_nResultCode, 0) << c.name;
        const QString text = Report(m.model);
        const QStringList lines =
            From(text, QStringLiteral("Level")).split('\n').filter(QRegularExpression(QStringLiteral("^ *-1 ")));
        ASSERT_EQ(lines.size(), 2) << c.name;
        EXPECT_NEAR(lines[0].split(' ', Qt::SkipEmptyParts).last().toDouble(), c.shear, 1e-3 * c.shear) << c.name;
        const bool factored = c.shear > 4.0;
        EXPECT_EQ(text.contains(QStringLiteral("Bending Moment**")), factored) << c.name;
        EXPECT_EQ(text.contains(QStringLiteral("** The values of BM and SF are multiplied")), factored) << c.name;
        // The note names the factor it speaks of.
        EXPECT_EQ(text.contains(QStringLiteral(
                      "** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35.\n")),
                  factored)
            << c.name;
        EXPECT_EQ(text.contains(QStringLiteral("not multiplied by the partial factor for effects of actions, 1.35")),
                  factored)
            << c.name;
    }
}


// A wall load's type is the factor it takes: shown where the model's code
// factors wall loads by type, "-" without factors and under Direct Kp,
// whose sets factor only the passive coefficients.
TEST(TolvanReport, WallLoadTypeWhereTheCodeFactorsIt)
{
    using namespace Pelix::VekGlobal;
    const FactorType variable = static_cast<FactorType>(37);
    const struct { FactorSetType code; QString type; } cases[] = {
        {FactorSetNone, QStringLiteral("-")},
        {FactorSetEurocode7, FactorParam::Description(variable)},
        {FactorSetDirectKp, QStringLiteral("-")},
    };
    for (const auto& c : cases) {
        StabilityTestModel m = Cantilever();
        m.model.m_nodeGenParams.SetFactorSetType(c.code);
        m.model.m_factorSets[0].m_nType = c.code;
        m.model.m_factorSets[0].SetNullFactors();
        Pelix::Data::VekKervWallLoad load = StabilityTestModel::WallPressure(1, 0.0, -1.0, 1000.0, 1000.0);
        load.m_nStageIn = 1;
        load.m_nLoadType = variable;
        m.model.m_wallLoads = {load};
        Check(m);
        const Pelix::ReportDocument doc = Written(m.model);
        const Pelix::ReportTable* table = TableAfter(doc, QStringLiteral("Wall Loads"));
        ASSERT_NE(table, nullptr) << c.code;
        ASSERT_EQ(table->rows.size(), 3u) << c.code; // titles, units, the load
        ASSERT_EQ(table->rows[2].cells.size(), 8u) << c.code;
        EXPECT_EQ(table->rows[2].cells[7].text, c.type) << c.code;
    }
}

// Options without a collapse mechanism (-1) write no "Analysis Options"
// block, and so never end a stage early, even one without left-side layers.
TEST(TolvanReport, NoAnalysisOptionsWithoutACollapseMechanism)
{
    StabilityTestModel m = Cantilever();
    Check(m);
    EXPECT_TRUE(Report(m.model).contains(QStringLiteral("Analysis Options")));
    m.model.m_tolvanOptions.m_nCollapseMechanism = -1;
    m.model.m_stages[1].m_vLeftLayers.clear();
    const QString text = Report(m.model);
    EXPECT_FALSE(text.contains(QStringLiteral("Analysis Options")));
    EXPECT_FALSE(text.contains(QStringLiteral("Collapse mechanism")));
    EXPECT_FALSE(text.contains(QStringLiteral("Base of problem")));
    EXPECT_TRUE(From(text, QStringLiteral("Stage 1: Dig")).contains(QStringLiteral("Material Layers : RIGHT")));
}

// The input echo of a stage: struts by their numbers in the model, only the
// first water point when the options ask for it, and a stage without
// layers on its left side ends after the options' note.
TEST(TolvanReport, InputEchoOfAStage)
{
    StabilityTestModel m = Cantilever();
    m.AddStrut(-0.5, 1);
    m.AddStrut(-0.7, 5); // not in stage 1
    m.AddStrut(-0.9, 1);
    Pelix::Data::VekGroundWater& water = m.model.m_stages[1].m_LeftWater;
    water.m_vPoints = {Pelix::Data::VekGroundWater::Point(0.0, -10.0, 0.0),
                       Pelix::Data::VekGroundWater::Point(0.0, -12.0, 19620.0)};
    const Pelix::ReportDocument doc = Written(m.model);
    const Pelix::ReportTable* struts = TableAfter(doc, QStringLiteral("Strut properties"));
    ASSERT_NE(struts, nullptr);
    ASSERT_EQ(struts->rows.size(), 4u); // titles, units, struts 1 and 3
    EXPECT_EQ(struts->rows[2].cells[0].text, QStringLiteral("1"));
    EXPECT_EQ(struts->rows[3].cells[0].text, QStringLiteral("3"));
    EXPECT_EQ(struts->rows[3].cells[1].text, QStringLiteral("-0.9"));

    const auto waterRows = [&] {
        const Pelix::ReportDocument written = Written(m.model);
        const Pelix::ReportTable* table = TableAfter(written, QStringLiteral("Water data : at Left side of Wall"));
        return table ? static_cast<int>(table->rows.size()) - 2 : -1;
    };
    EXPECT_EQ(waterRows(), 2);
    m.model.m_tolvanOptions.m_bFirstWaterPointOnly = 1;
    EXPECT_EQ(waterRows(), 1);

    m.model.m_stages[1].m_vLeftLayers.clear();
    const QString text = From(Pelix::ReportToPlainText(Written(m.model)), QStringLiteral("Stage 1: Dig"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Base of problem not calculated for the stage 1 as there are no layers on the left side.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Material Layers")));
    EXPECT_FALSE(text.contains(QStringLiteral("Strut properties")));
}

// In US units every converted input value the report echoes reads as the
// same field of the input tables.
namespace {

namespace Dim = Pelix::Dimension;

template <class Table> std::unique_ptr<Table> Open(CKervDoc& doc, int page = 0)
{
    auto table = std::make_unique<Table>(doc);
    table->Rebuild();
    if (page != 0) {
        table->SetPage(page);
        table->Rebuild();
    }
    return table;
}

// The propped wall of the factored set, in US units, with every kind of
// input the report echoes: a cohesive sand (c' 100 psf, 2 psf/ft more per
// foot of depth), water on both sides, a strip surcharge, a wall pressure
// and the strut's prestress.
FactoredProppedWall UsWall()
{
    FactoredProppedWall m(Pelix::Data::CUnit::System::USCustomary);
    Pelix::Data::VekKervMaterial& sand = m.model.m_materials[0];
    const double psf = 47.880259; // Pa
    const double foot = 0.3048;   // m
    sand.m_dRefCohesion = 100.0 * psf;
    sand.m_dCohesionGradient = 2.0 * psf / foot;
    sand.m_dKac = 1.1547;
    sand.m_dKpc = 3.4641;
    for (int stage = 0; stage < 2; ++stage) {
        StabilityTestModel::SetWaterTable(m.model.m_stages[stage].m_LeftWater, -2.0);
        StabilityTestModel::SetWaterTable(m.model.m_stages[stage].m_RightWater, -7.0);
    }
    Pelix::Data::VekSurcharge strip;
    strip.SetStageIn(1);
    strip.SetVertLoadIntensity(10000.0);
    strip.SetIsUniformLoad(0);
    strip.SetOffsetLoad(1.0);
    strip.SetWidthLoad(2.0);
    m.model.m_surcharges.push_back(strip);
    Pelix::Data::VekKervWallLoad pressure = StabilityTestModel::WallPressure(1, -1.5, -2.5, 5000.0, 5000.0);
    pressure.m_nStageIn = 1;
    m.model.m_wallLoads.push_back(pressure);
    m.model.m_struts[0].m_dPrestress = 10000.0;
    return m;
}

struct Pair
{
    const char* what;
    QString report;
    QString table;
};

} // namespace

TEST(TolvanReportUnits, EveryConvertedInputReadsAsItsInputField)
{
    CKervDoc doc;
    doc.ModelData() = UsWall().model;
    KervData& model = doc.ModelData();
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(model, ui);
    ASSERT_TRUE(runner.RunChecks(runner.DefaultSettings()));
    ASSERT_EQ(model.m_setResults[0].m_vStabResults[1].m_nResultCode, 0);
    ASSERT_TRUE(doc.SetCurrentStage(1));

    TolvanReport report;
    Pelix::ReportDocument written;
    report.WriteOutput(written, model, model.Units(), 0, {});
    const auto cell = [&](const QString& heading, int row, int column) {
        const Pelix::ReportTable* table = TableAfter(written, heading);
        return table && row < static_cast<int>(table->rows.size())
                       && column < static_cast<int>(table->rows[row].cells.size())
                   ? table->rows[row].cells[column].text
                   : QStringLiteral("(no cell)");
    };

    auto materials = Open<MaterialTable>(doc);
    auto layers = Open<LayerTable>(doc);
    auto water = Open<WaterDataTable>(doc);
    auto rightWater = Open<WaterDataTable>(doc, 1);
    auto surcharges = Open<LoadTable>(doc);
    auto wallLoads = Open<WallLoadsTab>(doc);
    auto struts = Open<StrutTable>(doc);
    using M = MaterialTable::MaterialField;
    using S = LoadTable::SurchargeField;
    using W = WallLoadsTab::WallLoadField;
    const QString materialsHeading = QStringLiteral("Materials");
    const QString surchargeHeading = QStringLiteral("Surcharge Loads");
    const QString wallHeading = QStringLiteral("Wall Loads");
    const QString strutHeading = QStringLiteral("Strut properties");
    const QString waterLeft = QStringLiteral("Water data : at Left side of Wall");
    const QString waterRight = QStringLiteral("Water data : at Right side of Wall");
    // The unit weight of water, on a line of its own: 10 kN/m3 = 63.66 pcf.
    const QRegularExpressionMatch waterWeight =
        QRegularExpression(QStringLiteral("Unit weight of water +(\\S+) (\\S+)\n")).match(Pelix::ReportToPlainText(written));
    ASSERT_TRUE(waterWeight.hasMatch());
    EXPECT_NEAR(waterWeight.captured(1).toDouble(), 63.66, 0.005);
    EXPECT_EQ(waterWeight.captured(2), model.Units().Label(Dim::UnitWeight, false, false));
    const Pair pairs[] = {
        {"unit weight", cell(materialsHeading, 2, 2), materials->CellText(1, M::UnitWeight)},
        {"c'", cell(materialsHeading, 2, 7), materials->CellText(1, M::C0)},
        {"c' gradient", cell(materialsHeading, 2, 8), materials->CellText(1, M::CGradient)},
        {"left layer top", cell(QStringLiteral("Material Layers : LEFT"), 2, 1), layers->CellText(1, 1)},
        {"left water level", cell(waterLeft, 2, 1), water->CellText(1, 1)},
        {"right water level", cell(waterRight, 2, 1), rightWater->CellText(1, 1)},
        {"water unit weight", waterWeight.captured(1), water->CellText(1, 3)},
        {"surcharge level", cell(surchargeHeading, 2, 2), surcharges->CellText(1, S::Level)},
        {"surcharge pressure", cell(surchargeHeading, 2, 3), surcharges->CellText(1, S::Pressure)},
        {"surcharge offset", cell(surchargeHeading, 2, 6), surcharges->CellText(1, S::Offset)},
        {"surcharge width", cell(surchargeHeading, 2, 7), surcharges->CellText(1, S::Width)},
        {"wall load top", cell(wallHeading, 2, 2), wallLoads->CellText(1, W::TopLevel)},
        {"wall load base", cell(wallHeading, 2, 3), wallLoads->CellText(1, W::BottomLevel)},
        {"wall load pressure", cell(wallHeading, 2, 5), wallLoads->CellText(1, W::TopPressure)},
        {"strut level", cell(strutHeading, 2, 1), struts->CellText(1, 3)},
        {"strut prestress", cell(strutHeading, 2, 2), struts->CellText(1, 4)},
    };
    for (const Pair& p : pairs) {
        bool reportNumber = false, tableNumber = false;
        const double shown = p.report.toDouble(&reportNumber);
        const double typed = p.table.toDouble(&tableNumber);
        ASSERT_TRUE(reportNumber && tableNumber)
            << p.what << ": report '" << p.report.toStdString() << "', table '" << p.table.toStdString() << "'";
        // The report shows four figures, the table its own decimals.
        EXPECT_NEAR(shown, typed, 5e-4 * std::abs(typed) + 0.006) << p.what;
    }

    // The unit rows say the same units as the tables' headers.
    const Pelix::Data::CUnit& units = model.Units();
    const QString stress = units.Label(Dim::Stress, false, false), length = units.Label(Dim::Length, false, false);
    EXPECT_EQ(cell(materialsHeading, 1, 7), QStringLiteral("[%1]").arg(stress));
    EXPECT_EQ(cell(materialsHeading, 1, 8), QStringLiteral("[%1/%2]").arg(stress, length));
    EXPECT_EQ(cell(materialsHeading, 1, 2), units.Label(Dim::UnitWeight, true, false));
    EXPECT_EQ(cell(strutHeading, 1, 2), units.Label(Dim::ForcePerRun, true, false));
}
