// The per-stage sections of the Output report on hand-built results:
// headings, the partial-factor warning, changes, the summary and full
// tables, soil-state letters, banners, extremes, strut forces, the
// envelope, geometry, layers and the integral-bridge iterations.
#include "ReportFixtures.h"

#include "calc/CKervAnalysisStatus.h"
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace ReportFixtures;
using Pelix::ReportBlock;
using Pelix::ReportTable;

namespace {

// Holds one report run: a test edits the model, context or view, calls Write and then reads doc.
// The edits must come before the write they are meant for, since doc keeps the blocks of the last
// write. Tests that write twice count on the second write replacing the first one's blocks;
// otherwise their heading and paragraph counts would add up.
struct Report : FixtureReport
{
    std::unique_ptr<ResultsReport> report;

    // Stages and nodes are counts: stages are numbered from 0, so four stages run from 0 to 3,
    // while the report numbers nodes from 1.
    Report(int stages = 4, int nodes = 6, int sets = 1) : FixtureReport(stages, nodes, sets)
    {
        // Full results with the summary off is the starting state; tests of the summary tables set
        // view.summary to 1 before they write.
        context.selection.m_bSelFullResults = 1;
        view.summary = 0;
        report = std::make_unique<ResultsReport>(prefs);
    }
    // Returns the fixture's own doc by reference, not a copy. Table pointers taken from an earlier
    // write must be fetched again after the next one.
    Pelix::ReportDocument& Write()
    {
        report->WriteOutput(doc, context, view);
        return doc;
    }
    QString Text() { return Pelix::ReportToPlainText(Write()); }
    // The n-th table after the n-th heading with this text.
    const ReportTable* TableAfter(const QString& heading, int occurrence = 0)
    {
        // Starting at -1 makes the first matching heading number 0. The counter sits last in the
        // condition, so it moves only on headings whose text matches exactly.
        int seen = -1;
        const auto& blocks = doc.Blocks();
        // The inner search does not stop at the next heading: it returns the first table anywhere
        // after the matched one, even if that table stands in a later section. Expecting no table
        // therefore works only where the heading itself is missing or no table follows at all.
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].kind == ReportBlock::Kind::Heading && blocks[i].text == heading && ++seen == occurrence)
                for (std::size_t j = i + 1; j < blocks.size(); ++j)
                    if (blocks[j].kind == ReportBlock::Kind::Table)
                        return &blocks[j].table;
        // Reached when the heading occurs too few times or no table follows it, so callers assert
        // the pointer before using it.
        return nullptr;
    }
    QStringList Paragraphs() const { return ReportFixtures::Paragraphs(doc); }
};

// A point load on the wall from stage 1 on.
Pelix::Data::VekKervWallLoad PointLoad(double level, double load)
{
    // The fixture's nodes lie 1 m apart downwards from level 0, so a load at level -4 falls on
    // node 5 and one at -5 on node 6. The load is in newtons, as are the forces in the results.
    Pelix::Data::VekKervWallLoad wallLoad;
    wallLoad.SetStageIn(1);
    wallLoad.m_nLoadDistribution = 0;
    wallLoad.m_dTopLevel = level;
    wallLoad.m_dLoad = load;
    return wallLoad;
}

// The node counts from 1, so a strut at node 3 goes with element 2 of the node results. Tests pass
// -1 as the stage out for a strut that stays in to the last stage.
Pelix::Data::VekKervStrut Strut(int node, int in, int out)
{
    Pelix::Data::VekKervStrut s;
    s.SetNodeStrut(node);
    s.SetStageIn(in);
    s.SetStageOut(out);
    return s;
}

} // namespace

TEST(StageResults, HeadingNamesTheSetOnlyWithSeveralSets)
{
    // The third argument is the number of result sets; it is the only difference between the two
    // reports, so the added "(Set A)" can come only from it.
    Report one(3, 4, 1);
    EXPECT_TRUE(Headings(one.Write()).contains("RESULTS FOR STAGE 2 : Excavate 2"));
    Report two(3, 4, 2);
    EXPECT_TRUE(Headings(two.Write()).contains("RESULTS FOR STAGE 2 : Excavate 2 (Set A)"));
}

TEST(StageResults, PartialFactorWarningOncePerReportAndInEveryRegeneration)
{
    Report r;
    // Each call writes the whole report again and counts in that one document, so calling it twice
    // tests a regeneration and not an accumulated count.
    const auto warnings = [&r] {
        int n = 0;
        for (const auto& b : r.Write().Blocks())
            n += b.kind == ReportBlock::Kind::Paragraph && b.style == 1 && b.text.startsWith("Warning: Kerv has features");
        return n;
    };
    EXPECT_EQ(warnings(), 0); // no design code
    // The factor set type is changed after the report object was built, so the writer has to read
    // it from the model at each write.
    r.model.m_nodeGenParams.m_nFactorSetType = Pelix::VekGlobal::FactorSetType(1);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(warnings(), 1); // a print or export after a regeneration still has it
}

