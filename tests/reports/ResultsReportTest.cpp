// The Output report's driver: which parts are written for which selection,
// the stage walk and its guards, headings and texts, number formats.
#include "ReportFixtures.h"

#include "platform/gui/core/ReportRender.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

#include <map>

using namespace ReportFixtures;

namespace {

struct ReportRun : FixtureReport
{
    ReportRun(int stages = 3, int nodes = 5, int sets = 1) : FixtureReport(stages, nodes, sets) {}
    QStringList Write()
    {
        ResultsReport report(prefs);
        report.WriteOutput(doc, context, view);
        return Headings(doc);
    }
};

// The headings of the initial part only (nothing listed for the walk).
QStringList InitialHeadings(const OutputSelection& selection, const QString& notes)
{
    ReportRun run;
    run.context.selection = selection;
    run.context.notes = notes;
    run.model.m_setResults[0].m_vPlotList.clear();
    return run.Write();
}

// The built-in factor sets, the model run under Eurocode 7.
void UseEurocodeSets(KervData& model)
{
    model.m_factorSets = KervData().m_factorSets;
    model.m_nodeGenParams.m_nFactorSetType = Pelix::VekGlobal::FactorSetEurocode7;
    model.RecreateResultSetToPFSetMap();
}

} // namespace

TEST(ResultsReport, InitialDataHeadingFollowsTheFiveInitialSelections)
{
    const auto with = [](int OutputSelection::*flag) {
        OutputSelection s;
        s.*flag = 1;
        return s;
    };
    const struct
    {
        OutputSelection selection;
        QString notes;
        QStringList headings;
    } cases[] = {
        {OutputSelection{}, "notes", {}},
        {with(&OutputSelection::m_bSelGeometry), "notes", {}},
        {with(&OutputSelection::m_bSelFullResults), "notes", {}},
        {with(&OutputSelection::m_bSelNotes), "", {"INITIAL DATA"}},
        {with(&OutputSelection::m_bSelNotes), "Job notes", {"INITIAL DATA", "Notes"}},
        {with(&OutputSelection::m_bSelSoilProperties), "Job notes", {"INITIAL DATA"}},
        {with(&OutputSelection::m_bSelSurcharges), "", {"INITIAL DATA"}},
        {with(&OutputSelection::m_bSelWallLoads), "", {"INITIAL DATA"}},
        {with(&OutputSelection::m_bSelStruts), "", {"INITIAL DATA"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialHeadings(c.selection, c.notes), c.headings) << c.notes.toStdString();
}

TEST(ResultsReport, TheWalkStopsAfterAFailedStage)
{
    ReportRun run;
    run.model.m_setResults[0].m_vResults[1].m_nError = 9;
    EXPECT_EQ(run.Write(), (QStringList{"STAGE 0 : STAGE 0", "STAGE 1 : EXCAVATE 1"}));
}

TEST(ResultsReport, GuardsEveryIndexItReads)
{
    // A result set index that names no set: the initial part alone.
    ReportRun noSet;
    noSet.context.selection.m_bSelNotes = 1;
    noSet.context.selection.m_bSelFullResults = 1;
    noSet.context.notes = "n";
    for (int index : {-1, 1, 7}) {
        noSet.context.resultSet = index;
        EXPECT_EQ(noSet.Write(), (QStringList{"INITIAL DATA", "Notes"})) << index;
    }
    // Plot entries beyond the results and the model are passed over.
    ReportRun badEntries;
    badEntries.model.m_setResults[0].m_vPlotList = {-3, 2, 40, 0};
    EXPECT_EQ(badEntries.Write(), (QStringList{"STAGE 2 : EXCAVATE 2", "STAGE 0 : STAGE 0"}));
    // A model without stages or results at all.
    ReportRun empty(0, 0, 0);
    empty.context.selection.m_bSelStruts = 1;
    EXPECT_EQ(empty.Write(), QStringList{"INITIAL DATA"});
}

TEST(ResultsReport, GeneratedStagesTakeTheirStoredNameAndAnEarlierInputStage)
{
    ReportRun run(4, 5, 1);
    auto& results = run.model.m_setResults[0].m_vResults;
    run.model.m_stages[1].m_Analysis.SetIntegralBridgeCalcs(true);
    run.model.m_stages[1].SetName("Deck cast");
    results[2].SetIsIBAStage(true);
    results[2].SetIBAStageName("Winter contraction");
    results[3].SetIsIBAStage(true);
    results[3].SetIBAStageName("Summer expansion");
    // Stage 1's name is kept as entered (integral bridge), the others upper-cased.
    EXPECT_EQ(run.Write(), (QStringList{"STAGE 0 : STAGE 0", "STAGE 1 : Deck cast", "STAGE 2 : Winter contraction",
                                        "STAGE 3 : Summer expansion"}));
    // With only a stability check done every heading is plain.
    for (auto& set : run.model.m_setResults) {
        set.m_vStabResults.resize(4);
        set.m_vResults.clear();
    }
    EXPECT_EQ(run.Write(), (QStringList{"STAGE 0 : STAGE 0", "STAGE 1 : Deck cast", "STAGE 2 : EXCAVATE 2",
                                        "STAGE 3 : EXCAVATE 3"}));
}

TEST(ResultsReport, UnderAutomationTheListLengthChoosesTheSummaryForm)
{
    ReportRun run;
    run.context.automation = true;
    run.Write();
    EXPECT_EQ(run.view.summary, 1);
    run.model.m_setResults[0].m_vPlotList = {2};
    run.Write();
    EXPECT_EQ(run.view.summary, 0);
    run.context.automation = false;
    run.view.summary = 1;
    run.Write();
    EXPECT_EQ(run.view.summary, 1);
}

TEST(ResultsReport, StageResultTexts)
{
    ReportRun run;
    run.Write();
    ResultsReport report(run.prefs);
    report.WriteOutput(run.doc, run.context, run.view);
    EXPECT_EQ(report.StageResultText(1, 1), "RESULTS FOR STAGE 1 : Excavate 1");
    // Left soil starts at node 2 (level -2, the node above at -1): -1.5;
    // right soil at node 1: -0.5.
    EXPECT_EQ(report.StageResultText(1, 2), "Ground level left =  -1.50 \t\tGround level right =  -0.50");
    EXPECT_EQ(report.StageResultText(0, 2), "Ground level left =   0.00 \t\tGround level right =  -0.50");
    EXPECT_EQ(report.StageResultText(1, 3), "");
    // A side without soil shows no value, never the largest float.
    for (auto& node : run.model.m_stages[2].m_vNodes)
        node.SetLeftZone(0);
    EXPECT_EQ(report.StageResultText(2, 2), "Ground level left =      - \t\tGround level right =  -0.50");
    EXPECT_EQ(report.StageResultText(9, 2), "Ground level left =      - \t\tGround level right =      -");
}

TEST(ResultsReport, FormatNumberForReport)
{
    Pelix::Data::CPrefData prefs;
    prefs.SetEngSigFig(3);
    const struct
    {
        double x;
        const char* text;
    } cases[] = {
        {999.9, "1000"},     // significant figures: 3 of 999.9
        {1000.0, "1000"},    // no decimals from 10^3 on
        {1234.56, "1235"},
        {12.3456, "12.3"},
        {0.012345, "0.0123"},
        {-100000.0, "-100000"}, // every negative number takes the significant figures
        {-0.5, "-0.5"},
        {0.0, "0"},
        {3.4028235e38, "-"},
        {1e20, "-"},
        {-1e20, "-"},
        {9.9e50, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberForReport(c.x, prefs), QString::fromLatin1(c.text)) << c.x;
}

TEST(ResultsReport, SmallValuesKeepTheDecimalsThatShowThem)
{
    const Pelix::Util::CNumFormat twoPlaces(Pelix::Util::NumFormat::Decimal, 2, 0.001, false);
    const Pelix::Util::CNumFormat threePlaces(Pelix::Util::NumFormat::Decimal, 3, 0.0, true);
    const struct
    {
        double x;
        const Pelix::Util::CNumFormat* format;
        const char* text;
    } cases[] = {
        {0.0005, &threePlaces, "0.0005"},   // a rotational-strain threshold
        {0.001, &threePlaces, "0.001"},     // the written format where it shows the value
        {1.0, &threePlaces, "1.000"},
        {0.001, &twoPlaces, "0.001"},       // a rotational strain
        {0.00123456, &twoPlaces, "0.00123"}, // at most three significant figures
        {-0.000394, &twoPlaces, "-0.000394"},
        {0.0039370, &twoPlaces, "0.00394"},  // 0.1 mm in inches
        {12.345, &twoPlaces, "12.35"},
        {0.0, &twoPlaces, "0"},
        {1e20, &twoPlaces, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportNumberShowing(c.x, *c.format), QString::fromLatin1(c.text)) << c.x;
}

TEST(ResultsReport, RerunsAreIdentical)
{
    ReportRun run(5, 12, 2);
    run.context.selection.m_bSelNotes = 1;
    run.context.selection.m_bSelFullResults = 1;
    run.context.notes = "Design notes";
    run.Write();
    const QString first = Pelix::ReportDump(run.doc);
    run.Write();
    EXPECT_EQ(Pelix::ReportDump(run.doc), first);
}

// The built-in Eurocode 7 sets as the Partial factor sets table lists them:
// DA1-1's variable action 1.5 / 1.35 = 1.1111 reads 1.111, the figures that
// give its design surcharge 10 x 1.111 = 11.11 kPa; 1.25 and 1.3 stay as they
// are.
TEST(ResultsReport, FactorSetsPrintTheFiguresTheDesignValuesUse)
{
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        ReportRun run;
        KervData& model = run.model;
        UseEurocodeSets(model);
        model.Units().SetSystem(system);
        model.m_materials.resize(1);
        run.context.selection.m_bSelSoilProperties = 1;
        run.Write();
        std::map<QString, QStringList> rows; // set name -> its factors by column title
        for (const auto& b : run.doc.Blocks()) {
            if (b.kind != Pelix::ReportBlock::Kind::Table || b.table.rows.front().cells.front().text != "Factor Set")
                continue;
            const auto& header = b.table.rows.front().cells;
            for (std::size_t r = 1; r < b.table.rows.size(); ++r)
                for (std::size_t c = 1; c < header.size(); ++c)
                    rows[b.table.rows[r].cells.front().text] << header[c].text + "=" + b.table.rows[r].cells[c].text;
        }
        ASSERT_EQ(rows.count("DA1-1"), 1u);
        EXPECT_TRUE(rows["DA1-1"].contains("Variable action: unfavourable=1.111")) << rows["DA1-1"].join('|').toStdString();
        EXPECT_TRUE(rows["DA1-2"].contains("Variable action: unfavourable=1.3")) << rows["DA1-2"].join('|').toStdString();
        EXPECT_TRUE(rows["DA1-2"].contains("Soil: tan phi'=1.25")) << rows["DA1-2"].join('|').toStdString();
    }
}

// A 10 kPa surcharge of the unfavourable variable action type under the
// built-in DA1-1 (factor 1.1111, effects factored by 1.35) and DA1-2
// (factor 1.3) sets: the partial factor printed beside it is the one whose
// design pressure the design table shows.
TEST(ResultsReport, SurchargePartialFactorIsTheOneThatActed)
{
    const struct
    {
        int resultSet;
        const char* set, *factor;
        double design; // kPa
    } cases[] = {{0, "DA1-1", "1.111", 11.111}, {1, "DA1-2", "1.3", 13.0}};
    for (const auto& c : cases) {
        for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
            ReportRun run;
            KervData& model = run.model;
            UseEurocodeSets(model);
            ASSERT_EQ(model.m_factorSets[std::size_t(model.GetPFSetIndexFromResultSetIndex(c.resultSet))].Name(), c.set);
            Pelix::Data::VekSurcharge s;
            s.SetStageIn(1);
            s.SetVertLoadIntensity(10000.0);
            s.SetLoadFactoring(3);
            s.SetFactorType(37);
            model.m_surcharges = {s};
            model.Units().SetSystem(system);
            run.context.resultSet = c.resultSet;
            run.context.selection.m_bSelSurcharges = 1;
            run.Write();
            const Pelix::ReportTable* input = nullptr;
            const Pelix::ReportTable* design = nullptr;
            for (const auto& b : run.doc.Blocks())
                if (b.kind == Pelix::ReportBlock::Kind::Table)
                    (input ? design : input) = &b.table;
            ASSERT_TRUE(input && design);
            EXPECT_EQ(input->rows.back().cells.at(7).text, c.factor) << c.set;
            const double stress = model.Units().Conversion(Pelix::Dimension::Stress);
            const Pelix::ReportCell& pressure = design->rows.back().cells.at(5);
            EXPECT_NEAR(pressure.text.toDouble(), c.design * 1000.0 * stress, 0.006) << c.set;
            EXPECT_EQ(pressure.flags, 1u) << c.set;
        }
    }
}
