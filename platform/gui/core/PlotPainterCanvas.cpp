/*
 * Draws the plot's logical primitives on a QPainter, converting each point through the mapping
 * just before the Qt call. Pen, brush, font and clip are set on the painter at once, while text
 * colour and alignment wait in members until Text uses them. Text measures go the other way, from
 * device metrics back to logical units, so layout and drawing share one unit.
 */
#include "platform/gui/core/PlotPainterCanvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Pelix {

namespace {

Qt::PenStyle QtPenStyle(PlotPenStyle style)
{
    switch (style) {
    case PlotPenStyle::Dash: return Qt::DashLine;
    case PlotPenStyle::Dot: return Qt::DotLine;
    case PlotPenStyle::Solid:
    case PlotPenStyle::Model: break;
    }
    // Both solid styles arrive here, as does a number cast to the enum that has no case.
    return Qt::SolidLine;
}

Qt::BrushStyle QtBrushStyle(PlotBrushStyle style)
{
    switch (style) {
    case PlotBrushStyle::Solid:
    case PlotBrushStyle::Light: return Qt::SolidPattern;
    case PlotBrushStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case PlotBrushStyle::None: break;
    }
    return Qt::NoBrush;
}

} // namespace

// Sets a font at once so that text can be measured before a caller picks one. The painter's
// earlier hints, brush and font are not restored afterwards.
PlotPainterCanvas::PlotPainterCanvas(QPainter& painter, const PlotMapping& mapping)
    : m_painter(painter), m_mapping(mapping)
{
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBrush(Qt::NoBrush);
    SetFont(QStringLiteral("Arial"), 80, false);
}

void PlotPainterCanvas::SetPen(const QColor& colour, PlotPenStyle style, int width)
{
    // Width in quarter millimetres, never thinner than a device pixel.
    const double w = std::max(1.0, width * 2.5 * m_mapping.DevicePerLogical());
    // A width of 2 at 254 dpi is 5 device units. Flat caps stop a wide line at its end points.
    QPen pen(colour, w, QtPenStyle(style), Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(pen);
}

void PlotPainterCanvas::SetBrush(const QColor& colour, PlotBrushStyle style)
{
    QBrush brush(colour, QtBrushStyle(style));
    if (style == PlotBrushStyle::ForwardDiagonal) {
        // Hatch spacing follows the resolution so that paper and screen match.
        QTransform t;
        // At 300 dpi the pattern grows 3.125 times; below 96 dpi it keeps its own size.
        const double k = std::max(1.0, m_mapping.Dpi() / 96.0);
        t.scale(k, k);
        brush.setTransform(t);
    }
    m_painter.setBrush(brush);
}

void PlotPainterCanvas::SetFont(const QString& family, int tenthsOfPoint, bool italic)
{
    m_font = QFont(family);
    // 80 gives 8 pt. The lower limit is there because Qt needs a point size above zero.
    m_font.setPointSizeF(std::max(1, tenthsOfPoint) / 10.0);
    m_font.setItalic(italic);
    m_font.setStyleHint(QFont::SansSerif);
    m_painter.setFont(m_font);
}

int PlotPainterCanvas::TextHeight() const
{
    // Measuring for the painter's device makes its resolution decide how large a font sized in
    // points comes out.
    const QFontMetricsF metrics(m_font, m_painter.device());
    return static_cast<int>(std::lround(metrics.height() / m_mapping.DevicePerLogical()));
}

int PlotPainterCanvas::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    return static_cast<int>(std::lround(metrics.horizontalAdvance(text) / m_mapping.DevicePerLogical()));
}

QPoint PlotPainterCanvas::PixelSize() const
{
    // Rounded up so that it never reaches 0: a pixel is about 2.65 logical units at 96 dpi, giving
    // 3, and 0.42 at 600 dpi, giving 1.
    const int p = static_cast<int>(std::ceil(1.0 / m_mapping.DevicePerLogical()));
    return QPoint(p, p);
}

QPolygonF PlotPainterCanvas::Device(const QPolygon& logical) const
{
    QPolygonF out;
    out.reserve(logical.size());
    for (const QPoint& p : logical)
        out << Device(p);
    return out;
}

QRectF PlotPainterCanvas::DeviceRect(QPoint corner, QPoint opposite) const
{
    // The y axis flips on the way to the device, so the corners may change order; normalising
    // keeps width and height from being negative.
    return QRectF(Device(corner), Device(opposite)).normalized();
}

void PlotPainterCanvas::Line(QPoint from, QPoint to) { m_painter.drawLine(Device(from), Device(to)); }

void PlotPainterCanvas::Polyline(const QPolygon& points)
{
    if (points.size() > 1)
        m_painter.drawPolyline(Device(points));
}

void PlotPainterCanvas::Polygon(const QPolygon& points)
{
    if (points.size() > 2)
        m_painter.drawPolygon(Device(points));
}

void PlotPainterCanvas::Rectangle(QPoint corner, QPoint opposite) { m_painter.drawRect(DeviceRect(corner, opposite)); }

void PlotPainterCanvas::Ellipse(QPoint corner, QPoint opposite) { m_painter.drawEllipse(DeviceRect(corner, opposite)); }

void PlotPainterCanvas::Text(QPoint at, const QString& text)
{
    // The anchor offsets are in device units, so they are applied after the point is converted.
    // Top is the absence of the other vertical flags and puts the baseline one ascent below the
    // point.
    const QFontMetricsF metrics(m_font, m_painter.device());
    QPointF p = Device(at);
    const double width = metrics.horizontalAdvance(text);
    if (m_align & PlotAlign::Center)
        p.rx() -= width / 2.0;
    else if (m_align & PlotAlign::Right)
        p.rx() -= width;
    // drawText takes the baseline; move it from the anchor.
    if (m_align & PlotAlign::Bottom)
        p.ry() -= metrics.descent();
    else if (!(m_align & PlotAlign::Baseline))
        p.ry() += metrics.ascent();
    // QPainter draws text in its pen's colour, so the pen is swapped and put back for the lines
    // that follow.
    const QPen pen = m_painter.pen();
    m_painter.setPen(m_textColour);
    m_painter.drawText(p, text);
    m_painter.setPen(pen);
}

void PlotPainterCanvas::SetClip(const QRect& logical)
{
    // QRect corners are inclusive, so a rectangle built from two corner points, as LogicalArea
    // does, gives the same two points back.
    m_painter.setClipRect(DeviceRect(logical.bottomLeft(), logical.topRight()));
}

void PlotPainterCanvas::ClearClip() { m_painter.setClipping(false); }

} // namespace Pelix