TEST(StageResults, ChangesAtTheStage)
{
    // Six stages, 0 to 5, are needed so that the strut's removal at stage 5 still lies within the
    // run.
    Report r(6, 6, 1);
    r.model.m_struts = {Strut(2, 3, 5)};
    Pelix::Data::VekSurcharge surcharge;
    surcharge.SetStageIn(1);
    surcharge.SetStageOut(0); // a removal at stage 0 is never reported
    r.model.m_surcharges = {surcharge};
    r.Write();
    const QStringList p = r.Paragraphs();
    EXPECT_TRUE(p.contains("Strut no. 1 inserted at this stage"));
    EXPECT_TRUE(p.contains("Strut no. 1 removed at this stage"));
    EXPECT_TRUE(p.contains("Surcharge no. 1 applied at this stage"));
    EXPECT_EQ(p.count("Surcharge no. 1 removed at this stage"), 0);
    // One heading for each stage with a change: stage 1 for the surcharge, stage 3 for the strut
    // going in and stage 5 for it coming out. A heading at stage 0 would make it four.
    EXPECT_EQ(Headings(r.doc).count("Surcharge, strut or wall load changes"), 3);
}

TEST(StageResults, SummaryTableLabelsNodesOnce)
{
    Report r(3, 6, 1);
    r.view.summary = 1;
    // The strut sits on node 1, the top of the wall, so its "Above strut" label competes with "Top
    // wall node" for the same row, and only the strut label may appear.
    r.model.m_struts = {Strut(1, 1, -1)};
    r.Write();
    const ReportTable* stage0 = r.TableAfter("Summary Results", 0);
    ASSERT_TRUE(stage0);
    // Stage 0: no strut, no "Wall toe".
    for (const auto& row : stage0->rows)
        EXPECT_NE(row.cells.at(0).text, "Wall toe");
    const ReportTable* stage1 = r.TableAfter("Summary Results", 1);
    ASSERT_TRUE(stage1);
    ASSERT_GE(stage1->rows.size(), 4u);
    // Rows 0 and 1 are headers. The node number and level stand only in the row above the strut;
    // the row below it leaves them empty, as it belongs to the same node.
    EXPECT_EQ(Texts(stage1->rows[2]).mid(0, 3), (QStringList{"Above strut 1", "1", "0"}));
    EXPECT_EQ(Texts(stage1->rows[3]).mid(0, 4), (QStringList{"Below strut 1", "", "", ""}));
    for (const auto& row : stage1->rows)
        EXPECT_NE(row.cells.at(0).text, "Top wall node");
}

TEST(StageResults, NodeRowsShowTheToeAndTheSoilStateLetters)
{
    Report r(2, 6, 1);
    auto& nodes = r.model.m_setResults[0].m_vResults[1].m_vNodeResults;
    // The expected letters show how the bits combine. The first character is a blank, "r" for
    // 0x10, or "m" when 0x40 is set as well; the active and passive letters follow it. So 0x10
    // with 0x01 gives "ra", and adding 0x40 with 0x02 in place of 0x01 gives "mA".
    const struct
    {
        int bits;
        const char* letters;
    } cases[] = {{0x01 | 0x04, " ap"}, {0x02 | 0x08 | 0x20, " AP*"}, {0x10 | 0x01, "ra"},
                 {0x10 | 0x40 | 0x02, "mA"}, {0x80 | 0x100, " su"}};
    // The five cases go on nodes 2 to 6, which leaves node 1 free for the check of the left side.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        nodes[i + 1].m_nStatusRight = cases[i].bits;
    nodes[0].m_nStatusLeft = 0x80 | 0x01; // no soil on the left at stage 1: only s
    // A wall stiffness of zero at a node marks it as the toe. Without this line node 6 would be an
    // ordinary row with no star.
    r.model.m_stages[1].m_vNodes[5].SetEIVal(0.0); // the toe
    r.Write();
    const ReportTable* table = r.TableAfter("Ground level left =  -1.50 \t\tGround level right =  -0.50");
    ASSERT_TRUE(table);
    // Three header rows come before the six node rows, so node n stands in row n + 2. The indexes
    // below rest on this.
    ASSERT_EQ(table->rows.size(), 3u + 6u);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(table->rows[3 + i + 1].cells.at(11).text, QString(cases[i].letters)) << i;
    EXPECT_EQ(table->rows[3].cells.at(8).text, " s");
    EXPECT_EQ(table->rows[3].cells.at(9).text, "0");
    EXPECT_EQ(table->rows[8].cells.at(0).text, "*6");
    // The toe's flags differ from those of node 5, the row above, only in the two lowest bits; the
    // envelope test finds the same two bits on its toe row.
    EXPECT_EQ(table->rows[8].cells.at(0).flags, 0x200003u);
    EXPECT_EQ(table->rows[7].cells.at(0).flags, 0x200000u);
}

