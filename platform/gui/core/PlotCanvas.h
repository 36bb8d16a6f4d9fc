#pragma once

#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

namespace Pelix {

// Anchor of a text at its point: one horizontal and one vertical flag.
namespace PlotAlign {
enum : int {
    Left = 0x0,
    Center = 0x1,
    Right = 0x2,
    Top = 0x0,
    Bottom = 0x10,
    Baseline = 0x20,
};
} // namespace PlotAlign

// Pen styles by number: 0 solid, 1 dashed, 2 dotted, 3 solid model line.
enum class PlotPenStyle : int { Solid = 0, Dash = 1, Dot = 2, Model = 3 };
// Brush styles by number: 0 none, 1 solid, 2 forward-diagonal hatch, 3 light fill.
enum class PlotBrushStyle : int { None = 0, Solid = 1, ForwardDiagonal = 2, Light = 3 };

// The drawing surface of a plot. Co-ordinates are logical units of 0.1 mm
// with y up; texts stay upright and are anchored at their point; fonts are
// sized in tenths of a point. A current position serves MoveTo/LineTo.
class PlotCanvas
{
public:
    virtual ~PlotCanvas() = default;

    // Pen width in quarter millimetres (at least one device pixel).
    virtual void SetPen(const QColor& colour, PlotPenStyle style, int width) = 0;
    virtual void SetBrush(const QColor& colour, PlotBrushStyle style) = 0;
    virtual void SetTextColor(const QColor& colour) = 0;
    virtual void SetTextAlign(int align) = 0;
    virtual void SetFont(const QString& family, int tenthsOfPoint, bool italic) = 0;
    // Height of a line of the current font, in logical units.
    virtual int TextHeight() const = 0;
    virtual int TextWidth(const QString& text) const = 0;
    // The size of one device pixel in logical units (x, y).
    virtual QPoint PixelSize() const = 0;

    virtual void Line(QPoint from, QPoint to) = 0;
    virtual void Polyline(const QPolygon& points) = 0;
    // A closed figure filled with the brush and outlined with the pen.
    virtual void Polygon(const QPolygon& points) = 0;
    virtual void Rectangle(QPoint corner, QPoint opposite) = 0;
    virtual void Ellipse(QPoint corner, QPoint opposite) = 0;
    virtual void Text(QPoint at, const QString& text) = 0;
    // Clips later drawing to a logical rectangle; ClearClip removes it.
    virtual void SetClip(const QRect& logical) = 0;
    virtual void ClearClip() = 0;

    void MoveTo(QPoint at) { m_position = at; }
    void LineTo(QPoint to)
    {
        Line(m_position, to);
        m_position = to;
    }
    QPoint Position() const { return m_position; }

private:
    QPoint m_position;
};

} // namespace Pelix
