/*
 * Shows the summary report of a document and keeps it up to date. The constructor reads the stored
 * preferences once, connects to the document's broadcasts and writes the first report itself,
 * without a frame to do so.
 */
#include "reports/SummaryResView.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "reports/ResultsView.h"

SummaryResView::SummaryResView(CKervDoc& doc, QWidget* parent)
    : CVutView(parent), m_doc(doc), m_report(StoredPreferences())
{
    Pelix::Help::SetTopic(*this, 184);
    SetReducedText(true);
    setWindowTitle(doc.GetTitle() + QStringLiteral(" : ") + GetTitle());
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &SummaryResView::OnUpdate);
    CreateOutputView();
}

void SummaryResView::WriteOutput(Pelix::ReportDocument& buf)
{
    m_report.WriteOutput(buf, m_doc.ModelData(), m_doc.ModelData().Units());
}

Pelix::Data::CTitles SummaryResView::PageTitles() const
{
    return m_doc.ModelData().Titles();
}

void SummaryResView::OnUpdate(QObject*, long hint, QObject*)
{
    // The same test as in the Output view, so both reports ignore stage navigation alike.
    if (!ResultsView::IsStageNavigationHint(hint))
        ScheduleRecreate();
}
