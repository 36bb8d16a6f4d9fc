// The report views' commands in the program window: the ribbon's Quick Font
// combo sets the active report's font size and shows it, bigger and
// smaller text, and the Output report's grid view ("Grid Output").
#include "ShellFixture.h"

#include "common/Screenshot.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/VutViewGrid.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/ReportGridModel.h"
#include "platform/gui/core/ReportLayout.h"
#include "reports/ResultsView.h"
#include "stability/gui/CTolvanResFrame.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <QComboBox>
#include <QSet>
#include <QTest>

#include <new>

namespace {

const QString kGridOutput = QStringLiteral("Grid Output");

int OpenGridTabs(CMainFrame& frame, CKervDoc& doc)
{
    int count = 0;
    for (QWidget* view : frame.Views().Views(doc))
        count += frame.Views().TitleOf(view) == kGridOutput;
    return count;
}

// Opens the Output report of the fixture's document with tables in it.
ResultsView* OpenOutput(ShellFixture& f)
{
    f.Doc().m_bSelSoilProperties = 1;
    f.Doc().m_bSelStruts = 1;
    QWidget* opened = f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Output"));
    return opened ? opened->findChild<ResultsView*>() : nullptr;
}

QSet<QString> GridTexts(const Pelix::CVutViewGrid& grid)
{
    QSet<QString> texts;
    const QAbstractItemModel& model = grid.GridModel();
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            texts.insert(model.index(r, c).data().toString());
    return texts;
}

} // namespace

TEST(ReportViewCommands, QuickFontSizeReachesTheActiveReport)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    f.Doc().m_bSelSoilProperties = 1;
    QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Output"));
    ASSERT_NE(opened, nullptr);
    auto* view = opened->findChild<ResultsView*>();
    ASSERT_NE(view, nullptr);
    QComboBox* combo = frame.Ribbon().FindCombo(ID_QUICK_FONT);
    ASSERT_NE(combo, nullptr);
    const QList<QComboBox*> both = frame.Ribbon().findChildren<QComboBox*>();

    // Activating the view shows its size in the combo.
    view->SetReportFont(QFont(view->ReportFont().family(), 11));
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->currentText() == "11"; }, kPatientWaitMs));

    // Choosing a size in either combo sets the view's font; both show it.
    for (QComboBox* chosen : both) {
        for (const char* size : {"14", "10"}) {
            chosen->setCurrentIndex(chosen->findText(size));
            emit chosen->textActivated(chosen->currentText());
            EXPECT_EQ(view->ReportFont().pointSizeF(), QString(size).toDouble());
            for (QComboBox* other : both)
                EXPECT_EQ(other->currentText(), size);
        }
    }
    EXPECT_TRUE(frame.Commands().Query(ID_QUICK_FONT).m_bEnabled);
    EXPECT_TRUE(frame.Commands().Query(ID_CUSTOM_FONT).m_bEnabled);

    // Bigger and smaller text, each enabled only when it changes something.
    EXPECT_FALSE(frame.Commands().Query(ID_EXPAND_TEXT).m_bEnabled);
    ASSERT_TRUE(frame.Commands().Execute(ID_SHRINK_TEXT));
    EXPECT_TRUE(view->IsReducedText());
    EXPECT_FALSE(frame.Commands().Query(ID_SHRINK_TEXT).m_bEnabled);
    ASSERT_TRUE(frame.Commands().Execute(ID_EXPAND_TEXT));
    EXPECT_FALSE(view->IsReducedText());

    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// A report view just opened shows its own size in the ribbon before it is
// ever clicked: the Output report opened after Analyse, and the Stability
// Check Results the check opens, each while both combos read 18.
TEST(ReportViewCommands, TheCombosFollowAReportJustOpened)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    // The check's dialog and any message are answered with OK.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    const QList<QComboBox*> combos = frame.Ribbon().FindCombos(ID_QUICK_FONT);
    ASSERT_EQ(combos.size(), 2);
    const auto comboAt18 = [&] {
        for (QComboBox* combo : combos)
            combo->setCurrentIndex(combo->findText(QStringLiteral("18")));
    };
    const auto expectShown = [&](const Pelix::CVutView* view, const char* which) {
        ASSERT_NE(view, nullptr) << which;
        EXPECT_FALSE(view->hasFocus()) << which;
        const QString size = QString::number(view->ReportFont().pointSizeF());
        ASSERT_NE(size, QStringLiteral("18")) << which;
        for (QComboBox* combo : combos)
            EXPECT_EQ(combo->currentText(), size) << which;
    };

    ASSERT_TRUE(f.Analyse());
    comboAt18();
    expectShown(OpenOutput(f), "Output");

    comboAt18();
    ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
    auto* results = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(f.Doc(), QStringLiteral("Stability Check Results")));
    ASSERT_NE(results, nullptr);
    expectShown(qobject_cast<Pelix::CVutView*>(results->View()), "Stability Check Results");
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

