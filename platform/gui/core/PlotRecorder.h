#pragma once

#include "platform/gui/core/PlotCanvas.h"

#include <QStringList>

#include <vector>

namespace Pelix {

// One drawn primitive with the state it was drawn in.
struct PlotPrimitive
{
    enum class Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Text };

    Kind kind = Kind::Line;
    QPolygon points;          // logical points (two corners for rectangles and ellipses)
    QString text;
    QColor pen;
    PlotPenStyle penStyle = PlotPenStyle::Solid;
    int penWidth = 1;
    QColor brush;
    PlotBrushStyle brushStyle = PlotBrushStyle::None;
    QColor textColour;
    int align = 0;
    int fontSize = 0;         // tenths of a point
    bool italic = false;
    bool clipped = false;     // drawn while the canvas clipped to the plot area
};

// A canvas that records what is drawn, for tests. Text measures as a
// fixed-pitch font of the given size: deterministic on every machine.
class PlotRecorder : public PlotCanvas
{
public:
    explicit PlotRecorder(double dpi = 600.0) : m_dpi(dpi) {}

    void SetPen(const QColor& colour, PlotPenStyle style, int width) override;
    void SetBrush(const QColor& colour, PlotBrushStyle style) override;
    void SetTextColor(const QColor& colour) override { m_current.textColour = colour; }
    void SetTextAlign(int align) override { m_current.align = align; }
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
    void SetClip(const QRect&) override { m_current.clipped = true; }
    void ClearClip() override { m_current.clipped = false; }

    const std::vector<PlotPrimitive>& Primitives() const { return m_primitives; }
    // The texts drawn, in order.
    QStringList Texts() const;
    // The primitives of a kind drawn with a pen colour.
    std::vector<PlotPrimitive> WithPen(PlotPrimitive::Kind kind, const QColor& colour) const;
    void Clear() { m_primitives.clear(); }

private:
    void Add(PlotPrimitive::Kind kind, const QPolygon& points, const QString& text = {});

    double m_dpi;
    PlotPrimitive m_current;
    std::vector<PlotPrimitive> m_primitives;
};

} // namespace Pelix