TEST(StageResults, StrutAndLoadRowsInTheNumberStyleOfTheNodeRows)
{
    // Below a strut at node 3 and a point load at node 5 the moment and shear
    // equal the node's own: their texts must match the node rows' texts.
    Report r(2, 6, 1);
    r.model.m_struts = {Strut(3, 1, -1)};
    // Level -4 is node 5. Each extra row follows its node's row, so the order after the headers is
    // node 1, node 2, node 3 (row 5), strut (row 6), node 4, node 5 (row 8), load (row 9), node 6.
    r.model.m_wallLoads = {PointLoad(-4.0, 5000.0)};
    auto& nodes = r.model.m_setResults[0].m_vResults[1].m_vNodeResults;
    // Indexes 2 and 4 are nodes 3 and 5. The values carry more digits than a table is likely to
    // show, so a different rounding in the strut or load row would give a different text.
    for (const auto& [node, moment, shear] : {std::tuple{2, 123456.0f, -93294.5f}, std::tuple{4, 7654.3f, 1234.56f}}) {
        nodes[std::size_t(node)].m_fBendingMoment = moment;
        // Setting the shear below the node equal to the node's own shear takes away the step, so
        // any difference left between the two rows is one of number style.
        nodes[std::size_t(node)].m_fShearForce = nodes[std::size_t(node)].m_fStrutShearForce = shear;
    }
    r.Write();
    const ReportTable* table = r.TableAfter("Ground level left =  -1.50 \t\tGround level right =  -0.50");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 3u + 6u + 2u);
    const QStringList strutNode = Texts(table->rows[5]), strutRow = Texts(table->rows[6]);
    const QStringList loadNode = Texts(table->rows[8]), loadRow = Texts(table->rows[9]);
    ASSERT_EQ(strutRow.size(), 19);
    // From column 17 on stand the moment and the shear; for the load row only the shear in column
    // 18 is compared.
    EXPECT_EQ(strutRow.mid(17), strutNode.mid(17));
    ASSERT_EQ(loadRow.size(), 19);
    EXPECT_EQ(loadRow[18], loadNode[18]);
}

TEST(StageResults, UndrainedSidesBracketOrItalicise)
{
    Report r(2, 4, 1);
    Pelix::Data::VekKervMaterial user, calculated;
    // Both materials are undrained and differ only in m_nEffParamRef: 0 leads to bracketed values
    // and the "for undrained" note, 1 to italics and the "Undrained pore pressures" note.
    user.m_nDrain_Undrain = 2;
    user.m_nEffParamRef = 0;
    calculated.m_nDrain_Undrain = 2;
    calculated.m_nEffParamRef = 1;
    r.model.m_materials = {user, calculated};
    // Zone numbers count from 1, so zone 2 is the second material, the calculated one. Node 1 gets
    // it as well, which puts soil at the top node and makes the right ground level in the heading
    // 0.00 instead of -0.50.
    for (auto& node : r.model.m_stages[1].m_vNodes)
        node.SetRightZone(2);
    auto& result = r.model.m_setResults[0].m_vResults[1].m_vNodeResults[2];
    // The stored vertical stress is the effective one. The report adds the pore pressure to get
    // the total: 12500 + 1000 = 13500 Pa, shown as 13.5 in the Vt column.
    result.m_dVertStressLeft = 12500.0;
    result.m_dPorePressureLeft = 1000.0;
    r.Write();
    const ReportTable* table = r.TableAfter("Ground level left =  -1.50 \t\tGround level right =   0.00");
    ASSERT_TRUE(table);
    // Three header rows and then index 2, the third node, whose results were set above.
    const auto& row = table->rows.at(3 + 2).cells;
    EXPECT_EQ(row.at(3).text, "13.5");   // Vt not bracketed
    EXPECT_EQ(row.at(4).text, "(12.5)"); // Ve
    EXPECT_EQ(row.at(7).text, "(1)");    // pore pressure
    EXPECT_EQ(row.at(16).flags, 0x200002u); // calculated right side: italics
    EXPECT_FALSE(row.at(16).text.startsWith("("));
    const QStringList p = r.Paragraphs();
    const auto user0 = std::find_if(p.begin(), p.end(), [](const QString& t) { return t.startsWith("Note: for undrained"); });
    const auto calc0 = std::find_if(p.begin(), p.end(), [](const QString& t) { return t.startsWith("Undrained pore pressures"); });
    ASSERT_NE(user0, p.end());
    ASSERT_NE(calc0, p.end());
    // Both notes must be there, and the note on user-specified values comes first. The iterators
    // are compared as distances into the same list.
    EXPECT_LT(user0 - p.begin(), calc0 - p.begin());
}

TEST(StageResults, StatusBanners)
{
    // The star count is the length of the banner's text, so each line of stars is as wide as its
    // message. The last text ends in a blank that counts too: 29 visible characters and one blank
    // give 30.
    const struct
    {
        int status;
        const char* text;
        int stars;
    } cases[] = {{6, "DISPLACEMENT EXCESSIVE AT ITERATION 12", 38},
                 {9, "ANALYSIS NOT CONVERGED WITHIN SPECIFIED NUMBER OF ITERATIONS", 60},
                 {7, "VERTICAL EFFECTIVE STRESS < 0 ", 30}};
    for (const auto& c : cases) {
        Report r(3, 4, 1);
        auto& result = r.model.m_setResults[0].m_vResults[2];
        result.m_nError = c.status;
        // The iteration number appears only in the first banner, where its two digits are part of
        // the 38 characters.
        result.m_nNumIt = 12;
        r.Write();
        const QString stars(c.stars, '*');
        EXPECT_TRUE(r.Paragraphs().contains(stars + "\n" + c.text + "\n" + stars)) << c.status;
    }
}