TEST(ReportViewCommands, GridViewOpensOneGridOutputTabAndReusesIt)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.resize(1200, 800);
    frame.show();
    ResultsView* view = OpenOutput(f);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame.Commands().Query(ID_GRID_VIEW).m_bEnabled);

    ASSERT_TRUE(frame.Commands().Execute(ID_GRID_VIEW));
    QPointer<Pelix::CVutViewGrid> grid = view->GridView();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(OpenGridTabs(frame, f.Doc()), 1);
    EXPECT_EQ(frame.Views().ActiveView(), grid->parentWidget());
    EXPECT_EQ(grid->Source(), view);

    // The grid holds the report's tables: every table's first cell is in it.
    const QSet<QString> texts = GridTexts(*grid);
    int tables = 0;
    for (const Pelix::ReportBlock& block : view->Report().Blocks()) {
        if (block.kind != Pelix::ReportBlock::Kind::Table || block.table.rows.empty() ||
            block.table.rows.front().cells.empty())
            continue;
        ++tables;
        const QString first = Pelix::ReportTextToPlain(block.table.rows.front().cells.front().text);
        EXPECT_TRUE(texts.contains(first)) << first.toStdString();
    }
    EXPECT_GT(tables, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("INITIAL DATA")));
    EXPECT_GT(grid->GridModel().columnCount(), 1);
    SaveScreenshot(frame, "grid-output");

    // Asked again from the report: the same view, shown again.
    frame.Views().OpenView(f.Doc(), QStringLiteral("Output"));
    ASSERT_TRUE(frame.Commands().Execute(ID_GRID_VIEW));
    EXPECT_EQ(view->GridView(), grid);
    EXPECT_EQ(OpenGridTabs(frame, f.Doc()), 1);
    EXPECT_EQ(frame.Views().ActiveView(), grid->parentWidget());

    // Closed (its frame not yet deleted), then asked again: a new one.
    ASSERT_TRUE(frame.Views().CloseView(f.Doc(), kGridOutput));
    EXPECT_EQ(OpenGridTabs(frame, f.Doc()), 0);
    frame.Views().OpenView(f.Doc(), QStringLiteral("Output"));
    ASSERT_TRUE(frame.Commands().Execute(ID_GRID_VIEW));
    ASSERT_NE(view->GridView(), nullptr);
    EXPECT_TRUE(view->GridView()->IsOpen());
    EXPECT_EQ(OpenGridTabs(frame, f.Doc()), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.isNull(); }, kPatientWaitMs));
    EXPECT_NE(view->GridView(), nullptr);
    EXPECT_GT(view->GridView()->GridModel().rowCount(), 0);

    f.Doc().SetModifiedFlag(false);
    frame.close();
}

TEST(ReportViewCommands, GridOutputViewNeedsADocumentAndWarnsWhenItFails)
{
    {
        ShellFixture noModel(false);
        EXPECT_EQ(noModel.Frame().OpenGridOutputView(), nullptr);
    }

    static QStringList s_messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { s_messages << text; });
    struct Case
    {
        Pelix::ViewFactory factory;
        const char* message;
    };
    const Case cases[] = {
        {[](Pelix::CVuDoc&) -> QWidget* { throw std::bad_alloc(); }, "Insufficient memory to open grid view"},
        {[](Pelix::CVuDoc&) -> QWidget* { return nullptr; }, "Failed to open grid view for output"},
        {[](Pelix::CVuDoc&) -> QWidget* { return new QWidget; }, "Failed to open grid view for output"},
    };
    for (const Case& c : cases) {
        QuietShellFixture f;
        ASSERT_NE(OpenOutput(f), nullptr);
        f.Frame().Views().Register({kGridOutput, 0, c.factory, {}});
        s_messages.clear();
        EXPECT_EQ(f.Frame().OpenGridOutputView(), nullptr) << c.message;
        EXPECT_TRUE(s_messages.contains(QString::fromLatin1(c.message))) << s_messages.join('|').toStdString();
        f.Doc().SetModifiedFlag(false);
    }
    qInstallMessageHandler(previous);
    Pelix::Prompter::SetQuiet(false);
}

TEST(ReportViewCommands, OpenGridOutputFollowsANewAnalysis)
{
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.resize(1200, 800);
    frame.show();
    ASSERT_NE(OpenOutput(f), nullptr);
    ASSERT_TRUE(frame.Commands().Execute(ID_GRID_VIEW));
    QPointer<Pelix::CVutViewGrid> grid = frame.Views().GetView(f.Doc(), kGridOutput)->findChild<Pelix::CVutViewGrid*>();
    ASSERT_NE(grid, nullptr);
    const auto hasStrutForces = [&] { return !grid.isNull() && GridTexts(*grid).contains(QStringLiteral("Strut Forces")); };
    EXPECT_FALSE(hasStrutForces()); // no results yet

    // The analysis opens a new Output view; the grid shows its results.
    ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Doc().ModelData().m_setResults.empty(); }, kPatientWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(hasStrutForces, kPatientWaitMs));
    frame.Views().OpenView(f.Doc(), kGridOutput); // brought to the front as it is
    QTest::qWait(50);
    SaveScreenshot(frame, "grid-output-after-analysis");

    f.Doc().SetModifiedFlag(false);
    frame.close();
    Pelix::Prompter::SetQuiet(false);
}
