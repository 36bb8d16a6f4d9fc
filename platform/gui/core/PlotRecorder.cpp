/*
 * Stores each shape and text in a list instead of painting it. The setters change only the current
 * state in m_current; Add copies that state into a new primitive, so a later setter leaves the
 * recorded ones as they were. Texts and WithPen filter the list and keep the drawing order.
 */
#include "platform/gui/core/PlotRecorder.h"

#include <algorithm>
#include <cmath>

namespace Pelix {

namespace {
// Logical units (0.1 mm) per point.
constexpr double c_logicalPerPoint = 254.0 / 72.0;
} // namespace

void PlotRecorder::SetPen(const QColor& colour, PlotPenStyle style, int width)
{
    m_current.pen = colour;
    m_current.penStyle = style;
    m_current.penWidth = width;
}

void PlotRecorder::SetBrush(const QColor& colour, PlotBrushStyle style)
{
    m_current.brush = colour;
    m_current.brushStyle = style;
}

void PlotRecorder::SetFont(const QString&, int tenthsOfPoint, bool italic)
{
    // The family is dropped, since the measures below depend on the size alone.
    m_current.fontSize = tenthsOfPoint;
    m_current.italic = italic;
}

int PlotRecorder::TextHeight() const
{
    // At 10 points (100 tenths) the size is 35.28 units, times 1.15 is 40.57, so the height is 41.
    return static_cast<int>(std::lround(m_current.fontSize / 10.0 * c_logicalPerPoint * 1.15));
}

int PlotRecorder::TextWidth(const QString& text) const
{
    // Each character counts 0.55 of the font size: 4 characters at 10 points give 141.1 * 0.55 =
    // 77.6, so 78.
    return static_cast<int>(std::lround(text.size() * m_current.fontSize / 10.0 * c_logicalPerPoint * 0.55));
}

QPoint PlotRecorder::PixelSize() const
{
    // Rounded up so that a pixel never becomes 0 units: 600 dpi gives 0.42, so 1; 96 dpi gives
    // 2.65, so 3.
    const int p = static_cast<int>(std::ceil(254.0 / m_dpi));
    return QPoint(p, p);
}

void PlotRecorder::Add(PlotPrimitive::Kind kind, const QPolygon& points, const QString& text)
{
    PlotPrimitive p = m_current;
    p.kind = kind;
    p.points = points;
    p.text = text;
    m_primitives.push_back(std::move(p));
}

void PlotRecorder::Line(QPoint from, QPoint to) { Add(PlotPrimitive::Kind::Line, QPolygon({from, to})); }
void PlotRecorder::Polyline(const QPolygon& points) { Add(PlotPrimitive::Kind::Polyline, points); }
void PlotRecorder::Polygon(const QPolygon& points) { Add(PlotPrimitive::Kind::Polygon, points); }
void PlotRecorder::Rectangle(QPoint corner, QPoint opposite)
{
    Add(PlotPrimitive::Kind::Rectangle, QPolygon({corner, opposite}));
}
void PlotRecorder::Ellipse(QPoint corner, QPoint opposite)
{
    Add(PlotPrimitive::Kind::Ellipse, QPolygon({corner, opposite}));
}
void PlotRecorder::Text(QPoint at, const QString& text) { Add(PlotPrimitive::Kind::Text, QPolygon({at}), text); }

QStringList PlotRecorder::Texts() const
{
    QStringList out;
    for (const PlotPrimitive& p : m_primitives)
        if (p.kind == PlotPrimitive::Kind::Text)
            out << p.text;
    return out;
}

std::vector<PlotPrimitive> PlotRecorder::WithPen(PlotPrimitive::Kind kind, const QColor& colour) const
{
    std::vector<PlotPrimitive> out;
    std::copy_if(m_primitives.begin(), m_primitives.end(), std::back_inserter(out),
                 [&](const PlotPrimitive& p) { return p.kind == kind && p.pen == colour; });
    return out;
}

} // namespace Pelix
