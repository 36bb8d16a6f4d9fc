#pragma once

#include "graphics/core/StiffnessCurvesPlot.h"
#include "platform/gui/CPlot.h"

class CurveEditor;

// The graph pane of the curve editor: the edited K*d or stiffness curve on
// the plot base, rebuilt from the editor at every update.
class CStiffnessCurvesView : public Pelix::CPlot
{
    Q_OBJECT
public:
    explicit CStiffnessCurvesView(CurveEditor& editor, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {540, 400}; }

    StiffnessCurvesPlot& Plot() { return m_plot; }
    // Loads the edited curve again and redraws.
    void OnUpdate();

private:
    CurveEditor& m_editor;
    StiffnessCurvesPlot m_plot;
};
