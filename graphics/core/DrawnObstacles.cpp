#include "graphics/core/DrawnObstacles.h"

#include "graphics/core/ModelDrawing.h"

#include <QLineF>

#include <algorithm>

using namespace Pelix;

namespace {

// Whether a segment passes through a box (an end inside, or crossing an edge).
bool SegmentCrossesBox(const QLine& segment, const QRect& box)
{
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QLineF line(segment);
    const QPointF corners[4] = {box.topLeft(), box.topRight() + QPoint(1, 0), box.bottomRight() + QPoint(1, 1),
                                box.bottomLeft() + QPoint(0, 1)};
    for (int k = 0; k < 4; ++k)
        if (line.intersects(QLineF(corners[k], corners[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

} // namespace

bool DrawnObstacles::IsClearOfTexts(const QRect& box) const
{
    return std::none_of(m_texts.begin(), m_texts.end(), [&](const QRect& t) { return t.intersects(box); });
}

bool DrawnObstacles::IsClearOfLines(const QRect& box) const
{
    return std::none_of(m_lines.begin(), m_lines.end(), [&](const QLine& s) { return SegmentCrossesBox(s, box); });
}

void DrawnObstacles::SetPen(const QColor& colour, PlotPenStyle style, int width)
{
    m_penWidth = width;
    m_target.SetPen(colour, style, width);
}

void DrawnObstacles::SetTextAlign(int align)
{
    m_align = align;
    m_target.SetTextAlign(align);
}

void DrawnObstacles::SetFont(const QString& family, int tenthsOfPoint, bool italic)
{
    m_target.SetFont(family, tenthsOfPoint, italic);
}

void DrawnObstacles::Line(QPoint from, QPoint to)
{
    if (m_penWidth >= 2 || from.y() != to.y())
        m_lines.emplace_back(from, to);
    m_target.Line(from, to);
}

void DrawnObstacles::Polyline(const QPolygon& points)
{
    if (m_penWidth >= 2)
        for (int k = 0; k + 1 < points.size(); ++k)
            m_lines.emplace_back(points[k], points[k + 1]);
    m_target.Polyline(points);
}

void DrawnObstacles::Text(QPoint at, const QString& text)
{
    if (!text.trimmed().isEmpty())
        m_texts.push_back(ModelDrawing::TextBox(m_target, at, text, m_align));
    m_target.Text(at, text);
}