TEST(StageResults, ExtremesAccumulateOverTheListedStages)
{
    // With five nodes the largest displacement is at n = 4: 0.001 * 5 * 2 = 0.010 m at stage 2 and
    // 0.001 * 5 * 3 = 0.015 m at stage 3.
    Report r(4, 5, 1);
    r.Write();
    // Displacements 0.001 * (n + 1) * s m: stage 2 reaches 10 mm, stage 3 15 mm.
    const ReportTable* afterTwo = r.TableAfter("EXTREME values so far", 1);
    const ReportTable* afterThree = r.TableAfter("EXTREME values so far", 2);
    ASSERT_TRUE(afterTwo && afterThree);
    EXPECT_EQ(afterTwo->rows.at(2).cells.at(1).text, "10");
    EXPECT_EQ(afterThree->rows.at(2).cells.at(1).text, "15");
    // The first column names the stage the range starts from: stage 1 while all stages are listed,
    // stage 3 once the list holds nothing else.
    EXPECT_EQ(afterThree->rows.at(2).cells.at(0).text, "1");
    // Only stage 3 listed: its own extremes.
    r.model.m_setResults[0].m_vPlotList = {3};
    // This write replaces the blocks that afterTwo and afterThree point into, so the tables are
    // looked up anew below.
    r.Write();
    ASSERT_TRUE(r.TableAfter("EXTREME values so far", 0));
    EXPECT_EQ(r.TableAfter("EXTREME values so far", 0)->rows.at(2).cells.at(0).text, "3");
    EXPECT_FALSE(r.TableAfter("EXTREME values so far", 1));
}

TEST(StageResults, ExtremeMomentsTakeInTheMomentBelowAStrut)
{
    // A strut with a lever arm steps the moment at its node: stage 3's
    // moment there is 0, just below it -50 kNm (elsewhere -6 kNm at least).
    Report r(4, 5, 1);
    r.model.m_struts = {Strut(3, 1, -1)};
    // Index 2 is the strut's node 3. The stored moment has the opposite sign to the printed one:
    // 50000 Nm comes out as -50 kNm and so becomes the smallest moment of the stage.
    r.model.m_setResults[0].m_vResults[3].m_vNodeResults[2].m_fStrutBendingMoment = 50000.0f;
    r.model.m_setResults[0].m_vPlotList = {3};
    r.Write();
    const ReportTable* extremes = r.TableAfter("EXTREME values so far");
    ASSERT_TRUE(extremes);
    EXPECT_EQ(extremes->rows.at(2).cells.at(2).text, "-50");
}

TEST(StageResults, StrutForcesAndTheirFactoredTable)
{
    Report r(5, 5, 1);
    r.model.m_struts = {Strut(2, 2, 4)};
    // Every stage gets a strut result, also those before the strut goes in at stage 2. The heading
    // count of 3 shows that the strut's stages decide what is written, not the presence of a
    // result.
    for (auto& result : r.model.m_setResults[0].m_vResults) {
        Pelix::Data::VekKervStrutResult s;
        s.m_dStrutForce = s.m_dHorizForce = 100000.0;
        s.m_dMaxForce = 150000.0;
        s.m_dFactor = 1.35;
        result.m_vStrutResults = {s};
    }
    auto& factors = r.model.m_setResults[0].m_FactorSet;
    factors.m_bEffectsFactorAvailable = factors.m_bEffectsFactorUsed = true;
    // A factor this close to 1 counts as no factor: although it is marked available and used, no
    // factored table is written.
    factors.m_dEffectsFactor = 1.00005;
    r.Write();
    EXPECT_EQ(Headings(r.doc).count("Strut Forces"), 3); // stages 2, 3, 4
    EXPECT_EQ(Headings(r.doc).count("Factored Strut Forces"), 0);
    EXPECT_EQ(Texts(r.TableAfter("Strut Forces", 0)->rows.at(2)), (QStringList{"1", "2", "100", "100", "0", "150"}));
    // The third table is stage 4, where the strut is taken out: its current forces are blank, but
    // the largest force it has carried, 150 kN, is still listed.
    EXPECT_EQ(Texts(r.TableAfter("Strut Forces", 2)->rows.at(2)), (QStringList{"1", "2", "", "", "", "150"}));
    // factors refers to the set inside the model, so this change reaches the next write. The
    // factored force is then 100 * 1.35 = 135 kN.
    factors.m_dEffectsFactor = 1.35;
    r.Write();
    EXPECT_EQ(Headings(r.doc).count("Factored Strut Forces"), 3);
    EXPECT_EQ(r.TableAfter("Factored Strut Forces", 0)->rows.at(2).cells.at(2).text, "135");
}

