#include "platform/gui/VutViewGrid.h"

#include "platform/gui/ViewRegistry.h"
#include "platform/gui/VutView.h"
#include "platform/gui/core/ReportGridModel.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace Pelix {

CVutViewGrid::CVutViewGrid(QWidget* parent) : QTableView(parent), m_pModel(new ReportGridModel(this))
{
    setModel(m_pModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

void CVutViewGrid::RecreateOutputView()
{
    ReportDocument report;
    if (m_pSource)
        m_pSource->WriteOutput(report);
    m_pModel->SetReport(report);
    clearSpans();
    for (const ReportGridModel::Span& span : m_pModel->Spans())
        setSpan(span.row, span.column, span.rowspan, span.colspan);
    resizeColumnsToContents();
}

bool CVutViewGrid::IsOpen() const
{
    const ViewRegistry* views = ViewRegistry::Instance();
    return views && views->DocumentOf(parentWidget()) != nullptr;
}

CVutGridFrame::CVutGridFrame(CVutViewGrid* view, QWidget* parent) : QWidget(parent), m_pView(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
}

} // namespace Pelix
