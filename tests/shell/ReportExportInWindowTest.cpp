// The Output report exported from the program window as the user does it:
// Export, a name typed in the file dialog, then the progress window, which
// the user lets run to the end or cancels with its button or Escape. A
// cancelled export writes no file and leaves a file already there as it was;
// a finished one is a PDF of every page the progress counted. Metric and US.
#include "ModalScript.h"

#include "common/FileBytes.h"
#include "common/PdfText.h"
#include "common/Screenshot.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/BusyGuard.h"
#include "reports/ResultsView.h"
#include "reports/ResultsViewFrame.h"

#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>

namespace {

struct ExportUnits
{
    const char* name;
    Pelix::Data::CUnit::System system;
};

void PrintTo(const ExportUnits& units, std::ostream* os) { *os << units.name; }

const QString kName = QStringLiteral("report.pdf");

class ReportExportInWindow : public testing::TestWithParam<ExportUnits>
{
protected:
    // The seismic propped wall of the regression corpus, with its results,
    // in the test's units, its Output report (every section) shown on the
    // Full tab.
    void SetUp() override
    {
        f.Frame().resize(1100, 700);
        f.Frame().show();
        const QString path = f.dir.filePath(QStringLiteral("ProppedWallSeismic.kvd"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/ProppedWallSeismic.kvd"), path));
        doc = f.app.OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_FALSE(doc->ModelData().m_setResults.empty());
        doc->ModelData().Units().SetSystem(GetParam().system);
        for (int* flag : {&doc->m_bSelNotes, &doc->m_bSelGeometry, &doc->m_bSelSoilProperties, &doc->m_bSelSurcharges,
                          &doc->m_bSelStruts, &doc->m_bSelStageChanges, &doc->m_bSelMaterialLayers,
                          &doc->m_bSelWallEIProfile, &doc->m_bSelFullResults})
            *flag = 1;
        auto* frame = qobject_cast<ResultsViewFrame*>(f.Frame().Views().OpenView(*doc, QStringLiteral("Output")));
        ASSERT_NE(frame, nullptr);
        QTest::mouseClick(frame->Tabs(), Qt::LeftButton, {}, frame->Tabs()->tabRect(1).center());
        ASSERT_FALSE(frame->IsSummary());
        view = frame->findChild<ResultsView*>();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (doc)
            doc->SetModifiedFlag(false);
    }

    // Export, the name typed, then the steps for the windows that follow;
    // a window shown after them (but the progress) is closed and kept.
    void Export(std::vector<ModalScript::Step> steps)
    {
        steps.insert(steps.begin(), TypeName(f.dir.path(), kName, QStringLiteral("PDF (*.pdf)")));
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (window && window->isVisible() && !qobject_cast<QProgressDialog*>(window) && script && script->Done()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                unexpected << (box ? box->text() : window->windowTitle());
                window->reject();
            }
        });
        watch.start(50);
        script = std::make_unique<ModalScript>(std::move(steps));
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_EXPORT));
        EXPECT_TRUE(script->Done()) << "a window the script expected was not shown";
        EXPECT_FALSE(script->Failed()) << "a window the script did not expect was shown";
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(" | ").toStdString();
        script.reset();
    }
    QString Target() const { return f.dir.filePath(kName); }

    ShellFixture f{false};
    CKervDoc* doc = nullptr;
    ResultsView* view = nullptr;
    std::unique_ptr<ModalScript> script;
    QStringList unexpected;
};

// Tells of every key pressed on the object it watches.
class KeyRecorder : public QObject
{
public:
    explicit KeyRecorder(std::function<void(int)> pressed) : m_pressed(std::move(pressed)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_pressed(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

private:
    std::function<void(int)> m_pressed;
};

// The progress window, answered as the user does once it shows.
using ProgressAnswer = std::function<void(QProgressDialog&)>;

ModalScript::Step OnProgress(ProgressAnswer answer)
{
    return [answer](QWidget& window) {
        auto* progress = qobject_cast<QProgressDialog*>(&window);
        if (progress)
            answer(*progress);
        return progress != nullptr;
    };
}

QPushButton* CancelButton(QProgressDialog& progress)
{
    auto* button = progress.findChild<QPushButton*>();
    EXPECT_TRUE(button && button->text() == QStringLiteral("Cancel"));
    return button;
}

// The window answers at once: it says it is cancelling, and stays (keys
// going to it) until the work has stopped.
void ExpectCancelling(QProgressDialog& progress)
{
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.labelText(), QStringLiteral("Cancelling..."));
    QPushButton* button = CancelButton(progress);
    EXPECT_TRUE(button && !button->isEnabled());
}

void PressCancel(QProgressDialog& progress)
{
    if (QPushButton* button = CancelButton(progress))
        button->click();
    ExpectCancelling(progress);
}

void PressEscape(QProgressDialog& progress)
{
    QTest::keyClick(&progress, Qt::Key_Escape);
    ExpectCancelling(progress);
}

const struct
{
    const char* name;
    ProgressAnswer answer;
} kCancels[] = {{"Cancel button", PressCancel}, {"Escape", PressEscape}};

} // namespace

