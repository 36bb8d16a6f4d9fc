/*
 * Declares the plot canvas that draws through a QPainter. It owns neither the painter nor the
 * mapping and keeps the text state that the painter does not hold for it.
 */
#pragma once

#include "platform/gui/core/PlotCanvas.h"
#include "platform/gui/core/PlotMapping.h"

#include <QFont>
#include <QPen>

class QPainter;

namespace Pelix {

// The canvas on a QPainter: screen, QImage, SVG, PDF and printer alike.
// Logical points go through the mapping to device points; the painter's
// own transform is left alone.
class PlotPainterCanvas : public PlotCanvas
{
public:
    // Both arguments are kept by reference and must outlive the canvas.
    PlotPainterCanvas(QPainter& painter, const PlotMapping& mapping);

    void SetPen(const QColor& colour, PlotPenStyle style, int width) override;
    void SetBrush(const QColor& colour, PlotBrushStyle style) override;
    void SetTextColor(const QColor& colour) override { m_textColour = colour; }
    void SetTextAlign(int align) override { m_align = align; }
    void SetFont(const QString& family, int tenthsOfPoint, bool italic) override;
    int TextHeight() const override;
    int TextWidth(const QString& text) const override;
    QPoint PixelSize() const override;

    void Line(QPoint from, QPoint to) override;
    void Polyline(const QPolygon& points) override;
    void Polygon(const QPolygon& points) override;
    void Rectangle(QPoint corner, QPoint opposite) override;
    void Ellipse(QPoint corner, QPoint opposite) override;
    void Text(QPoint at, const QString& text) override;
    void SetClip(const QRect& logical) override;
    void ClearClip() override;

private:
    // Keeps the fraction of the device position, so shapes are not rounded to whole pixels here.
    QPointF Device(QPoint logical) const { return m_mapping.LogicalToDevice(logical); }
    QPolygonF Device(const QPolygon& logical) const;
    QRectF DeviceRect(QPoint corner, QPoint opposite) const;

    QPainter& m_painter;
    // Read afresh at each call: refitting this mapping moves later drawing, but a pen already set
    // keeps its width.
    const PlotMapping& m_mapping;
    // Kept apart from the pen, so lines and texts can differ in colour.
    QColor m_textColour = Qt::black;
    int m_align = PlotAlign::Left | PlotAlign::Top;
    // The text measures use this copy, so it has to match the font set on the painter; SetFont
    // updates both.
    QFont m_font;
};

} // namespace Pelix
