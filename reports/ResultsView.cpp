/*
 * Joins the Output report to its document, its frame and its grid form. A document broadcast
 * reaches OnUpdate, which schedules a rebuild; WriteOutput then gathers a new ReportContext and
 * hands it to the report with the form chosen in the frame. The constructor writes nothing: the
 * frame calls CreateOutputView once it has attached itself.
 */
#include "reports/ResultsView.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/ViewRegistry.h"
#include "reports/ReportFrameServices.h"
#include "reports/ResultsViewFrame.h"

#include <QContextMenuEvent>
#include <QMenu>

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
    Pelix::Help::SetTopic(*this, 184);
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
    // The context keeps pointers to these messages and to the preferences above, so both locals
    // must live until the report is written.
    LogMessages messages(m_doc);
    ReportContext context = ReportContext::Of(m_doc, current, &messages);
    // Without a frame the state keeps its last value, which starts as 1, the summary form.
    if (m_pFrame)
        m_state.summary = m_pFrame->IsSummary() ? 1 : 0;
    m_report.WriteOutput(buf, context, m_state);
}

Pelix::Data::CTitles ResultsView::PageTitles() const
{
    return m_doc.ModelData().Titles();
}

void ResultsView::OnUpdate(QObject*, long hint, QObject*)
{
    // Moving between stages changes nothing that the report shows, so the rebuild is skipped.
    if (IsStageNavigationHint(hint))
        return;
    ScheduleRecreate();
    if (m_pFrame)
        m_pFrame->FillFactorSetCombo();
}

void ResultsView::OnGridView()
{
    // The QPointer turns null when the grid view is destroyed, so a stale pointer is never asked
    // whether it is open.
    if (m_pGridView && m_pGridView->IsOpen()) {
        Pelix::OpenPelixView(m_doc, QString::fromLatin1(kGridOutputTitle));
    } else if (IReportFrameServices* frame = IReportFrameServices::Installed()) {
        m_pGridView = frame->OpenGridOutputView();
    } else {
        m_pGridView = nullptr;
    }
    if (!m_pGridView)
        return;
    // The source is set before the rebuild so that the grid is written from this view.
    m_pGridView->SetSource(this);
    m_pGridView->RecreateOutputView();
}

void ResultsView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Grid View"), this, &ResultsView::OnGridView);
    menu.addSeparator();
    AddTextSizeActions(menu);
    menu.exec(event->globalPos());
}