TEST(StageResults, EnvelopeAfterTheLastStageWithTheFailureReason)
{
    Report r(4, 5, 1);
    // The wall ends at node 4 of five, so the envelope has four node rows after its two headers
    // and node 5 is left out.
    r.model.m_stages[3].m_vNodes[3].SetEIVal(0.0); // toe of the last stage: node 4
    r.model.m_setResults[0].m_vResults[3].m_nError = 9;
    r.Write();
    EXPECT_TRUE(Headings(r.doc).contains("ENVELOPE FOR STAGES 1 TO 2 ONLY.  STAGE 3 FAILED DUE TO LACK OF CONVERGENCE\n"));
    const ReportTable* envelope = r.TableAfter("Results Envelope");
    ASSERT_TRUE(envelope);
    ASSERT_EQ(envelope->rows.size(), 2u + 4u) << "the wall's nodes, down to the toe";
    // Every cell of the toe row carries the marking, not only the node number; the row above it
    // has none.
    for (const auto& cell : envelope->rows[2 + 3].cells)
        EXPECT_EQ(cell.flags, 3u);
    EXPECT_EQ(envelope->rows[2 + 2].cells.at(0).flags, 0u);
    // Node 4 over stages 1 and 2 (the heading's stages): 4 and 8 mm; the failed stage's 12 mm stays out.
    EXPECT_EQ(Texts(envelope->rows[2 + 3]).mid(0, 4), (QStringList{"4", "-3", "4", "8"}));
    // The extremes of stages 1 and 2 stand under stage 2; the failed stage shows none of its own.
    const ReportTable* extremes = r.TableAfter("EXTREME values so far", 1);
    ASSERT_TRUE(extremes);
    // Ten millimetres is node 5 at stage 2, 0.001 * 5 * 2 m. The toe was moved up to node 4 only
    // at stage 3, so node 5 still counts in the extremes of the earlier stages.
    EXPECT_EQ(Texts(extremes->rows.back()).mid(0, 2), (QStringList{"1", "10"}));
    EXPECT_FALSE(r.TableAfter("EXTREME values so far", 2));
    // Every failure status names its reason; an unlisted one (13) counts as failed with none.
    const struct
    {
        int status;
        const char* reason;
    } reasons[] = {
        {AnalysisStatus::ExcessiveDisplacement, "EXCESSIVE DISPLACEMENT"},
        {AnalysisStatus::NegativeEffectiveStress, "NEGATIVE EFFECTIVE STRESS"},
        {AnalysisStatus::NoConvergence, "LACK OF CONVERGENCE"},
        {AnalysisStatus::NotAnalysable, "A STATE THE ANALYSIS CANNOT SOLVE"},
        {AnalysisStatus::IntegralBridgeDH, "INTEGRAL BRIDGE ANALYSIS FAILURE : MAX. NUMBER OF ITERATIONS EXCEEDED"},
        {13, ""},
    };
    // One fixture serves all statuses; only the error of the last stage changes before each write.
    // The heading text ends in a line break, which has to be part of the comparison.
    for (const auto& c : reasons) {
        r.model.m_setResults[0].m_vResults[3].m_nError = c.status;
        r.Write();
        EXPECT_TRUE(Headings(r.doc).contains(QStringLiteral("ENVELOPE FOR STAGES 1 TO 2 ONLY.  STAGE 3 FAILED DUE TO %1\n")
                                                 .arg(QString::fromLatin1(c.reason))))
            << "status " << c.status;
    }
    // A last stage of 1 writes no envelope.
    Report two(2, 4, 1);
    EXPECT_FALSE(Headings(two.Write()).contains("Results Envelope"));
}

TEST(StageGeometry, SummaryLinesAndFullTable)
{
    Report r(3, 4, 1);
    // The question whether a stage's data changed is answered by the document class, so the model
    // is copied into one and the context pointed at the copy. From here on edits must go to
    // doc.ModelData(); changes to r.model no longer reach the report.
    CKervDoc doc;
    doc.ModelData() = r.model;
    r.context.model = &doc.ModelData();
    r.context.units = &doc.ModelData().Units();
    // The callback holds doc by reference, so doc must live through every write that uses this
    // context.
    r.context.stageDataChanged = [&doc](int stage, int kind) { return doc.StageDataChanged(stage, kind); };
    r.context.selection.m_bSelFullResults = 0;
    r.context.selection.m_bSelStageChanges = 1;
    r.view.summary = 1;
    doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 0; // nodes by hand: zones and EI are the node's
    // The only change at stage 2 is the stiffness of node 2, so its line must name the wall EI and
    // not the soil zones.
    doc.ModelData().m_stages[2].m_vNodes[1].SetEIVal(5e4);
    r.Write();
    QStringList lines;
    for (const QString& p : r.Paragraphs())
        if (p.startsWith("Ground level [m]"))
            lines << p;
    // One line per stage: stage 0 counts its zones as changed, stage 1 has the left side dug down
    // to -1.50, and stage 2 keeps both ground levels.
    EXPECT_EQ(lines, (QStringList{"Ground level [m] LEFT:\t0.00\tRIGHT:\t-0.50\tSoil zones changed",
                                  "Ground level [m] LEFT:\t-1.50\tRIGHT:\t-0.50\tSoil zones changed",
                                  "Ground level [m] LEFT:\t-1.50\tRIGHT:\t-0.50\tWall EI changed"}));
    // With the summary off the same stage changes appear as a full geometry table instead of a
    // single line.
    r.view.summary = 0;
    r.Write();
    const ReportTable* geometry = r.TableAfter("Geometry");
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->rows.at(1).cells.back().text, "[kN·m²/m]");
    EXPECT_EQ(Texts(geometry->rows.at(2)), (QStringList{"1", "0", "1", "0", "0", "0", ""})); // no wall yet
}

