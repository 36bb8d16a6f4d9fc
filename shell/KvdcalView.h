#pragma once

#include "calc/IAnalysisCallback.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class CKervDoc;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The "Solution Progress" view: checks the model, runs the analysis of every
// selected factor set with itself as the engine's callback, shows the
// engine's progress in its log, and afterwards opens the "Output" report.
// Its check status (0 clean, -1 warnings, 1 errors) fixes how the run starts:
// by itself 100 ms after the view is shown, on "Proceed", or not at all.
class KvdcalView : public QWidget, public IAnalysisCallback
{
    Q_OBJECT
public:
    static QString Title() { return QStringLiteral("Solution Progress"); }

    explicit KvdcalView(CKervDoc* doc, QWidget* parent = nullptr);

    // Sizes the frame, writes the column header, runs the data check and
    // enters the view's state.
    void OnInitialUpdate();
    // The run: after the check allowed it, the analysis and the after-run steps.
    void OnProceed();
    // The one way text reaches the log; its last lines stay in view.
    void AppendToLog(const QString& text);

    void LogFeature(const QString& tag) override;
    void OnStageStart(int stage) override;
    void OnIntegralBridgeProgress(const QString& text) override;
    void AddMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    void OnAnalysisComplete() override;

    // What the view shows, for tests and the automation.
    int CheckStatus() const { return m_nCheckStatus; }
    const QString& LogText() const { return m_sLog; }
    QString StatusText() const;
    QString StageFieldText() const;
    QString CheckResultText() const;
    QString ColumnHeaderText() const;
    bool ProceedEnabled() const;
    bool StartPending() const { return m_startTimer.isActive(); }
    int FirstVisibleLogLine() const;
    int LastVisibleLogLine() const;

private:
    void ShowText(QLabel* label, const QString& text);
    void LayOutColumns();
    // Scrolls the log to its first ERROR line.
    void ShowFirstError();
    void RunAnalysis();
    void AfterRun();
    void SaveAfterAnalysisIfChosen();
    void ReportFailures();
    void OpenOutputReport();

    CKervDoc* m_pDoc = nullptr;
    int m_nCheckStatus = 0;
    QTimer m_startTimer;
    QString m_sLog;                       // the log as written, line breaks "\r\n"
    QPushButton* m_proceed = nullptr;     // 1100
    QLabel* m_status = nullptr;           // 1202
    QLabel* m_stageField = nullptr;       // 1098
    QPlainTextEdit* m_log = nullptr;      // 1099
    QLabel* m_checkResult = nullptr;      // 1101
    QPlainTextEdit* m_columnHeader = nullptr; // 1133
};
