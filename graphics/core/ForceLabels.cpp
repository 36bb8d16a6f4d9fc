/*
 * Queues arrow labels while a drawing is made, then writes them in the order added.
 */
#include "graphics/core/ForceLabels.h"

#include "platform/gui/core/PlotPalette.h"

std::size_t ForceLabels::Add(QPoint tail, const QString& line, int colour)
{
    m_labels.push_back({tail, {line}, colour});
    return m_labels.size() - 1;
}

void ForceLabels::Draw(DrawnObstacles& canvas, const QRect& area)
{
    for (const Label& label : m_labels) {
        canvas.SetTextColor(Pelix::PlotPalette::LineColor(label.colour));
        canvas.DrawForceLabel(label.tail, {label.lines}, area);
    }
    // Indices returned by Add end here; the next drawing's start again at 0.
    m_labels.clear();
}
