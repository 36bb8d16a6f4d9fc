// "Analyse" refused by the data check, in the program window: the reason
// is where the user looks.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "app/KervDocUIServices.h"
#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "input/core/SurchargeTables.h"
#include "platform/gui/ViewRegistry.h"
#include "shell/KvdcalView.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <ostream>

// Readable lines in failure messages.
inline void PrintTo(const QStringList& lines, std::ostream* os) { *os << lines.join(" | ").toStdString(); }

namespace {

const QString kStrutError =
    QStringLiteral("ERROR : Strut 1 refers to a stage that does not exist (in 9, out -1; the last stage is 3)");

// The bundled example saved with strut 1 installed in stage 9, which it does not have.
void StoreStrutInStage9(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(doc.ModelData().m_stages.size(), 4u);
    doc.ModelData().m_struts[0].SetStageIn(9);
    doc.ModelData().m_struts[0].SetStageOut(-1);
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The lines of the log in view, top to bottom.
QStringList LinesInView(const QPlainTextEdit& log)
{
    QStringList lines;
    const int bottom = log.viewport()->height();
    for (QTextBlock line = log.cursorForPosition(QPoint(0, 0)).block(); line.isValid(); line = line.next()) {
        if (log.cursorRect(QTextCursor(line)).bottom() > bottom)
            break;
        lines << line.text();
    }
    return lines;
}

// One notch of the mouse wheel over the log, towards its start (up) or its end.
void TurnWheel(QPlainTextEdit& log, bool up)
{
    const QPoint at = log.viewport()->rect().center();
    const QPoint delta(0, up ? 120 : -120);
    QWheelEvent wheel(at, log.viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(log.viewport(), &wheel);
}

} // namespace

// A file whose strut 1 is installed in a stage the model lacks still opens;
// "Analyse" shows the check's reason at the top of a log that fills the view,
// "Proceed" says why it refuses and brings the reason back into view, and
// the wheel scrolls the text itself.
TEST(RefusedAnalyseInWindow, TheReasonStandsAtTheTopOfALogThatFillsTheView)
{
    ShellFixture f(false);
    StoreStrutInStage9(f.model);
    CKervDoc* opened = f.app.OpenDocumentFile(f.model);
    ASSERT_NE(opened, nullptr);
    CKervDoc& doc = *opened;
    EXPECT_EQ(doc.ModelData().m_struts[0].GetStageIn(), 9) << "the file opens as it was stored";
    // A window too low for the whole report in the log.
    f.Frame().resize(1100, 500);
    f.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.Frame()));

    ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->LogText().isEmpty(); }, kPatientWaitMs));
    ASSERT_EQ(view->CheckStatus(), 1) << view->LogText().toStdString();
    auto* log = view->findChild<QPlainTextEdit*>("log");
    ASSERT_NE(log, nullptr);
    QTest::qWait(50);
    ASSERT_TRUE(view->LogText().contains(kStrutError)) << view->LogText().toStdString();
    ASSERT_GT(log->verticalScrollBar()->maximum(), 0) << "the report is longer than the log";
    EXPECT_EQ(LinesInView(*log).value(0), kStrutError);
    SaveScreenshot(f.Frame(), "shell_analyse_refused_low_window");

    // Scrolled away, the reason comes back with the refusal.
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
    QString told;
    {
        ModalScript script({Answer(QMessageBox::Ok, &told)});
        QPushButton* proceed = nullptr;
        for (QPushButton* button : view->findChildren<QPushButton*>())
            proceed = button->text() == "Proceed" ? button : proceed;
        ASSERT_NE(proceed, nullptr);
        QTest::mouseClick(proceed, Qt::LeftButton);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(told, "Must correct errors before proceeding");
    EXPECT_EQ(LinesInView(*log).value(0), kStrutError);
    EXPECT_TRUE(doc.ModelData().m_setResults.empty());

    // The log has the view's room, not eight lines with the rest of the view left empty.
    f.Frame().resize(1100, 650);
    QTest::qWait(50);
    const QStringList shown = LinesInView(*log);
    EXPECT_EQ(shown.value(0), kStrutError);
    EXPECT_GT(shown.size(), 8);
    EXPECT_GE(log->geometry().bottom(), view->height() - 3 * log->fontMetrics().lineSpacing());
    SaveScreenshot(f.Frame(), "shell_analyse_refused");

    // The wheel moves the text, not only the bar, in a log longer than its box.
    for (int line = 0; line < 60; ++line)
        view->AddMessage(QStringLiteral("line %1").arg(line));
    log->verticalScrollBar()->setValue(0);
    const QStringList top = LinesInView(*log);
    const QImage before = log->viewport()->grab().toImage();
    TurnWheel(*log, false);
    EXPECT_GT(log->verticalScrollBar()->value(), 0);
    EXPECT_NE(LinesInView(*log), top);
    EXPECT_NE(log->viewport()->grab().toImage(), before);
    doc.SetModifiedFlag(false);
}

// The example stored with strut 1 in a stage it lacks, in metres or in feet,
// as .kvd or JSON, opened, its nodes deleted (Delete Nodes), then Analyse:
// the check refuses the run and the model is left as it was before Analyse.
// The nodes Analyse generated go again (no stage holds one) and Save writes
// what it wrote before Analyse.
TEST(RefusedAnalyseInWindow, ARefusedRunLeavesTheModelAsItWas)
{
    for (const bool us : {false, true}) {
        for (const QString& extension : {QStringLiteral("kvd"), QStringLiteral("json")}) {
            SCOPED_TRACE((us ? "US, " : "SI, ") + extension.toStdString());
            ShellFixture f(false);
            StoreStrutInStage9(f.model);
            const QString path = f.dir.filePath(QStringLiteral("Refused.") + extension);
            {
                SilentDocUIServices ui;
                CKervDoc stored(&ui);
                ASSERT_TRUE(stored.OnOpenDocument(f.model));
                if (us)
                    stored.ModelData().Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
                ASSERT_TRUE(stored.OnSaveDocument(path));
            }
            CKervDoc* opened = f.app.OpenDocumentFile(path);
            ASSERT_NE(opened, nullptr);
            CKervDoc& doc = *opened;
            ASSERT_GT(doc.ModelData().m_stages[0].NumNodes(), 0);
            RunScripted(f, ID_DELETE_NODES, {Answer(QMessageBox::Ok)});
            const QString before = f.dir.filePath(QStringLiteral("before.") + extension);
            const QString after = f.dir.filePath(QStringLiteral("after.") + extension);
            ASSERT_TRUE(doc.OnSaveDocument(before));

            ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
            auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->LogText().isEmpty(); }, kPatientWaitMs));
            ASSERT_EQ(view->CheckStatus(), 1);
            EXPECT_TRUE(view->LogText().contains(kStrutError)) << view->LogText().toStdString();
            for (std::size_t s = 0; s < doc.ModelData().m_stages.size(); ++s)
                EXPECT_EQ(doc.ModelData().m_stages[s].NumNodes(), 0) << "stage " << s;
            ASSERT_TRUE(doc.OnSaveDocument(after));
            EXPECT_EQ(ReadAll(after), ReadAll(before));
            doc.SetModifiedFlag(false);
        }
    }
}