TEST_P(ReportExportInWindow, CancelledExportWritesNoFile)
{
    for (const auto& c : kCancels) {
        SCOPED_TRACE(c.name);
        QFile::remove(Target());
        const QStringList before = QDir(f.dir.path()).entryList(QDir::Files);
        Export({OnProgress(c.answer)});
        EXPECT_FALSE(QFile::exists(Target()));
        EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), before) << "a file was left behind";
    }
}

TEST_P(ReportExportInWindow, CancelledExportLeavesTheFileThereAsItWas)
{
    const QByteArray old = "an earlier export";
    for (const auto& c : kCancels) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Target(), old);
        Export({Answer(QMessageBox::Yes), OnProgress(c.answer)});
        EXPECT_EQ(FileBytes(Target()), old);
    }
}

// The most pages the progress window counted while run ran, the window let
// run to the end.
int PagesCounted(const std::function<void(ModalScript::Step)>& run)
{
    QPointer<QProgressDialog> seen;
    QTimer follow;
    int counted = 0;
    QObject::connect(&follow, &QTimer::timeout, [&] {
        if (!seen || !seen->isVisible())
            return;
        if (counted == 0 && seen->maximum() > 0)
            SaveScreenshot(*seen, QStringLiteral("shell_report_progress"));
        counted = std::max(counted, seen->maximum());
    });
    follow.start(10);
    run(OnProgress([&](QProgressDialog& progress) { seen = &progress; }));
    return counted;
}

// The PDF at path opens with pages pages, each numbered of them.
void ExpectPdfOfPages(const QString& path, int pages)
{
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_GT(pages, 1) << "the progress never counted the pages";
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(path);
    EXPECT_EQ(int(text.count(QChar('\f'))), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST_P(ReportExportInWindow, FinishedExportIsAPdfOfEveryPageCounted)
{
    const int counted = PagesCounted([this](ModalScript::Step step) { Export({step}); });
    ExpectPdfOfPages(Target(), counted);
}

// Keys typed right after the export starts, before the progress window
// shows, are held: none reaches the report while the work runs, and each
// reaches it, in the order typed, once the work is over and the window gone.
TEST_P(ReportExportInWindow, KeysTypedBeforeTheProgressShowsReachTheReportAfterTheExport)
{
    struct Arrival
    {
        int key;
        bool progressLeft; // the progress window had shown and was gone
    };
    std::vector<Arrival> arrivals;
    bool progressSeen = false;
    const auto progressOpen = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget* w) { return qobject_cast<const QProgressDialog*>(w) && w->isVisible(); });
    };
    KeyRecorder recorder([&](int key) { arrivals.push_back({key, progressSeen && !progressOpen()}); });
    view->installEventFilter(&recorder);
    bool typed = false;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        // The name typed and the work started, its progress window not yet shown.
        if (!typed && script && Pelix::BusyGuard::IsBusy() && !progressOpen()) {
            typed = true;
            QTest::keyClicks(view, QStringLiteral("kerv"));
        }
    });
    typist.start(5);
    Export({OnProgress([&](QProgressDialog&) { progressSeen = true; })});
    view->removeEventFilter(&recorder);
    ASSERT_TRUE(typed) << "the export ended before the keys were typed";
    EXPECT_TRUE(QFile::exists(Target()));
    const std::vector<int> typedKeys{Qt::Key_K, Qt::Key_E, Qt::Key_R, Qt::Key_V};
    std::vector<int> keys;
    for (const Arrival& arrival : arrivals) {
        keys.push_back(arrival.key);
        EXPECT_TRUE(arrival.progressLeft) << "a key reached the report while the export ran";
    }
    EXPECT_EQ(keys, typedKeys);
}

// Printing shows the same progress window, on a printer that prints to a PDF
// file, as the print dialog's "Print to File" sets it: let run, every page
// counted is printed; cancelled while the report is laid out, nothing is.
TEST_P(ReportExportInWindow, PrintShowsTheSameProgress)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Target());
    const int counted = PagesCounted([&](ModalScript::Step step) {
        ModalScript script({step});
        view->PrintWithProgress(printer);
        EXPECT_TRUE(script.Done());
    });
    ExpectPdfOfPages(Target(), counted);

    QFile::remove(Target());
    ModalScript script({OnProgress(PressCancel)});
    view->PrintWithProgress(printer);
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(QFile::exists(Target()));
}

INSTANTIATE_TEST_SUITE_P(Units, ReportExportInWindow,
                         testing::Values(ExportUnits{"metric", Pelix::Data::CUnit::System::Metric},
                                         ExportUnits{"US", Pelix::Data::CUnit::System::USCustomary}),
                         [](const testing::TestParamInfo<ExportUnits>& info) { return std::string(info.param.name); });
