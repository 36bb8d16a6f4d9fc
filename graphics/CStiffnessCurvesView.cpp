/*
 * Shows the curve being edited as a plot. Document updates and the frame's curve changes both lead
 * to the same reload, which copies the editor's points into the plot and asks for a repaint.
 */
#include "graphics/CStiffnessCurvesView.h"

#include "app/KervDoc.h"
#include "input/CurveEditorFrame.h"
#include "input/core/CurveEditor.h"

CStiffnessCurvesView::CStiffnessCurvesView(CGraphFrame& frame, QWidget* parent)
    : CPlot(parent), m_editor(frame.Editor()), m_plot(frame.Editor().IsKdFamily())
{
    SetPlot(&m_plot);
    connect(&m_editor.Document().Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject*, long, QObject*) { OnUpdate(); });
    connect(&frame, &CGraphFrame::CurveChanged, this, &CStiffnessCurvesView::OnUpdate);
    // First load, made without waiting for either signal.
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
