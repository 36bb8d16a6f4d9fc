/*
 * Writes the stability check report for the document's current result set and schedules a rebuild
 * when the document broadcasts a change. The report reads the model afresh each time it is
 * written, so the view holds no results of its own.
 */
#include "stability/gui/TolvanResultsView.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/CommandIds.h"
#include "reports/ResultsView.h"
#include "stability/gui/CTolvanResFrame.h"

TolvanResultsView::TolvanResultsView(CKervDoc& doc, QWidget* parent) : CVutView(parent), m_doc(doc)
{
    Pelix::Help::SetTopic(*this, 184);
    SetReducedText(true);
    setWindowTitle(GetTitle());
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &TolvanResultsView::OnUpdate);
}

void TolvanResultsView::WriteOutput(Pelix::ReportDocument& buf)
{
    const KervData& model = m_doc.ModelData();
    m_report.WriteOutput(buf, model, model.Units(), m_doc.m_nCurrentResultSet, model.Titles().Notes());
}

Pelix::Data::CTitles TolvanResultsView::PageTitles() const
{
    return m_doc.ModelData().Titles();
}

void TolvanResultsView::OnUpdate(QObject*, long hint, QObject*)
{
    // WriteOutput takes a result set but no stage, so moving between stages leaves the report as
    // it is.
    if (ResultsView::IsStageNavigationHint(hint) || hint == ID_VIEW_GATEWAY)
        return;
    ScheduleRecreate();
    if (m_pFrame)
        m_pFrame->FillFactorSetCombo();
}
