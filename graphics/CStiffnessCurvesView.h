#pragma once

#include "graphics/core/StiffnessCurvesPlot.h"
#include "platform/gui/CPlot.h"

class CGraphFrame;
class CurveEditor;

// The graph pane of the curve editor: the edited K*d or stiffness curve on
// the plot base, loaded again whenever the frame's curve changes and at
// every update of the document.
class CStiffnessCurvesView : public Pelix::CPlot
{
    Q_OBJECT
public:
    explicit CStiffnessCurvesView(CGraphFrame& frame, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {540, 400}; }

    StiffnessCurvesPlot& Plot() { return m_plot; }
    // Loads the edited curve again and redraws.
    void OnUpdate();

private:
    CurveEditor& m_editor;
    StiffnessCurvesPlot m_plot;
};
