#pragma once

#include "platform/gui/VutView.h"
#include "platform/gui/VutViewGrid.h"
#include "reports/core/ResultsReport.h"

#include <QPointer>

class CKervDoc;
class ResultsViewFrame;


// The "Output" report view of a document. Its number formats are the
// preferences' at its creation.
class ResultsView : public Pelix::CVutView
{
    Q_OBJECT
public:
    explicit ResultsView(CKervDoc& doc, QWidget* parent = nullptr);

    QString GetTitle() const override { return QStringLiteral("Output"); }
    Pelix::Data::CTitles PageTitles() const override;
    void WriteOutput(Pelix::ReportDocument& buf) override;

    // The frame whose tab chooses the summary or full form; may be null.
    void SetFrame(ResultsViewFrame* frame) { m_pFrame = frame; }
    CKervDoc& Document() const { return m_doc; }

    // Every document broadcast but the stage-navigation hints rebuilds.
    void OnUpdate(QObject* sender, long hint, QObject* object);
    // Shows this report in its grid view: the one it opened while that is
    // open, else a new "Grid Output" view from the main frame.
    void OnGridView();
    Pelix::CVutViewGrid* GridView() const { return m_pGridView; }

    // Whether a stage-navigation hint, which leaves report views unchanged.
    static bool IsStageNavigationHint(long hint);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CKervDoc& m_doc;
    ResultsReport m_report;
    ReportViewState m_state;
    ResultsViewFrame* m_pFrame = nullptr;
    QPointer<Pelix::CVutViewGrid> m_pGridView;
};