TEST(StageGeometry, LayersKeepTheirPlaceAndTheEIProfileNeedsGeneratedNodes)
{
    Report r(2, 4, 1);
    r.context.selection.m_bSelMaterialLayers = 1;
    r.context.selection.m_bSelWallEIProfile = 1;
    Pelix::Data::VekKervMaterial clay;
    clay.SetName("Clay");
    r.model.m_materials = {clay};
    auto& stage = r.model.m_stages[1];
    // The middle layer has material 0 and gets no row, yet it keeps its number: the two rows
    // listed are 1 and 3, not 1 and 2. The left layers appear under BACK; with no right layers
    // set, the FRONT heading is left out.
    stage.m_vLeftLayers = {{0.0, 1}, {-1.0, 0}, {-2.0, 1}};
    stage.m_vWallEIProfile = {{1e5, 0.0}};
    r.model.m_stages[0].m_vWallEIProfile = {{1e5, 0.0}};
    r.Write();
    const ReportTable* layers = r.TableAfter("Material Layers : BACK");
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->rows.size(), 4u);
    EXPECT_EQ(Texts(layers->rows[2]), (QStringList{"1", "0", "Clay"}));
    EXPECT_EQ(Texts(layers->rows[3]), (QStringList{"3", "-2", "Clay"}));
    EXPECT_FALSE(Headings(r.doc).contains("Material Layers : FRONT"));
    EXPECT_EQ(Headings(r.doc).count("Wall EI profile"), 1); // stage 1, not stage 0
    // With node generation off, the stiffness belongs to the nodes themselves, so the profile is
    // left out although the stage still holds one and the selection still asks for it.
    r.model.m_nodeGenParams.m_nNodeGeneration = 0;
    EXPECT_FALSE(Headings(r.Write()).contains("Wall EI profile"));
}

TEST(IntegralBridge, FullIterationTableRows)
{
    Report r(3, 4, 1);
    auto& set = r.model.m_setResults[0];
    // Only stage 2 is marked as an integral-bridge stage, which is why the heading is expected
    // just once in a report of three stages.
    set.m_vResults[2].SetIsIBAStage(true);
    set.m_vResults[2].SetIBAStageName("Summer expansion");
    // Displacements are given in metres and shown in millimetres, but the ratio is taken in
    // metres: 0.001 / 2 = 0.0005 beside a displacement shown as 1.
    const auto record = [](double d, double h) {
        Pelix::Data::VekKervIBIterDetails r;
        r.SetD(d);
        r.SetH(h);
        return r;
    };
    set.m_vIBIterLeft = {record(0.001, 2), record(0.002, 4), record(0.003, 5)};
    set.m_vIBIterRight = {record(0.01, 1), record(0.02, 2), record(0.03, 3), record(0.04, 4)};
    r.model.m_integralBridgeData.m_cAnalysisAtWallBack = 1;
    r.Write();
    const ReportTable* table = r.TableAfter("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY");
    ASSERT_TRUE(table);
    // A row per pass of each side: the first right pass too, with the last left record.
    ASSERT_EQ(table->rows.size(), 2u + 3u + 4u);
    EXPECT_EQ(table->rows[0].cells.at(1).text, "d'<sub>d</sub> left");
    // Numbering runs on over both sides. While the left side iterates, its rows show the first
    // right record (10, 1); from row 4 on the right side advances while the left stays at its last
    // record (3, 5), whose ratio is 0.003 / 5 = 0.0006.
    EXPECT_EQ(Texts(table->rows[2]), (QStringList{"1 [Left]", "1", "2", "0.0005", "10", "1", "0.01"}));
    EXPECT_EQ(Texts(table->rows[5]), (QStringList{"4 [Right]", "3", "5", "0.0006", "10", "1", "0.01"}));
    EXPECT_EQ(Texts(table->rows[6]), (QStringList{"5 [Right]", "3", "5", "0.0006", "20", "2", "0.01"}));
    EXPECT_EQ(table->rows[8].cells.at(0).text, "7 [Right]");
    EXPECT_EQ(Headings(r.doc).count("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"), 1);
}

