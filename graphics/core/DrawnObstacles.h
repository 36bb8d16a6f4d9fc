#pragma once

#include "graphics/core/ModelDrawing.h"
#include "platform/gui/core/PlotCanvas.h"

#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A zone label, ground level or level mark of a model drawing as laid
// out: anchor, text, alignment, towards the wall (+1 or -1), text size
// (tenths of a point), for a label kept to rows of the plot (a zone's
// label) the lowest its box may reach (none for a ground level), for a
// level mark the name written right over its text (the toe's "Toe"), which
// moves with it in its size, and for a ground level that carries its marker
// along the marker's tip (without one the level rises over a marker drawn
// where it is), and for
// a zone's label standing over the ground of a zone too thin for it the
// zone whose middle its leader runs down to (such a label rises over its
// ground row by row where it finds no room).
struct ModelLabel {
    QPoint at;
    QString text;
    int align;
    int o;
    int fontSize;
    std::optional<int> lowest;
    std::optional<QString> name = std::nullopt;
    std::optional<QPoint> tip = std::nullopt;
    std::optional<ModelDrawing::ZoneLabel> leaderInto = std::nullopt;
};

// A zone's label laid out as the model drawings lay it out, in Arial of a
// size (tenths of a point): a little in from the plot's side (edge; o
// towards the wall) at ZoneLabelY, in its SetZoneLabelFont size, over its
// ground with a leader in a top zone too thin for it; beside the boxes
// placed on its side (the ground marker and its level, the labels above),
// which gain its box. The canvas's font is of the size again on return.
ModelLabel LaidOutZoneLabel(Pelix::PlotCanvas& canvas, int fontSize, const ModelDrawing::ZoneLabel& zone, int edge, int o,
                            std::vector<QRect>& placed);

// A canvas that draws on another and remembers where its texts, its curves
// (polylines of a pen curvePen or more wide) and its arrows (lines but the
// thin level lines) went, so that a label drawn last can be put where it
// covers none of them. The plot views share its label placement.
class DrawnObstacles : public Pelix::PlotCanvas
{
public:
    explicit DrawnObstacles(Pelix::PlotCanvas& target, int curvePen = 2) : m_target(target), m_curvePen(curvePen) {}

    // Whether a logical box is clear of every text and curve drawn so far.
    bool IsClear(const QRect& box) const { return IsClearOfTexts(box) && IsClearOfLines(box); }
    // Whether it is clear of every text drawn so far.
    bool IsClearOfTexts(const QRect& box) const;
    // Whether it is clear of every curve and arrow drawn so far.
    bool IsClearOfLines(const QRect& box) const;
    // Takes a box as drawn (a label placed after the others).
    void Occupy(const QRect& box) { m_texts.push_back(box); }

    // Writes a model label, in its text size, where it covers no curve,
    // arrow or label drawn before, inside the area: a label kept to a row
    // further along it towards the wall, row by row downwards while it
    // stays above its lowest; a label over its ground row by row upwards
    // from a quarter of its height over the ground, its foot no more than
    // 5 mm over it (however few metres that is in the frame); a level with
    // its marker along the ground towards the wall (then out towards the
    // plot's side), row by row higher, but
    // no more than a text height (5 mm in a small font) over its marker
    // with no curve between the two, keeping a curve's clearance (the
    // marker drawn where the level goes), half a point smaller at a time
    // where it finds no room so close, else further up in its size (then
    // smaller) with a leader down to its marker; a level without one so far
    // above its marker. Every label keeps clear of the
    // markers given; one over its ground a text height beside the texts and
    // markers, its leader crossing none of them nor a curve. Where no such
    // spot is clear, a label kept to a row half a point smaller at a time,
    // down to the smallest zone label (a mark and its name together); a
    // label over its ground inside its zone as a buried zone's label (where
    // the smallest fits there; where curves run along both its levels, its
    // box from the zone's top), else over its ground smaller, else in its
    // size with its short leader crossing a curve; else, in its size, the
    // nearest that covers no label; else as laid out. Returns the label's
    // box (with its name's).
    QRect DrawModelLabel(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers = {});
    // Writes a force label by the tail of its arrow, no further off the
    // arrow's level than its own height in the font set, in the first of
    // its layouts (its lines, nearest first) that finds room inside the
    // area, never on the rows of another force label close beside it (the
    // two would read as one label; by another label at its level it stands
    // over or under it at its own arrow before the wall's other side): on white
    // where it covers nothing drawn, in the font set or, where none finds
    // room in that, half a point smaller at a time down to the smallest
    // label; with no such room in any size, in the font set without a box
    // where it covers no label, so that the curves it stands on stay in
    // sight; with no room at all, right of the tail above its level, kept
    // inside the area. Returns its box, which later labels keep clear of;
    // the font set stays.
    QRect DrawForceLabel(QPoint tail, const std::vector<QStringList>& layouts, const QRect& area);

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
    // The nearest spot of a model label, in the font set, that keeps a room
    // from what is drawn (clear of the texts alone when not clearOfCurves),
    // searched as DrawModelLabel says, strictly (a label over its ground
    // with its leader clear of the curves too, a level close over its
    // marker) or not (the leader may cross a curve, the level rise
    // further); none without one.
    std::optional<QPoint> NearestSpot(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers, int room,
                                      bool clearOfCurves, bool strictly = true);
    // The nearest spot clear of everything drawn, sought strictly or not as
    // NearestSpot does, in the label's size, else half a point smaller at a
    // time down to smallest; the size found (or the smallest) stays set.
    std::optional<QPoint> ClearSpot(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers, int smallest,
                                    bool strictly = true);
    // A label over its ground laid out again inside its zone, as a buried
    // zone's label; none where not even the smallest size fits there.
    std::optional<ModelLabel> InsideItsZone(const ModelLabel& label, const QRect& area);
    // Where a mark's name is written, in the font set: right over the mark's text anchored at a point,
    // aligned with it; its box (empty without a name).
    static int NameAlign(const ModelLabel& label);
    QPoint NameAt(const ModelLabel& label, QPoint at);
    QRect NameBox(const ModelLabel& label, QPoint at);
    // A box of a size for a label whose arrow's tail is given, inside the
    // area and clear of what is drawn (of the texts alone when not
    // clearOfCurves) and off the rows of the force labels close beside it:
    // beyond the tail, over the arrow or on the wall's other side (there
    // last where another force label stands at its level), above or below
    // its level by reach at most,
    // nearest first, so that the step of a shear curve at the level stays
    // in sight; else across the level beyond the tail; else further along
    // the level away from the wall; an empty box without one.
    QRect ForceLabelBox(QPoint tail, QSize size, int reach, const QRect& area, bool clearOfCurves) const;
    // The box size of a label's lines with the white margin around them.
    QSize LabelSize(const QStringList& lines);

    Pelix::PlotCanvas& m_target;
    int m_curvePen;
    int m_penWidth = 1;
    int m_align = 0;
    QString m_fontFamily;
    int m_fontSize = 0;
    bool m_italic = false;
    std::vector<QRect> m_texts;
    std::vector<QRect> m_forceLabels;
    std::vector<QLine> m_lines;
};
