// The report views on the bundled example after an analysis: the Output
// frame and its factor-set list, the summary view, export by extension
// (PDF checked by its text), and when broadcasts rebuild a view.
#include "ReportFixtures.h"

#include "common/PromptLog.h"
#include "common/PdfText.h"
#include "common/Screenshot.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/VutView.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"
#include "platform/gui/core/PageSetup.h"
#include "reports/ReportViews.h"
#include "reports/ResultsView.h"
#include "reports/ResultsViewFrame.h"
#include "reports/SummaryResView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include "KervTestPaths.h"

namespace {

// The bundled example in the given units, analysed as the Analyse command does.
std::unique_ptr<CKervDoc> AnalysedExample(const Pelix::Data::CUnit& units = {})
{
    auto doc = std::make_unique<CKervDoc>();
    doc->SetAutomationMode(true);
    if (!doc->OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")))
        return nullptr;
    doc->ModelData().Units() = units;
    if (doc->ModelData().m_nodeGenParams.m_nNodeGeneration != 0)
        doc->GenerateNodes();
    int status = 0;
    QString findings;
    doc->CheckData(status, findings);
    doc->RunAnalysis(nullptr, false);
    doc->SetAutomationMode(false);
    doc->SetTitle("ProppedWall");
    // What the analysis selects when it opens the Output view.
    OutputSelection all;
    for (int* flag : {&all.m_bSelNotes, &all.m_bSelGeometry, &all.m_bSelSoilProperties, &all.m_bSelSurcharges,
                      &all.m_bSelWallLoads, &all.m_bSelStruts, &all.m_bSelStageChanges, &all.m_bSelFullResults})
        *flag = 1;
    all.StoreIn(*doc);
    // Every stage listed, as the stage list "All" gives.
    for (auto& set : doc->ModelData().m_setResults) {
        set.m_vPlotList.clear();
        for (int s = 0; s < int(set.m_vResults.size()); ++s)
            set.m_vPlotList.push_back(s);
    }
    return doc;
}

Pelix::Data::CUnit UnitsOf(Pelix::Data::CUnit::System system)
{
    Pelix::Data::CUnit units;
    units.SetSystem(system);
    return units;
}

// A mix the units dialog allows: lengths in feet, unit weights in kN/m³.
Pelix::Data::CUnit MixedUnits()
{
    Pelix::Data::CUnit units = UnitsOf(Pelix::Data::CUnit::System::Metric);
    units.SetCurSel(Pelix::Dimension::Length, 2);
    units.SetCurSel(Pelix::Dimension::UnitWeight, 1);
    return units;
}

QString OutputPath(const QString& name)
{
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/report-exports");
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// A PDF line's text as compared: compatibility letters split ("ﬁ" prints as
// one letter), no blanks (the text after a tab stands apart).
QString Comparable(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.normalized(QString::NormalizationForm_KC).remove(blanks);
}

// The last line of a page's text: the lowest on the page but its number.
QList<qsizetype> LastTextLinePerPage(const PdfLayout& layout)
{
    static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+ of \\d+$"));
    QList<qsizetype> last(layout.m_pages.size(), -1);
    for (qsizetype i = 0; i < layout.m_lines.size(); ++i) {
        const PdfLine& line = layout.m_lines[i];
        qsizetype& lowest = last[line.m_nPage];
        if (!pageNumber.match(line.m_sText).hasMatch() &&
            (lowest < 0 || line.m_box.top() > layout.m_lines[lowest].m_box.top()))
            lowest = i;
    }
    return last;
}

// A printed report keeps to its paper: pages of that size, every line on
// the page, no number broken over two lines ("0." and "5"), no heading the
// last line of its page (what it heads on the next) and every heading printed.
void ExpectPrintedReportKeepsToThePage(const PdfLayout& layout, QPageSize::PageSizeId paperId,
                                       QPageLayout::Orientation orientation, const QStringList& headings,
                                       const std::string& file)
{
    ASSERT_GT(layout.m_pages.size(), 1) << file;
    QSizeF paper = QPageSize(paperId).size(QPageSize::Point);
    if (orientation == QPageLayout::Landscape)
        paper.transpose();
    for (const QSizeF& page : layout.m_pages) {
        EXPECT_NEAR(page.width(), paper.width(), 1.0) << file;
        EXPECT_NEAR(page.height(), paper.height(), 1.0) << file;
    }
    QStringList comparableHeadings;
    for (const QString& heading : headings)
        comparableHeadings << Comparable(heading.section(QLatin1Char('\t'), 0, 0));
    const QRegularExpression brokenNumber(QStringLiteral("^-?[0-9]+[.,]$"));
    for (const PdfLine& line : layout.m_lines) {
        const std::string where = file + " page " + std::to_string(line.m_nPage + 1) + ": " + line.m_sText.toStdString();
        EXPECT_GE(line.m_box.left(), 0.0) << where;
        EXPECT_LE(line.m_box.right(), paper.width()) << where;
        for (const QString& word : line.m_words)
            EXPECT_FALSE(brokenNumber.match(word).hasMatch()) << where;
    }
    const QList<qsizetype> last = LastTextLinePerPage(layout);
    for (qsizetype page = 0; page + 1 < last.size(); ++page) {
        ASSERT_GE(last[page], 0) << file << " page " << page + 1 << " is blank";
        const QString text = layout.m_lines[last[page]].m_sText;
        EXPECT_FALSE(comparableHeadings.contains(Comparable(text)))
            << "orphaned heading at the foot of " << file << " page " << page + 1 << ": " << text.toStdString();
    }
    // Keeping headings with what they head loses none of them.
    QString printed;
    for (const PdfLine& line : layout.m_lines)
        printed += line.m_sText;
    printed = Comparable(printed);
    for (const QString& heading : comparableHeadings)
        EXPECT_TRUE(printed.contains(heading)) << file << ": " << heading.toStdString();
}

// Counts its rebuilds.
class CountingView : public Pelix::CVutView
{
public:
    QString GetTitle() const override { return "Counting"; }
    void WriteOutput(Pelix::ReportDocument& buf) override
    {
        buf.Clear();
        ++m_nWrites;
    }
    int m_nWrites = 0;
};

} // namespace

TEST(OutputView, OpensOnTheAnalysedExampleAndExportsEveryFormat)
{
    auto doc = AnalysedExample();
    ASSERT_TRUE(doc);
    ASSERT_FALSE(doc->ModelData().m_setResults.empty());
    ResultsViewFrame frame(*doc);
    frame.resize(1000, 700);
    frame.show();
    frame.View()->CreateOutputView();
    const QString text = frame.View()->toPlainText();
    EXPECT_TRUE(text.contains("INITIAL DATA"));
    EXPECT_TRUE(text.contains("STAGE 0 : "));
    EXPECT_EQ(frame.FactorSetCombo()->isEnabled(), frame.FactorSetCombo()->count() >= 2);
    EXPECT_EQ(frame.FactorSetCombo()->currentIndex(), doc->m_nCurrentResultSet);
    SaveScreenshot(frame, "output-view");

    for (const char* ext : {"txt", "html", "pdf", "odt"}) {
        const QString path = OutputPath(QStringLiteral("ProppedWall.%1").arg(ext));
        QFile::remove(path);
        EXPECT_TRUE(frame.View()->Export(path, true)) << ext;
        EXPECT_GT(QFileInfo(path).size(), 100) << ext;
    }
    EXPECT_FALSE(frame.View()->Export(OutputPath("ProppedWall.doc"), true));

    // The "Full" tab: the full form of every stage section, on pages headed
    // by the job titles and numbered.
    Pelix::Data::CTitles titles = doc->ModelData().Titles();
    titles.m_sJobTitle = "Harbour Road retaining wall";
    titles.m_sJobNumber = "J4711";
    titles.m_sInitials = "ABC";
    doc->ModelData().SetTitle(titles);
    emit frame.Tabs()->tabBarClicked(1);
    EXPECT_FALSE(frame.IsSummary());
    const QString fullPdf = OutputPath("ProppedWall-full.pdf");
    EXPECT_TRUE(frame.View()->Export(fullPdf, true));
    EXPECT_TRUE(frame.View()->Export(OutputPath("ProppedWall-full.txt"), true));
    SaveScreenshot(frame, "output-view-full");
    EXPECT_EQ(frame.View()->wordWrapMode(), QTextOption::WordWrap);

    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdfText = PdfText(fullPdf);
    EXPECT_TRUE(pdfText.contains("INITIAL DATA")) << pdfText.left(400).toStdString();
    EXPECT_TRUE(pdfText.contains("STAGE 1 : "));
    EXPECT_TRUE(pdfText.contains("Results Envelope"));
    const int pages = int(pdfText.count(QChar('\f')));
    ASSERT_GT(pages, 1);
    EXPECT_EQ(int(pdfText.count("Harbour Road retaining wall")), pages);
    EXPECT_EQ(int(pdfText.count("J4711")), pages);
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

// A unit set to print the Full report in.
struct PrintedUnits
{
    const char* name;
    Pelix::Data::CUnit (*units)();
};

// Its name, in the test's name as ctest lists it.
void PrintTo(const PrintedUnits& printed, std::ostream* os) { *os << printed.name; }

class FullReportOnPaper : public testing::TestWithParam<PrintedUnits>
{
};

// The Full report prints on the page Print Setup chose (before any choice,
// the page it shows, portrait A4): on every paper either way round and in
// every unit set, every column stands on the page (a wide report prints
// smaller), no number is broken over two lines, no heading stands at the
// foot of a page away from what it heads, and no heading is lost.
TEST_P(FullReportOnPaper, PrintsOnThePagePrintSetupChose)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Page
    {
        bool set;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        const char* name;
    };
    const Page pages[] = {
        // Never set: the page Print Setup shows, portrait A4.
        {false, QPageSize::A4, QPageLayout::Portrait, "unset"},
        {true, QPageSize::A4, QPageLayout::Portrait, "A4-portrait"},
        {true, QPageSize::A4, QPageLayout::Landscape, "A4-landscape"},
        {true, QPageSize::A5, QPageLayout::Portrait, "A5-portrait"},
        {true, QPageSize::A5, QPageLayout::Landscape, "A5-landscape"},
        {true, QPageSize::Letter, QPageLayout::Portrait, "Letter-portrait"},
        {true, QPageSize::Letter, QPageLayout::Landscape, "Letter-landscape"},
    };
    auto doc = AnalysedExample(GetParam().units());
    ASSERT_TRUE(doc);
    ResultsViewFrame frame(*doc);
    frame.resize(1000, 700);
    frame.show();
    emit frame.Tabs()->tabBarClicked(1);
    QStringList headings;
    for (const Pelix::ReportBlock& block : frame.View()->Report().Blocks())
        headings << (block.kind == Pelix::ReportBlock::Kind::Heading ? block.text : block.table.title);
    headings.removeAll(QString());
    for (const Page& c : pages) {
        const std::string file = std::string("ProppedWall-full-") + GetParam().name + "-" + c.name + ".pdf";
        Pelix::PageSetup::Reset();
        if (c.set)
            Pelix::PageSetup::SetPage(QPageLayout(QPageSize(c.paper), c.orientation, Pelix::PageSetup::kReportMarginsMm,
                                                  QPageLayout::Millimeter));
        const QString pdf = OutputPath(QString::fromStdString(file));
        ASSERT_TRUE(frame.View()->Export(pdf, true)) << file;
        ExpectPrintedReportKeepsToThePage(PdfLines(pdf), c.paper, c.orientation, headings, file);
    }
    Pelix::PageSetup::Reset();
}

INSTANTIATE_TEST_SUITE_P(OutputView, FullReportOnPaper,
                         testing::Values(PrintedUnits{"metric", [] { return UnitsOf(Pelix::Data::CUnit::System::Metric); }},
                                         PrintedUnits{"US", [] { return UnitsOf(Pelix::Data::CUnit::System::USCustomary); }},
                                         PrintedUnits{"ftkN", MixedUnits}),
                         [](const testing::TestParamInfo<PrintedUnits>& info) { return std::string(info.param.name); });

// The full form of the integral-bridge fixture on paper: its bridge tables
// (rows of 13 cells) fit the page, printed smaller.
TEST(OutputView, BridgeReportPrintsToPdf)
{
    CKervDoc doc;
    ReportFixtures::BuildFullBridgeFixture(doc.ModelData());
    OutputSelection all;
    for (int* flag : {&all.m_bSelNotes, &all.m_bSelSoilProperties, &all.m_bSelStageChanges, &all.m_bSelFullResults})
        *flag = 1;
    all.StoreIn(doc);
    ResultsViewFrame frame(doc);
    frame.resize(1100, 700);
    frame.show();
    emit frame.Tabs()->tabBarClicked(1);
    const QString pdf = OutputPath("bridge-full.pdf");
    ASSERT_TRUE(frame.View()->Export(pdf, true));
    SaveScreenshot(frame, "output-view-bridge");
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(pdf);
    for (const char* expected : {"Integral bridge data", "Material parameters used in integral bridge analysis (Left side)",
                                 "Stresses used/calculated in integral bridge analysis (Right side)", "Pe(At",
                                 "Integral Bridge Analysis Summary", "INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"})
        EXPECT_TRUE(text.contains(expected)) << expected;
}

TEST(OutputView, SummaryViewOpensSmallOnTheExample)
{
    auto doc = AnalysedExample();
    ASSERT_TRUE(doc);
    SummaryResView view(*doc);
    view.resize(900, 600);
    view.show();
    view.CreateOutputView();
    EXPECT_EQ(view.GetTitle(), "Summary Output");
    EXPECT_TRUE(view.IsReducedText());
    EXPECT_TRUE(view.toPlainText().contains("RESULTS SUMMARY FOR FULL ANALYSIS"));
    SaveScreenshot(view, "summary-view");
}

TEST(OutputView, BroadcastsRebuildOncePerPassAndOnlyWhenShown)
{
    CountingView view;
    for (int i = 0; i < 3; ++i)
        view.ScheduleRecreate();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_nWrites, 0); // hidden
    view.show();
    EXPECT_EQ(view.m_nWrites, 1); // the rebuild it missed, on showing
    for (int i = 0; i < 3; ++i)
        view.ScheduleRecreate();
    EXPECT_EQ(view.m_nWrites, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_nWrites, 2);
}

TEST(OutputView, StageNavigationHintsLeaveTheReport)
{
    auto doc = std::make_unique<CKervDoc>();
    ReportFixtures::BuildModel(doc->ModelData(), 3, 4, 2);
    ResultsViewFrame frame(*doc);
    frame.show();
    frame.View()->CreateOutputView();
    for (long hint : {UpdateHint::StagePrevious, UpdateHint::StageNext, UpdateHint::StageSelected}) {
        doc->UpdateAllViews(nullptr, hint);
        EXPECT_FALSE(frame.View()->IsRecreatePending()) << hint;
    }
    doc->UpdateAllViews(nullptr, 0);
    EXPECT_TRUE(frame.View()->IsRecreatePending());
    // Choosing the other set stores it.
    frame.FactorSetCombo()->setCurrentIndex(1);
    EXPECT_EQ(doc->m_nCurrentResultSet, 1);
    // A set chosen elsewhere (a graphics frame broadcasts it) shows in the list.
    doc->m_nCurrentResultSet = 0;
    doc->UpdateViewsAndGateway(nullptr, UpdateHint::ResultSetShown);
    EXPECT_EQ(frame.FactorSetCombo()->currentIndex(), 0);
}

TEST(OutputView, RegisteredViewsOpenAndAreFoundByTheirTitles)
{
    QMdiArea area;
    Pelix::ViewRegistry views(area);
    Pelix::CommandRegistry commands;
    RegisterReportViews(views, commands);
    CKervDoc doc;
    ReportFixtures::BuildModel(doc.ModelData(), 2, 3, 1);
    QWidget* summary = views.OpenView(doc, "Results Summary Table");
    ASSERT_TRUE(summary);
    EXPECT_EQ(views.GetView(doc, "Summary Output"), summary);
    QWidget* output = views.OpenView(doc, "Output");
    ASSERT_TRUE(dynamic_cast<ResultsViewFrame*>(output));
    // Written at creation, and the report commands reach the view.
    auto* frame = static_cast<ResultsViewFrame*>(output);
    EXPECT_TRUE(frame->View()->toPlainText().contains("STAGE 1 : EXCAVATE 1"));
    EXPECT_TRUE(frame->Commands().Handles(ID_GRID_VIEW));
    EXPECT_TRUE(frame->Commands().Handles(ID_FILE_EXPORT));
}

// An export the user asked for that cannot be written says so.
TEST(OutputView, ExportThatFailsTellsTheUser)
{
    auto doc = AnalysedExample();
    ASSERT_TRUE(doc);
    ResultsViewFrame frame(*doc);
    frame.View()->CreateOutputView();
    const QString bad = OutputPath(QStringLiteral("missing/ProppedWall.txt"));
    const PromptLog log;
    EXPECT_FALSE(frame.View()->Export(bad, false));
    EXPECT_TRUE(frame.View()->Export(OutputPath(QStringLiteral("ProppedWall-told.txt")), false));
    EXPECT_EQ(log.Messages().filter("could not be written"), QStringList{"The file " + bad + " could not be written."});
}

// A model saved with its results (the corpus's integral-bridge abutment)
// shows them in the Output view as soon as it is opened, every stage
// result listed, the generated ones included.
TEST(OutputView, StoredResultsShowWithoutAnotherAnalysis)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd")));
    const auto& results = doc.ModelData().m_setResults.at(0).m_vResults;
    ASSERT_EQ(results.size(), 5u);
    for (int* flag : {&doc.m_bSelNotes, &doc.m_bSelGeometry, &doc.m_bSelSoilProperties, &doc.m_bSelSurcharges,
                      &doc.m_bSelWallLoads, &doc.m_bSelStruts, &doc.m_bSelStageChanges, &doc.m_bSelFullResults})
        *flag = 1;
    ResultsViewFrame frame(doc);
    frame.resize(1000, 700);
    frame.show();
    frame.View()->CreateOutputView();
    const QString text = frame.View()->toPlainText();
    for (int s = 0; s < 5; ++s)
        EXPECT_TRUE(text.contains(QStringLiteral("RESULTS FOR STAGE %1 : ").arg(s))) << s;
    EXPECT_TRUE(text.contains("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"));
}