// A legacy analysis lists the iterations of the side it analysed, headed
// for that side; the left table is followed by a blank line, the right not.
TEST(IntegralBridge, LegacyIterationTableOfTheAnalysedSide)
{
    const auto record = [](double d, double h) {
        Pelix::Data::VekKervIBIterDetails r;
        r.SetD(d);
        r.SetH(h);
        return r;
    };
    const struct
    {
        bool atLeft;
        QStringList header;
        QStringList lastRow;
        bool blankAfter;
    } cases[] = {
        {true, {"Iteration No.", "d'<sub>d</sub> left", "H' left", "d'<sub>d</sub>/H' left"}, {"2", "2", "4", "0.0005"}, true},
        {false, {"No.", "d'<sub>d</sub> right", "H' right", "d'<sub>d</sub>/H' right"}, {"3", "30", "3", "0.01"}, false},
    };
    for (const auto& c : cases) {
        Report r(3, 4, 1);
        auto& set = r.model.m_setResults[0];
        set.m_vResults[2].SetIsIBAStage(true);
        set.m_vIBIterLeft = {record(0.001, 2), record(0.002, 4)};
        set.m_vIBIterRight = {record(0.01, 1), record(0.02, 2), record(0.03, 3)};
        // Zero here selects the legacy analysis of one side; the next line chooses the side, 1 for
        // the left and 0 for the right.
        r.model.m_integralBridgeData.m_cFullPD6694 = 0;
        r.model.m_integralBridgeData.m_cAnalysisAtWallBack = c.atLeft ? 1 : 0;
        r.Write();
        const ReportTable* table = r.TableAfter("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY");
        ASSERT_TRUE(table) << c.atLeft;
        // The first cell of the last row is its iteration number, which is also the number of
        // records: 2 on the left and 3 on the right, plus two header rows.
        ASSERT_EQ(table->rows.size(), 2u + std::size_t(c.lastRow.front().toInt())) << c.atLeft;
        EXPECT_EQ(Texts(table->rows[0]), c.header);
        EXPECT_EQ(Texts(table->rows[1]), (QStringList{"", "[mm]", "[m]", ""}));
        EXPECT_EQ(Texts(table->rows.back()), c.lastRow);
        const auto& blocks = r.doc.Blocks();
        // The table pointer leads into the document's own blocks, so comparing addresses finds
        // exactly the block that holds it.
        const auto at = std::find_if(blocks.begin(), blocks.end(),
                                     [table](const ReportBlock& b) { return &b.table == table; });
        ASSERT_NE(at, blocks.end());
        // The end test comes first because the table may be the last block, and the next one must
        // not be read then.
        EXPECT_EQ(at + 1 != blocks.end() && (at + 1)->kind == ReportBlock::Kind::BlankLine, c.blankAfter) << c.atLeft;
    }
}

TEST(SeismicKp, UserSpecifiedKpIsSaidOnceAboveTheTable)
{
    Report r(2, 4, 1);
    Pelix::Data::VekKervMaterial user;
    // The value 2 marks the material's Kp as user specified, which is what stops the seismic
    // calculation and raises the message.
    user.m_nIEpc = 2;
    r.model.m_materials = {user};
    r.model.m_stages[1].m_Seismic.m_cDoSeismic = 1;
    r.Write();
    const QString message = "Kp is user specified for material 1, so seismic Kp cannot be calculated.";
    // Comparing the whole list means that a repeated message, or any other one, fails the test;
    // the next line asks for the same text once in the report itself.
    EXPECT_EQ(r.messages.m_messages, QStringList{message});
    EXPECT_EQ(r.Paragraphs().count(message), 1);
    const ReportTable* kp = r.TableAfter("RESULTS FOR STAGE 1 : Excavate 1");
    ASSERT_TRUE(kp);
}

// The engine logs millimetres and kilopascals; the iteration table shows
// the model's units, with as many more places as the unit is larger
// (5.4 mm = 0.213 in, 0.3185 mm = 0.012539 in, 14.78 kPa = 0.3087 ksf).
// Message lines of the log are shown as logged, as text below the table.
TEST(StageResults, IterationTableInTheModelsUnits)
{
    // The log line is the same in both cases. In inches and ksf each value gains two decimal
    // places: 5.4 with one place becomes 0.213 with three, 0.3185 with four becomes 0.012539 with
    // six, and 14.78 with two becomes 0.3087 with four.
    const struct
    {
        Pelix::Data::CUnit::System system;
        const char *displacement, *stress, *row;
    } cases[] = {
        {Pelix::Data::CUnit::System::Metric, "[mm]", "[kPa]", "1\t5.4\t1\t0.3185\t1\t14.78\t1"},
        {Pelix::Data::CUnit::System::USCustomary, "[in]", "[ksf]", "1\t0.213\t1\t0.012539\t1\t0.3087\t1"},
    };
    for (const auto& c : cases) {
        Report r;
        r.model.Units().SetSystem(c.system);
        for (auto& result : r.model.m_setResults[0].m_vResults)
            result.m_vIterLog = {"1\t5.4\t1\t0.3185\t1\t14.78\t1", "Failed to Converge"};
        r.Write();
        const ReportTable* table = r.TableAfter("Calculation details");
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rows.size(), 3u) << "the message is no row of the table";
        const auto& units = table->rows[1].cells;
        ASSERT_EQ(units.size(), 6u);
        EXPECT_EQ(units[1].text, c.displacement);
        EXPECT_EQ(units[3].text, c.displacement);
        EXPECT_EQ(units[5].text, c.stress);
        // The unit row has a cell for each column, but a logged line stands in one cell with its
        // tabs kept, so the whole row is compared as a single text.
        EXPECT_EQ(table->rows[2].cells.at(0).text, c.row);
        EXPECT_TRUE(r.Paragraphs().contains("Failed to Converge"));
    }
}

