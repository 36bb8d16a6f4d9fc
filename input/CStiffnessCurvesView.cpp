/*
 * Copies the points of the editor's current curve into a plot and repaints it, once on
 * construction and again whenever the document notifies its views, whatever the hint.
 */
#include "input/CStiffnessCurvesView.h"

#include "app/KervDoc.h"
#include "input/core/CurveEditor.h"

CStiffnessCurvesView::CStiffnessCurvesView(CurveEditor& editor, QWidget* parent)
    : CPlot(parent), m_editor(editor), m_plot(editor.IsKdFamily())
{
    SetPlot(&m_plot);
    connect(&editor.Document().Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject*, long, QObject*) { OnUpdate(); });
    OnUpdate();
}

void CStiffnessCurvesView::OnUpdate()
{
    std::vector<QPointF> points;
    for (const auto& point : m_editor.EditCurve().m_vPoints)
        points.emplace_back(point.m_dX, point.m_dY);
    m_plot.LoadCurve(points);
    update();
}
