#pragma once

#include "platform/gui/core/PlotCanvas.h"

#include <QLine>
#include <QRect>

#include <vector>

// A canvas that draws on another and remembers where its texts, its curves
// (polylines of a pen two or more wide) and its arrows (lines but the thin
// level lines) went, so that a label drawn last can be put where it covers
// none of them.
class DrawnObstacles : public Pelix::PlotCanvas
{
public:
    explicit DrawnObstacles(Pelix::PlotCanvas& target) : m_target(target) {}

    // Whether a logical box is clear of every text and curve drawn so far.
    bool IsClear(const QRect& box) const { return IsClearOfTexts(box) && IsClearOfLines(box); }
    // Whether it is clear of every text drawn so far.
    bool IsClearOfTexts(const QRect& box) const;
    // Takes a box as drawn (a label placed after the others).
    void Occupy(const QRect& box) { m_texts.push_back(box); }

    void SetPen(const QColor& colour, Pelix::PlotPenStyle style, int width) override;
    void SetBrush(const QColor& colour, Pelix::PlotBrushStyle style) override { m_target.SetBrush(colour, style); }
    void SetTextColor(const QColor& colour) override { m_target.SetTextColor(colour); }
    void SetTextAlign(int align) override;
    void SetFont(const QString& family, int tenthsOfPoint, bool italic) override;
    int TextHeight() const override { return m_target.TextHeight(); }
    int TextWidth(const QString& text) const override { return m_target.TextWidth(text); }
    QPoint PixelSize() const override { return m_target.PixelSize(); }
    void Line(QPoint from, QPoint to) override;
    void Polyline(const QPolygon& points) override;
    void Polygon(const QPolygon& points) override { m_target.Polygon(points); }
    void Rectangle(QPoint corner, QPoint opposite) override { m_target.Rectangle(corner, opposite); }
    void Ellipse(QPoint corner, QPoint opposite) override { m_target.Ellipse(corner, opposite); }
    void Text(QPoint at, const QString& text) override;
    void SetClip(const QRect& logical) override { m_target.SetClip(logical); }
    void ClearClip() override { m_target.ClearClip(); }

private:
    bool IsClearOfLines(const QRect& box) const;

    Pelix::PlotCanvas& m_target;
    int m_penWidth = 1;
    int m_align = 0;
    std::vector<QRect> m_texts;
    std::vector<QLine> m_lines;
};
