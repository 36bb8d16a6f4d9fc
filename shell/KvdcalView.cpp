#include "shell/KvdcalView.h"

#include "app/AnalysisFailures.h"
#include "app/KervDoc.h"
#include "calc/CKervPrefData.h"
#include "calc/KervHostServices.h"
#include "platform/gui/HelpTopic.h"
#include "shell/AnalysisProgressText.h"
#include "shell/LongWorkGuard.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCursor>

namespace {

constexpr int kStartDelayMs = 100;
constexpr int kLogLinesInView = 8;

using UI = IKervDocUIServices;

// The edit box holds "\n" line breaks; the log keeps the engine's "\r\n".
QString ForDisplay(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    return text;
}

// The log: eight lines tall, or as tall as the view has room for.
class LogBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), minimumHeight()}; }
};

} // namespace

KvdcalView::KvdcalView(CKervDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc)
{
    Pelix::Help::SetTopic(*this, 130);
    setWindowTitle(Title());

    m_proceed = new QPushButton(QStringLiteral("Proceed"), this);
    m_proceed->setDefault(true);
    m_status = new QLabel(QStringLiteral("Analysing for stage :"), this);
    m_stageField = new QLabel(this);
    m_checkResult = new QLabel(this);
    m_columnHeader = new QPlainTextEdit(this);
    m_columnHeader->setObjectName(QStringLiteral("columnHeader"));
    m_columnHeader->setFocusPolicy(Qt::NoFocus);
    QPalette headerColours = m_columnHeader->palette();
    headerColours.setColor(QPalette::Base, headerColours.color(QPalette::Window));
    m_columnHeader->setPalette(headerColours);
    m_columnHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columnHeader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_log = new LogBox(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LayOutColumns();

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Checking data :"), this), 0, 0);
    layout->addWidget(m_checkResult, 0, 1);
    layout->addWidget(m_proceed, 0, 3, Qt::AlignRight);
    layout->addWidget(m_status, 1, 0, 1, 2);
    layout->addWidget(m_stageField, 1, 2);
    layout->addWidget(m_columnHeader, 2, 0, 1, 4);
    layout->addWidget(m_log, 3, 0, 1, 4);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(3, 1); // a larger frame gives the log the room

    m_startTimer.setInterval(kStartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &KvdcalView::OnProceed);
    connect(m_proceed, &QPushButton::clicked, this, &KvdcalView::OnProceed);
}

void KvdcalView::OnInitialUpdate()
{
    if (!m_pDoc || !parentWidget())
        return;
    parentWidget()->setWindowTitle(m_pDoc->GetTitle() + QStringLiteral(" : ") + Title());
    m_columnHeader->setPlainText(AnalysisProgressText::ColumnHeader(m_pDoc->ModelData().Units()));
    // A frame of its own (not a maximised tab) fits the form, whose width the header sets.
    adjustSize();
    if (!parentWidget()->isMaximized())
        parentWidget()->adjustSize();
    QString report;
    m_pDoc->CheckData(m_nCheckStatus, report);
    m_pDoc->EndAnalyseCheck(m_nCheckStatus > 0);
    m_pDoc->m_bAnalysisWaits = m_nCheckStatus <= 0;
    AppendToLog(report + QStringLiteral("\r\n"));
    if (m_nCheckStatus > 0)
        ShowFirstError();
    if (m_nCheckStatus <= 0)
        m_checkResult->setText(QStringLiteral("OK"));
    if (m_nCheckStatus == 0) {
        m_proceed->setEnabled(false);
        m_startTimer.start();
    }
}

void KvdcalView::OnProceed()
{
    if (!m_pDoc)
        return;
    const LongWorkGuard busy;
    if (m_nCheckStatus > 0) {
        ShowFirstError();
        m_pDoc->UI().MessageBox(QStringLiteral("Must correct errors before proceeding"));
        return;
    }
    m_startTimer.stop();
    // A second run on the same view would analyse the model with the stages
    // that the first run generated still in it: one run per view, a new
    // "Analyse" clears the results properly first.
    m_proceed->setEnabled(false);
    RunAnalysis();
    AfterRun();
}

void KvdcalView::RunAnalysis()
{
    // The run replaces every result set, the stability check's results with
    // them (a check run while this view waited included): they go first, with
    // their views and all the check wrote into the model.
    m_pDoc->m_bAnalysisWaits = false;
    m_pDoc->DeleteStabilityResults();
    m_pDoc->ModelData().m_setResults.clear();
    m_pDoc->RunAnalysis(this, false);
}

// A failed stage is said in the status line, the log and a message: which
// factor set, which stage, and why.
void KvdcalView::ReportFailures()
{
    const std::vector<AnalysisFailure> failures = AnalysisFailures(m_pDoc->ModelData());
    if (failures.empty())
        return;
    const AnalysisFailure& first = failures.front();
    ShowText(m_status, QStringLiteral("Analysis failed: factor set %1, stage %2").arg(first.m_sSetName, QString::number(first.m_nStage)));
    QStringList lines;
    for (const AnalysisFailure& failure : failures)
        lines << failure.Text();
    AppendToLog(QStringLiteral("\r\nANALYSIS FAILED\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    m_pDoc->UI().MessageBox(QStringLiteral("The analysis failed.\n\n") + lines.join(QStringLiteral("\n\n")) +
                                QStringLiteral("\n\nThe stages before the failure keep their results."),
                            UI::Buttons::Ok, UI::Icon::Error);
}

void KvdcalView::AfterRun()
{
    ReportFailures();
    m_pDoc->SetModifiedFlag();
    OpenOutputReport();
    m_pDoc->UpdateAllViews(nullptr, UpdateHint::AnalysisDone);
    m_pDoc->UI().RefreshExplorer(UpdateHint::AnalysisDone);
    m_pDoc->UI().RefreshExplorer(StageDataKind::AnalysisMethod);
    m_pDoc->DeleteBackupFile();
    m_pDoc->m_bFullGraphicalOutput = true;
    SaveAfterAnalysisIfChosen();
}

// "Save file after analysis": a model that has a file keeps its new results there.
void KvdcalView::SaveAfterAnalysisIfChosen()
{
    const CKervPrefData* prefs = KervHost().GetPrefData();
    if (prefs && prefs->GetSaveFileAfterAnalysis() && !m_pDoc->GetPathName().isEmpty())
        m_pDoc->OnSaveDocument(m_pDoc->GetPathName());
}

// An "Output" view that is already open keeps its selection; a new one
// shows every section from the notes to the full results.
void KvdcalView::OpenOutputReport()
{
    const QString output = QStringLiteral("Output");
    if (m_pDoc->UI().IsViewOpen(*m_pDoc, output))
        return;
    CKervDoc& d = *m_pDoc;
    for (int* flag : {&d.m_bSelNotes, &d.m_bSelGeometry, &d.m_bSelSoilProperties, &d.m_bSelSurcharges,
                      &d.m_bSelWallLoads, &d.m_bSelStruts, &d.m_bSelStageChanges, &d.m_bSelFullResults})
        *flag = 1;
    d.UI().OpenView(d, output);
}

void KvdcalView::AppendToLog(const QString& text)
{
    m_sLog += text;
    QTextCursor end(m_log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ForDisplay(text));
    m_log->viewport()->repaint();
    const int lines = m_log->document()->blockCount();
    if (lines > kLogLinesInView)
        m_log->verticalScrollBar()->setValue(lines - kLogLinesInView);
}

// The errors that refuse the run stand above the check's warnings and notes:
// the log shows them from the first.
void KvdcalView::ShowFirstError()
{
    static const QRegularExpression error(QStringLiteral("^ERROR"));
    const QTextCursor found = m_log->document()->find(error);
    if (!found.isNull())
        m_log->verticalScrollBar()->setValue(found.blockNumber());
}

// The header and the log are text boxes alike (font, margins, tab stops):
// the header's cells stand over the columns of the tab-separated rows, also
// when the log is scrolled sideways.
void KvdcalView::LayOutColumns()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(fixed);
    const int tab = metrics.horizontalAdvance(QString(AnalysisProgressText::kColumnWidth, QLatin1Char(' ')));
    const int columns = AnalysisProgressText::kColumnCount;
    for (QPlainTextEdit* box : {m_columnHeader, m_log}) {
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setFont(fixed);
        box->setTabStopDistance(tab);
        box->setMinimumWidth(columns * tab + 2 * static_cast<int>(box->document()->documentMargin()) +
                             2 * box->frameWidth() + m_log->verticalScrollBar()->sizeHint().width());
    }
    const auto linesHigh = [&](QPlainTextEdit* box, int lines) {
        return metrics.lineSpacing() * lines + 2 * static_cast<int>(box->document()->documentMargin()) +
               2 * box->frameWidth();
    };
    m_columnHeader->setFixedHeight(linesHigh(m_columnHeader, AnalysisProgressText::kHeaderLines));
    // The box shows eight lines at least.
    m_log->setMinimumHeight(linesHigh(m_log, kLogLinesInView) + m_log->horizontalScrollBar()->sizeHint().height());
    // The header scrolls sideways with the log, as far as the log's longest line.
    QScrollBar* logBar = m_log->horizontalScrollBar();
    QScrollBar* headerBar = m_columnHeader->horizontalScrollBar();
    const auto follow = [logBar, headerBar] {
        headerBar->setRange(logBar->minimum(), logBar->maximum());
        headerBar->setValue(logBar->value());
    };
    // Each connection ends with either bar, so neither is used after its box has gone.
    connect(logBar, &QScrollBar::rangeChanged, headerBar, follow);
    connect(logBar, &QScrollBar::valueChanged, headerBar, follow);
    connect(headerBar, &QScrollBar::rangeChanged, logBar, follow);
}

// No events are processed while the engine runs: the texts are painted at once.
void KvdcalView::ShowText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

void KvdcalView::LogFeature(const QString& tag)
{
    if (m_pDoc)
        m_pDoc->UI().LogEvent(tag);
}

void KvdcalView::OnStageStart(int stage)
{
    ShowText(m_status, QStringLiteral("Analysing for stage: %1").arg(stage));
    ShowText(m_stageField, QString());
    AppendToLog(AnalysisProgressText::StageBanner(stage));
}

void KvdcalView::OnIntegralBridgeProgress(const QString& text)
{
    ShowText(m_status, QStringLiteral("Performing integral bridge analysis..."));
    ShowText(m_stageField, QString());
    AppendToLog(AnalysisProgressText::IntegralBridgeBanner(text));
}

void KvdcalView::AddMessage(const QString& text)
{
    const QString shown = m_pDoc ? AnalysisProgressText::RowInUnits(text, m_pDoc->ModelData().Units()) : text;
    AppendToLog(shown + QStringLiteral("\r\n"));
}

void KvdcalView::ShowError(const QString& text)
{
    if (m_pDoc)
        m_pDoc->UI().MessageBox(text, UI::Buttons::Ok, UI::Icon::Error);
}

void KvdcalView::OnAnalysisComplete() { ShowText(m_status, QStringLiteral("Analysis complete")); }

QString KvdcalView::StatusText() const { return m_status->text(); }
QString KvdcalView::StageFieldText() const { return m_stageField->text(); }
QString KvdcalView::CheckResultText() const { return m_checkResult->text(); }
QString KvdcalView::ColumnHeaderText() const { return m_columnHeader->toPlainText(); }
bool KvdcalView::ProceedEnabled() const { return m_proceed->isEnabled(); }
int KvdcalView::FirstVisibleLogLine() const { return m_log->verticalScrollBar()->value(); }

int KvdcalView::LastVisibleLogLine() const
{
    return m_log->cursorForPosition(QPoint(0, m_log->viewport()->height() - 1)).blockNumber();
}
