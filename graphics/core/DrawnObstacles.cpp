#include "graphics/core/DrawnObstacles.h"

#include "graphics/core/ModelDrawing.h"

#include <QLineF>

#include <algorithm>

using namespace Pelix;

namespace {

// Logical room between a curve's line (a pen half a millimetre wide) and a label box beside it.
constexpr int c_curveClearance = 5;
// The room a model label keeps from a curve's line where it can: a millimetre, so that the line's end (its
// cap reaching half a line's width past its last point) stays visibly off the text.
constexpr int c_labelRoom = 10;
// The least room: from the middle of a curve's line to just past its edge.
constexpr int c_curveLineEdge = 3;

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

QRect DrawnObstacles::DrawModelLabel(const ModelLabel& label, const QRect& area, const std::vector<QRect>& markers)
{
    SetFont(QStringLiteral("Arial"), label.fontSize, false);
    const int step = std::max(1, TextHeight() / 4);
    const bool level = !label.lowest;
    const auto boxAt = [&](QPoint at) { return ModelDrawing::TextBox(*this, at, label.text, label.align); };
    // A level's marker, its tip on the ground, goes along the ground with its level.
    const auto markerAt = [&](QPoint at) { return ModelDrawing::MarkerBox(*label.tip + QPoint(at.x() - label.at.x(), 0)); };
    const auto besideTheWall = [&](const QRect& box) { return label.o > 0 ? box.right() < -step : box.left() > step; };
    // On its side of the wall (a mark at the toe may go under it); a level with its marker.
    const auto onItsSide = [&](QPoint at) {
        const QRect box = boxAt(at);
        if (!area.contains(box))
            return false;
        if (!level)
            return (label.yWallFoot && box.bottom() < *label.yWallFoot) || besideTheWall(box);
        return !label.tip || (besideTheWall(box) && area.contains(markerAt(at)) && besideTheWall(markerAt(at)));
    };
    // A label kept to rows within them (a label taller than its zone keeps to the row it was laid out in); a
    // level over the ground.
    const auto inItsRow = [&](QPoint at) {
        const QRect box = boxAt(at);
        return area.contains(box) && (level || label.leaderInto.has_value() || box.top() >= *label.lowest || at == label.at);
    };
    // A label keeps a room around it (a level's marker at least a unit); every label stands clear of the
    // markers given. A label over its ground keeps a text height beside the other texts and the markers, so
    // that it never reads as part of the ground's level.
    const auto clear = [&](const QRect& box, int room, bool clearOfCurves) {
        const QRect roomy = box.adjusted(-room, -room, room, room);
        const int apart = label.leaderInto ? TextHeight() - 1 : 0;
        const QRect beside = box.adjusted(-apart, 0, apart, 0);
        return (clearOfCurves ? IsClear(roomy) : IsClearOfTexts(roomy)) && IsClearOfTexts(beside) &&
               std::none_of(markers.begin(), markers.end(), [&](const QRect& m) { return m.intersects(beside); });
    };
    // A label over its ground has its leader down into the zone cross no label or marker either.
    const auto leaderClear = [&](const QRect& box) {
        if (!label.leaderInto)
            return true;
        const QLine leader = ModelDrawing::ZoneLeader(box, *label.leaderInto);
        const QRect span = QRect(leader.p1(), leader.p2()).normalized();
        return IsClearOfTexts(span) &&
               std::none_of(markers.begin(), markers.end(), [&](const QRect& m) { return m.intersects(span); });
    };
    const auto clearAt = [&](QPoint at, int room, bool clearOfCurves) {
        return clear(boxAt(at), room, clearOfCurves) && (!label.tip || clear(markerAt(at), 1, clearOfCurves)) &&
               leaderClear(boxAt(at));
    };
    // Along its row towards the wall, row by row: a label downwards, a level or a label on its ground upwards
    // (a level over a marker that stays, in the one column).
    const QPoint along = level && !label.tip ? QPoint() : QPoint(label.o * step, 0);
    const QPoint down = level || label.leaderInto.has_value() ? QPoint(0, step) : QPoint(0, -step);
    const auto nearest = [&](int room, bool clearOfCurves) -> std::optional<QPoint> {
        for (QPoint row = label.at; inItsRow(row); row += down)
            for (QPoint tried = row; onItsSide(tried); tried += along) {
                if (clearAt(tried, room, clearOfCurves))
                    return tried;
                if (along.isNull())
                    break;
            }
        return std::nullopt;
    };
    // Clear of everything drawn with a millimetre's room, else a force label's, else with the edge of a
    // curve's line at least off it.
    const auto nearestClear = [&]() -> std::optional<QPoint> {
        for (int room : {c_labelRoom, c_curveClearance, c_curveLineEdge})
            if (const auto found = nearest(room, true))
                return found;
        return std::nullopt;
    };
    // A zone's label half a point smaller at a time where it finds no room; else, in its own size, clear of
    // the labels (a level keeping a force label's room).
    std::optional<QPoint> found = nearestClear();
    for (int size = label.fontSize; !found && !level && size > ModelDrawing::c_smallestZoneLabel;) {
        size = std::max(ModelDrawing::c_smallestZoneLabel, size - 5);
        SetFont(QStringLiteral("Arial"), size, false);
        found = nearestClear();
    }
    if (!found) {
        SetFont(QStringLiteral("Arial"), label.fontSize, false);
        found = nearest(label.tip ? c_curveClearance : 0, false);
    }
    const QPoint at = found.value_or(label.at);
    SetTextAlign(label.align);
    Text(at, label.text);
    if (label.leaderInto)
        ModelDrawing::LeaderIntoZone(*this, boxAt(at), *label.leaderInto);
    if (label.tip) {
        const QPoint tip = *label.tip + QPoint(at.x() - label.at.x(), 0);
        Polyline(QPolygon({tip, tip + QPoint(label.o * 20, 20), tip + QPoint(-label.o * 20, 20), tip}));
        Occupy(markerAt(at));
    }
    return boxAt(at);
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
    const int margin = ModelDrawing::WhiteMargin(*this);
    const int h = TextHeight();
    const auto room = [&](bool clearOfCurves) -> std::optional<std::pair<QRect, QStringList>> {
        for (const QStringList& lines : layouts)
            if (const QRect box = ForceLabelBox(tail, LabelSize(lines), area, clearOfCurves); box.isValid())
                return std::make_pair(box, lines);
        return std::nullopt;
    };
    std::optional<std::pair<QRect, QStringList>> chosen = room(true);
    const bool onWhite = chosen.has_value();
    if (!onWhite)
        chosen = room(false);
    if (!chosen) {
        // The first layout as wide as the area at most (the last when none is).
        const auto fits = std::find_if(layouts.begin(), layouts.end(),
                                       [&](const QStringList& lines) { return LabelSize(lines).width() <= area.width(); });
        const QStringList& lines = fits != layouts.end() ? *fits : layouts.back();
        QRect box(QPoint(tail.x() - margin, tail.y() + c_curveClearance), LabelSize(lines));
        box.translate(std::min(0, area.right() - box.right()) + std::max(0, area.left() - box.left()),
                      std::min(0, area.bottom() - box.bottom()) + std::max(0, area.top() - box.top()));
        chosen.emplace(box, lines);
    }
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
    return box;
}

QRect DrawnObstacles::ForceLabelBox(QPoint tail, QSize size, const QRect& area, bool clearOfCurves) const
{
    const int lefts[] = {tail.x(), tail.x() - size.width(), -tail.x() - size.width()};
    const int step = std::max(1, size.height() / 4);
    // No further off its level than twice its height: a label further away would seem to name something else.
    for (int lift = c_curveClearance; lift <= c_curveClearance + 2 * size.height(); lift += step)
        for (int o : {1, -1})
            for (int left : lefts) {
                QRect box(QPoint(left, o > 0 ? tail.y() + lift : tail.y() - lift - size.height()), size);
                box.translate(std::min(0, area.right() - box.right()) + std::max(0, area.left() - box.left()), 0);
                if (area.contains(box) && (clearOfCurves ? IsClear(box) : IsClearOfTexts(box)))
                    return box;
            }
    return {};
}
