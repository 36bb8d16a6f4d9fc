#include "reports/SummaryResView.h"

#include "app/KervDoc.h"
#include "reports/ResultsView.h"

SummaryResView::SummaryResView(CKervDoc& doc, const Pelix::Data::CPrefData& prefs, QWidget* parent)
    : CVutView(parent), m_doc(doc), m_report(prefs)
{
    SetReducedText(true);
    setWindowTitle(doc.GetTitle() + QStringLiteral(" : ") + GetTitle());
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this, &SummaryResView::OnUpdate);
}

void SummaryResView::WriteOutput(Pelix::ReportDocument& buf)
{
    m_report.WriteOutput(buf, m_doc.ModelData(), m_doc.ModelData().Units());
}

void SummaryResView::OnUpdate(QObject*, long hint, QObject*)
{
    if (!ResultsView::IsStageNavigationHint(hint))
        ScheduleRecreate();
}
