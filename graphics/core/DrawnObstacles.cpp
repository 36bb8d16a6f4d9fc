#include "graphics/core/DrawnObstacles.h"

#include "graphics/core/ModelDrawing.h"

#include <QLineF>

#include <algorithm>
#include <iterator>

using namespace Pelix;

namespace {

// Logical room between a curve's line (a pen half a millimetre wide) and a label box beside it.
constexpr int c_curveClearance = 5;
// The room a model label keeps from a curve's line where it can: a millimetre, so that the line's end (its
// cap reaching half a line's width past its last point) stays visibly off the text.
constexpr int c_labelRoom = 10;
// The least room: from the middle of a curve's line to just past its edge.
constexpr int c_curveLineEdge = 3;
// How far a zone's label stands in from the plot's side, as laid out.
constexpr int c_inFromTheSide = 20;
// The most a label over its ground stands over it (its foot), logical units: 5 mm on the screen or the page,
// whatever the frame's scale, so that the label reads as its zone's and its leader stays short.
constexpr int c_mostOverTheGround = 50;

// Whether a segment passes through a box (an end inside, or crossing an edge).
bool SegmentCrossesBox(const QLine& segment, const QRect& box)
{
    // Far from the box (whose edges run a unit past its right and bottom co-ordinates), it misses it.
    if (!QRect(segment.p1(), segment.p2()).normalized().intersects(box.adjusted(0, 0, 1, 1)))
        return false;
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

ModelLabel LaidOutZoneLabel(PlotCanvas& canvas, int fontSize, const ModelDrawing::ZoneLabel& zone, int edge, int o,
                            std::vector<QRect>& placed)
{
    const int align = (o > 0 ? PlotAlign::Left : PlotAlign::Right) | PlotAlign::Top;
    const int size = ModelDrawing::SetZoneLabelFont(canvas, QStringLiteral("Arial"), fontSize, zone);
    const bool overTheGround = ModelDrawing::LabelledOverTheGround(canvas, zone);
    const QPoint at = ModelDrawing::BesidePlacedLabels(canvas, QPoint(edge + o * 20, ModelDrawing::ZoneLabelY(canvas, zone)),
                                                       zone.text, align, o, placed, overTheGround);
    // Kept to the rows of its zone where it stands inside it, else to its own row.
    const int ownRow = placed.back().top();
    const bool inside = ownRow > zone.yBottom && placed.back().bottom() < zone.yTop;
    canvas.SetFont(QStringLiteral("Arial"), fontSize, false);
    return {at, zone.text, align, o, size, inside ? zone.yBottom + 1 : ownRow, std::nullopt, std::nullopt,
            overTheGround ? std::optional(zone) : std::nullopt};
}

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
    m_fontFamily = family;
    m_fontSize = tenthsOfPoint;
    m_italic = italic;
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
    if (m_penWidth >= m_curvePen)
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

std::optional<QPoint> DrawnObstacles::NearestSpot(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers,
                                                  int room, bool clearOfCurves, bool strictly)
{
    const int step = std::max(1, TextHeight() / 4);
    const bool level = !label.lowest;
    const auto boxAt = [&](QPoint at) {
        return ModelDrawing::TextBox(*this, at, label.text, label.align).united(NameBox(label, at));
    };
    // A level's marker, its tip on the ground, goes along the ground with its level.
    const auto markerAt = [&](QPoint at) { return ModelDrawing::MarkerBox(*label.tip + QPoint(at.x() - label.at.x(), 0)); };
    const auto besideTheWall = [&](const QRect& box) { return label.o > 0 ? box.right() < -step : box.left() > step; };
    // On its side of the wall; a level with its marker.
    const auto onItsSide = [&](QPoint at) {
        const QRect box = boxAt(at);
        if (!area.contains(box))
            return false;
        if (!level)
            return besideTheWall(box);
        return !label.tip || (besideTheWall(box) && area.contains(markerAt(at)) && besideTheWall(markerAt(at)));
    };
    // A label kept to rows within them (a label taller than its zone keeps to the row it was laid out in); a
    // level by its marker, strictly no more than a text height (or, in a small font, as far as a label over
    // its ground) over its anchor as laid out (the marker's top); a label over its ground close to it, its
    // foot no more than c_mostOverTheGround over it, so that its leader is short.
    const int laidOutFoot = boxAt(label.at).top();
    const auto inItsRow = [&](QPoint at) {
        const QRect box = boxAt(at);
        if (!area.contains(box))
            return false;
        if (label.leaderInto)
            return box.top() <= label.leaderInto->yTop + c_mostOverTheGround;
        if (level)
            return !strictly || box.top() <= label.at.y() + std::max(TextHeight(), c_mostOverTheGround);
        return box.top() >= *label.lowest || at == label.at;
    };
    // A label keeps a room around it (a level's marker the edge of a curve's line); every label stands clear of the
    // markers given. A label over its ground keeps a text height beside the other texts and the markers, so
    // that it never reads as part of the ground's level.
    const auto clear = [&](const QRect& box, int room, bool clearOfCurves) {
        const QRect roomy = box.adjusted(-room, -room, room, room);
        const int apart = label.leaderInto ? TextHeight() - 1 : 0;
        const QRect beside = box.adjusted(-apart, 0, apart, 0);
        return (clearOfCurves ? IsClear(roomy) : IsClearOfTexts(roomy)) && IsClearOfTexts(beside) &&
               std::none_of(markers.begin(), markers.end(), [&](const QRect& m) { return m.intersects(beside); });
    };
    // A label over its ground has its leader down into the zone cross no label or marker either, nor, where
    // it keeps clear of the curves strictly, the edge of a curve's line.
    const auto leaderClear = [&](const QRect& box, bool clearOfCurves) {
        if (!label.leaderInto)
            return true;
        const QLine leader = ModelDrawing::ZoneLeader(box, *label.leaderInto);
        const QRect span = QRect(leader.p1(), leader.p2()).normalized();
        return IsClearOfTexts(span) &&
               (!clearOfCurves || !strictly || IsClearOfLines(span.adjusted(-c_curveLineEdge, 0, c_curveLineEdge, 0))) &&
               std::none_of(markers.begin(), markers.end(), [&](const QRect& m) { return m.intersects(span); });
    };
    // A level risen close over its marker has no curve between the two (nor at their edges): it would read as
    // naming the curve.
    const auto nothingUnder = [&](QPoint at) {
        const QRect box = boxAt(at);
        const int markerTop = markerAt(at).bottom() + 1;   // y runs up: a box's bottom() is its upper edge
        return !label.tip || !clearOfCurves || !strictly || box.top() <= markerTop ||
               IsClearOfLines(QRect(QPoint(box.left(), markerTop), QPoint(box.right(), box.top() + room))
                                  .adjusted(-room, -room, room, 0));
    };
    const auto clearAt = [&](QPoint at) {
        return clear(boxAt(at), room, clearOfCurves) && (!label.tip || clear(markerAt(at), c_curveLineEdge, clearOfCurves)) &&
               nothingUnder(at) && leaderClear(boxAt(at), clearOfCurves);
    };
    // Along its row towards the wall, row by row: a label downwards, a level or a label on its ground upwards
    // (a level over a marker that stays, in the one column).
    const QPoint along = level && !label.tip ? QPoint() : QPoint(label.o * step, 0);
    const QPoint down = level || label.leaderInto.has_value() ? QPoint(0, step) : QPoint(0, -step);
    // A label over its ground is sought from the plot's side (beyond its ground's level and marker there may
    // be room), from its lowest row: its foot a quarter of a text height clear of the ground.
    const int lowestFoot = label.leaderInto ? label.leaderInto->yTop + (TextHeight() + 3) / 4 : laidOutFoot;
    const QPoint first = label.leaderInto ? QPoint((label.o > 0 ? area.left() : area.right()) + label.o * c_inFromTheSide,
                                                   label.at.y() + lowestFoot - laidOutFoot)
                                          : label.at;
    // A level with its marker tries its row out towards the plot's side too, where the wall's side of it has
    // no room: the ground there may be clear.
    const QPoint outwards = label.tip ? -along : QPoint();
    for (QPoint row = first; inItsRow(row); row += down) {
        for (QPoint tried = row; onItsSide(tried); tried += along) {
            if (clearAt(tried))
                return tried;
            if (along.isNull())
                break;
        }
        for (QPoint tried = row + outwards; !outwards.isNull() && onItsSide(tried); tried += outwards)
            if (clearAt(tried))
                return tried;
    }
    return std::nullopt;
}

std::optional<QPoint> DrawnObstacles::ClearSpot(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers,
                                                int smallest, bool strictly)
{
    // Clear of everything drawn with a millimetre's room, else a force label's, else with the edge of a
    // curve's line at least off it; in its size, then half a point smaller at a time.
    for (int size = label.fontSize;; size = std::max(smallest, size - 5)) {
        SetFont(QStringLiteral("Arial"), size, false);
        for (int room : {c_labelRoom, c_curveClearance, c_curveLineEdge})
            if (const auto found = NearestSpot(label, area, markers, room, true, strictly))
                return found;
        if (size <= smallest)
            return std::nullopt;
    }
}

std::optional<ModelLabel> DrawnObstacles::InsideItsZone(const ModelLabel& label, const QRect& area)
{
    // Laid out as a buried zone's label: in the largest size whose text fits between the zone's levels, a
    // little in from the plot's side; none where not even the smallest fits.
    const ModelDrawing::ZoneLabel& zone = *label.leaderInto;
    const ModelDrawing::ZoneLabel buried{zone.yTop, zone.yBottom, zone.text, false};
    const int size = ModelDrawing::SetZoneLabelFont(*this, QStringLiteral("Arial"), label.fontSize, buried);
    // (Over the ground in that size means too thin for it.)
    if (ModelDrawing::LabelledOverTheGround(*this, zone))
        return std::nullopt;
    const int edge = label.o > 0 ? area.left() : area.right();
    return ModelLabel{QPoint(edge + label.o * c_inFromTheSide, ModelDrawing::ZoneLabelY(*this, buried)), label.text, label.align, label.o,
                      size, zone.yBottom + 1};
}

QRect DrawnObstacles::DrawModelLabel(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers)
{
    // A label over its ground tries inside its zone before it shrinks.
    std::optional<QPoint> found = ClearSpot(label, area, markers, label.leaderInto ? label.fontSize : ModelDrawing::c_smallestZoneLabel);
    // A level without room close to its marker in any size rises further, in its size, else smaller; a leader
    // then runs down to its marker, so that it never reads as naming a curve between the two.
    const bool risen = !found && !label.lowest;
    if (risen)
        found = ClearSpot(label, area, markers, ModelDrawing::c_smallestZoneLabel, false);
    // Where its marker finds no room on the ground, the marker stays as laid out and the level rises over it.
    if (risen && !found && label.tip) {
        ModelLabel overItsMarker = label;
        overItsMarker.tip.reset();
        found = ClearSpot(overItsMarker, area, markers, ModelDrawing::c_smallestZoneLabel, false);
    }
    // A label over its ground without room close to it stands inside its zone, smaller, as a buried zone's
    // does; else over its ground, smaller.
    std::optional<ModelLabel> inside = !found && label.leaderInto ? InsideItsZone(label, area) : std::nullopt;
    if (inside)
        found = ClearSpot(*inside, area, markers, ModelDrawing::c_smallestZoneLabel);
    // Where curves run along both its levels, from its highest row down: its box reaching over the zone's top
    // by less than a curve's line edge (the text's ascent there stands clear of its letters).
    if (inside && !found) {
        inside->at.setY(label.leaderInto->yTop + c_curveLineEdge - 1);
        found = ClearSpot(*inside, area, markers, ModelDrawing::c_smallestZoneLabel);
    }
    const ModelLabel& placed = inside && found ? *inside : label;
    if (!found && label.leaderInto) {
        found = ClearSpot(label, area, markers, ModelDrawing::c_smallestZoneLabel);
        // Else clear of the curves close over its ground, smaller if need be, its short leader crossing them.
        if (!found)
            found = ClearSpot(label, area, markers, ModelDrawing::c_smallestZoneLabel, false);
    }
    // Else, in its own size, clear of the labels (a level keeping a force label's room).
    if (!found) {
        SetFont(QStringLiteral("Arial"), label.fontSize, false);
        found = NearestSpot(label, area, markers, label.tip ? c_curveClearance : 0, false);
    }
    const QPoint at = found.value_or(placed.at);
    SetTextAlign(placed.align);
    Text(at, placed.text);
    if (placed.name) {
        SetTextAlign(NameAlign(placed));
        Text(NameAt(placed, at), *placed.name);
    }
    const QRect box = ModelDrawing::TextBox(*this, at, placed.text, placed.align).united(NameBox(placed, at));
    if (placed.leaderInto)
        ModelDrawing::LeaderIntoZone(*this, box, *placed.leaderInto);
    if (placed.tip) {
        const QPoint tip = *placed.tip + QPoint(at.x() - placed.at.x(), 0);
        Polyline(QPolygon({tip, tip + QPoint(placed.o * 20, 20), tip + QPoint(-placed.o * 20, 20), tip}));
        const QRect marker = ModelDrawing::MarkerBox(tip);
        Occupy(marker);
        // y runs up: the box's top() is its foot, the marker's bottom() its upper edge.
        if (risen && box.top() > marker.bottom() + c_labelRoom)
            Line(QPoint(std::clamp(tip.x(), box.left() + 2, box.right() - 2), box.top() - 2), QPoint(tip.x(), marker.bottom() + 2));
    }
    return box;
}

int DrawnObstacles::NameAlign(const ModelLabel& label)
{
    return (label.align & (PlotAlign::Center | PlotAlign::Right)) | PlotAlign::Bottom;
}

QPoint DrawnObstacles::NameAt(const ModelLabel& label, QPoint at)
{
    // y runs up: the text box's bottom() is its upper edge.
    return QPoint(at.x(), ModelDrawing::TextBox(*this, at, label.text, label.align).bottom() + 1);
}

QRect DrawnObstacles::NameBox(const ModelLabel& label, QPoint at)
{
    return label.name ? ModelDrawing::TextBox(*this, NameAt(label, at), *label.name, NameAlign(label)) : QRect();
}

QSize DrawnObstacles::LabelSize(const QStringList& lines)
{
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, TextWidth(line));
    const int margin = ModelDrawing::WhiteMargin(*this);
    return QSize(width + 2 * margin, static_cast<int>(lines.size()) * TextHeight() + 2 * margin);
}

QRect DrawnObstacles::DrawForceLabel(QPoint tail, const std::vector<QStringList>& layouts, const QRect& area)
{
    if (layouts.empty())
        return {};
    const QString family = m_fontFamily;
    const int size = m_fontSize;
    const bool italic = m_italic;
    const auto resize = [&](int tenthsOfPoint) {
        if (m_fontSize != tenthsOfPoint)
            SetFont(family, tenthsOfPoint, italic);
    };
    // No further off its level than its own height in the font set: further away it would seem to name
    // something else.
    std::vector<int> reaches;
    for (const QStringList& lines : layouts)
        reaches.push_back(LabelSize(lines).height());
    const auto room = [&](bool clearOfCurves) -> std::optional<std::pair<QRect, QStringList>> {
        for (std::size_t k = 0; k < layouts.size(); ++k)
            if (const QRect box = ForceLabelBox(tail, LabelSize(layouts[k]), reaches[k], area, clearOfCurves); box.isValid())
                return std::make_pair(box, layouts[k]);
        return std::nullopt;
    };
    // In the font set, else half a point smaller at a time down to the smallest label.
    const auto roomInSomeSize = [&](bool clearOfCurves) {
        std::optional<std::pair<QRect, QStringList>> found = room(clearOfCurves);
        for (int smaller = size; !found && smaller > ModelDrawing::c_smallestZoneLabel;) {
            smaller = std::max(ModelDrawing::c_smallestZoneLabel, smaller - 5);
            resize(smaller);
            found = room(clearOfCurves);
        }
        return found;
    };
    std::optional<std::pair<QRect, QStringList>> chosen = roomInSomeSize(true);
    const bool onWhite = chosen.has_value();
    if (!onWhite) {
        resize(size);
        chosen = roomInSomeSize(false);
    }
    if (!chosen) {
        resize(size);
        // The first layout as wide as the area at most (the last when none is).
        const auto fits = std::find_if(layouts.begin(), layouts.end(),
                                       [&](const QStringList& lines) { return LabelSize(lines).width() <= area.width(); });
        const QStringList& lines = fits != layouts.end() ? *fits : layouts.back();
        QRect box(QPoint(tail.x() - ModelDrawing::WhiteMargin(*this), tail.y() + c_curveClearance), LabelSize(lines));
        box.translate(std::min(0, area.right() - box.right()) + std::max(0, area.left() - box.left()),
                      std::min(0, area.bottom() - box.bottom()) + std::max(0, area.top() - box.top()));
        chosen.emplace(box, lines);
    }
    const int margin = ModelDrawing::WhiteMargin(*this);
    const int h = TextHeight();
    const auto& [box, lines] = *chosen;
    for (int i = 0; i < lines.size(); ++i) {
        // The box's top edge is one past its (inclusive) bottom co-ordinate: y runs up.
        const QPoint lineAt(box.left() + margin, box.bottom() + 1 - margin - i * h);
        if (onWhite) {
            ModelDrawing::TextOnWhite(*this, lineAt, lines[i], PlotAlign::Left | PlotAlign::Top);
        } else {
            SetTextAlign(PlotAlign::Left | PlotAlign::Top);
            Text(lineAt, lines[i]);
        }
    }
    Occupy(box);
    m_forceLabels.push_back(box);
    resize(size);
    return box;
}

QRect DrawnObstacles::ForceLabelBox(QPoint tail, QSize size, int reach, const QRect& area, bool clearOfCurves) const
{
    const int step = std::max(1, TextHeight() / 4);
    const int furthest = std::max(c_curveClearance, reach);
    // What is drawn across the band of levels the label may take.
    const QRect band(QPoint(area.left(), tail.y() - furthest - size.height() - c_curveLineEdge),
                     QPoint(area.right(), tail.y() + furthest + size.height() + c_curveLineEdge));
    std::vector<QRect> texts;
    std::copy_if(m_texts.begin(), m_texts.end(), std::back_inserter(texts), [&](const QRect& t) { return t.intersects(band); });
    std::vector<QLine> lines;
    if (clearOfCurves)
        std::copy_if(m_lines.begin(), m_lines.end(), std::back_inserter(lines),
                     [&](const QLine& l) { return SegmentCrossesBox(l, band); });
    // The force labels written before in the band: another item's label on the rows of this one, close beside
    // it, would read with it as one label.
    std::vector<QRect> others;
    std::copy_if(m_forceLabels.begin(), m_forceLabels.end(), std::back_inserter(others), [&](const QRect& t) { return t.intersects(band); });
    const int apart = TextHeight();
    // A box clear of the texts, of the curves' lines by half their width, and off the rows of the force labels
    // beside it.
    const auto clear = [&](const QRect& box) {
        const QRect edged = box.adjusted(-c_curveLineEdge, -c_curveLineEdge, c_curveLineEdge, c_curveLineEdge);
        const QRect beside = box.adjusted(-apart, 0, apart, 0);
        return area.contains(box) && std::none_of(texts.begin(), texts.end(), [&](const QRect& t) { return t.intersects(box); }) &&
               std::none_of(others.begin(), others.end(), [&](const QRect& t) { return t.intersects(beside); }) &&
               std::none_of(lines.begin(), lines.end(), [&](const QLine& l) { return SegmentCrossesBox(l, edged); });
    };
    // The box with its left edge at x, lifted off the level above (o > 0) or below it.
    const auto lifted = [&](int x, int lift, int o) {
        return QRect(QPoint(x, o > 0 ? tail.y() + lift : tail.y() - lift - size.height()), size);
    };
    const auto keptInside = [&](QRect box) {
        box.translate(std::min(0, area.right() - box.right()) + std::max(0, area.left() - box.left()), 0);
        return box;
    };
    // Beyond the tail, over the arrow towards the wall, and on the wall's other side level with the tail.
    const int outwards = tail.x() >= 0 ? 1 : -1;
    const int beyond = outwards > 0 ? tail.x() : tail.x() - size.width();
    const int over = outwards > 0 ? tail.x() - size.width() : tail.x();
    const int across = outwards > 0 ? -tail.x() - size.width() : -tail.x();
    // Above or below its level, nearest first; where another label stands at the level, over or under it at
    // the arrow's own end before the wall's other side.
    const bool shared = std::any_of(others.begin(), others.end(), [&](const QRect& t) {
        return t.top() <= tail.y() + furthest + size.height() && t.bottom() >= tail.y() - furthest - size.height();
    });
    const std::vector<std::vector<int>> sides =
        shared ? std::vector<std::vector<int>>{{beyond, over}, {across}} : std::vector<std::vector<int>>{{beyond, over, across}};
    for (const std::vector<int>& xs : sides)
        for (int lift = c_curveClearance; lift <= furthest; lift += step)
            for (int o : {1, -1})
                for (int x : xs)
                    if (const QRect box = keptInside(lifted(x, lift, o)); clear(box))
                        return box;
    // Else across its level, in line with the arrow beyond its tail.
    if (const QRect box(QPoint(beyond + outwards * c_curveClearance, tail.y() - size.height() / 2), size); clear(box))
        return box;
    // Else further along its level, away from the wall beyond the tail or beyond the tail's mirror.
    for (int lift = c_curveClearance; lift <= furthest; lift += step)
        for (int o : {1, -1})
            for (int along = 2 * step; area.intersects(lifted(beyond + outwards * along, lift, o)) ||
                                       area.intersects(lifted(across - outwards * along, lift, o));
                 along += 2 * step)
                for (int x : {beyond + outwards * along, across - outwards * along})
                    if (const QRect box = lifted(x, lift, o); clear(box))
                        return box;
    return {};
}
