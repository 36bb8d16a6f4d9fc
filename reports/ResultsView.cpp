#include "reports/ResultsView.h"

#include "app/KervDoc.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/ReportGridModel.h"
#include "reports/ResultsViewFrame.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace {

// Messages of the report go to the document's log.
class LogMessages : public IReportMessages
{
public:
    explicit LogMessages(CKervDoc& doc) : m_doc(doc) {}
    void ReportMessage(const QString& text) override { m_doc.UI().LogMessage(text); }

private:
    CKervDoc& m_doc;
};

} // namespace

ResultsView::ResultsView(CKervDoc& doc, QWidget* parent)
    : CVutView(parent), m_doc(doc), m_report(StoredPreferences())
{
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &ResultsView::OnUpdate);
    Commands().On(ID_GRID_VIEW, [this] { OnGridView(); });
}

bool ResultsView::IsStageNavigationHint(long hint)
{
    return hint == UpdateHint::StagePrevious || hint == UpdateHint::StageNext || hint == UpdateHint::StageSelected;
}

void ResultsView::WriteOutput(Pelix::ReportDocument& buf)
{
    // The number formats of the report are fixed at creation; the
    // significant-figure texts follow the preferences of the day.
    const CKervPrefData current = StoredPreferences();
    LogMessages messages(m_doc);
    ReportContext context = ReportContext::Of(m_doc, current, &messages);
    if (m_pFrame)
        m_state.summary = m_pFrame->IsSummary() ? 1 : 0;
    m_report.WriteOutput(buf, context, m_state);
}

void ResultsView::OnUpdate(QObject*, long hint, QObject*)
{
    if (IsStageNavigationHint(hint))
        return;
    ScheduleRecreate();
    if (m_pFrame)
        m_pFrame->FillFactorSetCombo();
}

void ResultsView::OnGridView()
{
    if (!m_pGridView) {
        m_pGridView = new QTableView(this);
        m_pGridView->setWindowFlag(Qt::Window);
        m_pGridView->setWindowTitle(QStringLiteral("Grid View"));
        m_pGridView->setModel(new Pelix::ReportGridModel(m_pGridView));
        m_pGridView->horizontalHeader()->hide();
        m_pGridView->resize(900, 600);
    }
    RecreateOutputView();
    auto* model = static_cast<Pelix::ReportGridModel*>(m_pGridView->model());
    model->SetReport(Report());
    m_pGridView->clearSpans();
    for (const auto& span : model->Spans())
        m_pGridView->setSpan(span.row, span.column, span.rowspan, span.colspan);
    m_pGridView->resizeColumnsToContents();
    m_pGridView->show();
}

void ResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Grid View"), this, &ResultsView::OnGridView);
    menu.exec(event->globalPos());
}