// The summary's "Max Shear" row at a point load, where no strut is: the
// shear just below the load (90 kN/m) is the stage's largest, not the
// node's own shear (2 kN/m).
TEST(StageResults, SummaryMaxShearTakesTheStepBelowAPointLoad)
{
    for (auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        Report r(3, 10, 1);
        r.view.summary = 1;
        r.model.Units().SetSystem(system);
        // Level -5 is node 6, index 5 in the results. The 88 kN/m load on top of the node's own 2
        // kN/m gives the 90 kN/m set in the next line.
        r.model.m_wallLoads = {PointLoad(-5.0, 88000.0)};
        r.model.m_setResults[0].m_vResults[2].m_vNodeResults[5].m_fStrutShearForce = 90000.0f;
        // Listing only stage 2 makes its summary table the first one under that heading.
        r.model.m_setResults[0].m_vPlotList = {2};
        r.Write();
        const ReportTable* table = r.TableAfter("Summary Results");
        ASSERT_TRUE(table);
        const auto row = std::find_if(table->rows.begin(), table->rows.end(),
                                      [](const auto& row) { return row.cells.at(0).text == "Max Shear"; });
        ASSERT_NE(row, table->rows.end());
        EXPECT_EQ(row->cells.at(1).text, "6");
        // Results are stored in the same base units whichever system is chosen, so the expected
        // number is 90000 times the model's own conversion. The tolerance allows for the rounding
        // of the printed text.
        const double perRun = r.model.Units().Conversion(Pelix::Dimension::ForcePerRun);
        EXPECT_NEAR(row->cells.at(5).text.toDouble(), 90000.0 * perRun, 0.01);
    }
}

TEST(StageGeometry, SpringBoundaryColumnsShowWhatTheAnalysisUses)
{
    // The spring model takes the node spring lengths in the first stage and
    // the stage's boundary distances after it.
    Report r(3, 4, 1);
    r.context.selection.m_bSelStageChanges = 1;
    // Reports a change for every stage, so a geometry table is written for stage 1 as well as
    // stage 0 although their data may be equal.
    r.context.stageDataChanged = [](int, int) { return true; };
    for (auto& stage : r.model.m_stages) {
        stage.m_Analysis.SetAnalysisMethod(2);
        // The four lengths and distances all differ, so a column that took the wrong side or the
        // wrong source would show it.
        stage.m_Analysis.m_dBoundaryDistLeft = 30.0;
        stage.m_Analysis.m_dBoundaryDistRight = 25.0;
        for (auto& node : stage.m_vNodes) {
            node.SetLeftSpringLength(4.0);
            node.SetRightSpringLength(3.0);
        }
    }
    r.Write();
    const ReportTable* first = r.TableAfter("Geometry", 0);
    const ReportTable* later = r.TableAfter("Geometry", 1);
    ASSERT_TRUE(first && later);
    EXPECT_EQ(Texts(first->rows.at(2)).mid(4, 2), (QStringList{"4", "3"}));
    EXPECT_EQ(Texts(later->rows.at(2)).mid(4, 2), (QStringList{"30", "25"}));
}

// The dig lies half-way between the last node above the soil and the first
// in it: the summary row names the dig level and says its node is below.
TEST(StageResults, SummaryDigLevelRowsNameTheDigLevel)
{
    // On the left the dig at -1.50 lies between node 2 at -1 and node 3 at -2, so the row names
    // -1.50 but gives node 3 and its level. On the right -0.50 lies between nodes 1 and 2. In feet
    // the same levels read -4.92 with -6.56, and -1.64 with -3.28.
    const struct
    {
        Pelix::Data::CUnit::System system;
        QStringList left, right;
    } cases[] = {
        {Pelix::Data::CUnit::System::Metric, {"Below dig level (L) -1.50", "3", "-2"}, {"Below dig level (R) -0.50", "2", "-1"}},
        {Pelix::Data::CUnit::System::USCustomary,
         {"Below dig level (L) -4.92", "3", "-6.56"},
         {"Below dig level (R) -1.64", "2", "-3.28"}},
    };
    for (const auto& c : cases) {
        Report r(3, 6, 1);
        r.view.summary = 1;
        r.model.Units().SetSystem(c.system);
        r.model.m_nodeGenParams.m_nNodeGeneration = 0; // the dig from the nodes' soil zones
        r.model.m_setResults[0].m_vPlotList = {1};
        r.Write();
        const ReportTable* table = r.TableAfter("Summary Results");
        ASSERT_TRUE(table);
        QList<QStringList> rows;
        // Only label, node and level are kept, and the expected rows may stand anywhere in the
        // table, so other labelled rows do not disturb the check.
        for (const auto& row : table->rows)
            rows << Texts(row).mid(0, 3);
        EXPECT_TRUE(rows.contains(c.left)) << Texts(table->rows[3]).join('|').toStdString();
        EXPECT_TRUE(rows.contains(c.right));
    }
}

// A set that factors the effects of actions (1.35) says so in the summary
// form as in the full one: marked headers and the note under the table.
TEST(StageResults, SummaryMarksFactoredMomentsAndShears)
{
    // Both sets come from the same fixture and only set 1 factors the effects, so the marks must
    // be missing for set 0 as surely as they are present for set 1.
    for (const int set : {0, 1}) {
        Report r;
        BuildEurocodeFixture(r.model);
        r.view.summary = 1;
        r.context.resultSet = set;
        r.Write();
        const ReportTable* table = r.TableAfter("Summary Results", 1);
        ASSERT_TRUE(table);
        const bool factored = set == 1;
        EXPECT_EQ(table->rows[0].cells.at(4).text.contains("Moment**"), factored);
        EXPECT_EQ(table->rows[0].cells.at(5).text.contains("Shear**"), factored);
        // The note must match as a whole paragraph, including the factor printed as 1.35 and the
        // closing line break.
        EXPECT_EQ(r.Paragraphs().contains(
                      "** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35.\n"),
                  factored);
    }
}
