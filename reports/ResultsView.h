#pragma once

#include "platform/gui/VutView.h"
#include "reports/core/ResultsReport.h"

#include <QPointer>
#include <QTableView>

class CKervDoc;
class ResultsViewFrame;

namespace Pelix::Data {
class CPrefData;
}

// The "Output" report view of a document.
class ResultsView : public Pelix::CVutView
{
    Q_OBJECT
public:
    ResultsView(CKervDoc& doc, const Pelix::Data::CPrefData& prefs, QWidget* parent = nullptr);

    QString GetTitle() const override { return QStringLiteral("Output"); }
    void WriteOutput(Pelix::ReportDocument& buf) override;

    // The frame whose tab chooses the summary or full form; may be null.
    void SetFrame(ResultsViewFrame* frame) { m_pFrame = frame; }
    CKervDoc& Document() const { return m_doc; }

    // Every document broadcast but the stage-navigation hints rebuilds.
    void OnUpdate(QObject* sender, long hint, QObject* object);
    void OnExpandText() { SetReducedText(false); }
    void OnShrinkText() { SetReducedText(true); }
    bool OnUpdateExpandText() const { return IsReducedText(); }
    bool OnUpdateShrinkText() const { return !IsReducedText(); }
    void OnFileExport() { Export(QString(), false); }
    // Opens (or reuses) the grid view of this report and rebuilds it.
    void OnGridView();
    QTableView* GridView() const { return m_pGridView; }

    // Whether a stage-navigation hint, which leaves report views unchanged.
    static bool IsStageNavigationHint(long hint);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CKervDoc& m_doc;
    const Pelix::Data::CPrefData& m_prefs;
    ResultsReport m_report;
    ReportViewState m_state;
    ResultsViewFrame* m_pFrame = nullptr;
    QPointer<QTableView> m_pGridView;
};
