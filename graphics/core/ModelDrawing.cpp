#include "graphics/core/ModelDrawing.h"

#include "calc/CKervPrefData.h"
#include "calc/KervHostServices.h"
#include "platform/gui/core/PlotCanvas.h"
#include "platform/util/StringFrom.h"
#include "reports/core/ReportNumbers.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ModelDrawing {

using namespace Pelix;

QRect TextBox(PlotCanvas& canvas, QPoint at, const QString& text, int align)
{
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight();
    const int left = (align & PlotAlign::Right) ? at.x() - w : (align & PlotAlign::Center) ? at.x() - w / 2 : at.x();
    // y up: a top-anchored text hangs below its point; a baseline one has a fifth of its height below.
    const int bottom = (align & PlotAlign::Bottom) ? at.y() : (align & PlotAlign::Baseline) ? at.y() - h / 5 : at.y() - h;
    return QRect(left, bottom, w, h);
}

int WhiteMargin(PlotCanvas& canvas) { return canvas.TextHeight() / 8; }

void TextOnWhite(PlotCanvas& canvas, QPoint at, const QString& text, int align)
{
    const int margin = WhiteMargin(canvas);
    const QRect box = TextBox(canvas, at, text, align).adjusted(-margin, -margin, margin, margin);
    canvas.SetPen(Qt::white, PlotPenStyle::Solid, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::Solid);
    canvas.Rectangle(box.topLeft(), QPoint(box.right(), box.bottom()));
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.SetTextAlign(align);
    canvas.Text(at, text);
}

namespace {

// The reports' decimal format.
Util::CNumFormat ReportFormat()
{
    const CKervPrefData* prefs = KervHost().GetPrefData();
    return prefs ? prefs->NumFormat(Util::NumFormat::Decimal) : CKervPrefData().NumFormat(Util::NumFormat::Decimal);
}

} // namespace

QString ReportValue(double shown)
{
    Util::CNumFormat format = ReportFormat();
    const QString text = Brenn::StringFrom(shown, format);
    if (text != QLatin1String("0") || std::fabs(shown) < format.Zero())
        return text;
    // A value too small for the places keeps them (0.00): a bare 0 would read as none at all.
    format.SetDecDecPla(format.DecDecPla(), true);
    return Brenn::StringFrom(shown, format);
}

int LoadPlaces(double shown)
{
    Util::CNumFormat format = ReportFormat();
    if (std::fabs(shown) < format.Zero())
        return format.DecDecPla();
    format.SetDecDecPla(format.DecDecPla(), true);
    const QString text = ReportNumberShowing(shown, format);
    const int point = static_cast<int>(text.indexOf(QLatin1Char('.')));
    return point < 0 ? format.DecDecPla() : static_cast<int>(text.size()) - point - 1;
}

QString LoadValue(double shown, int places)
{
    Util::CNumFormat format = ReportFormat();
    if (std::fabs(shown) < format.Zero())
        return QString::number(0.0, 'f', places);
    format.SetDecDecPla(places, true);
    return Brenn::StringFrom(shown, format);
}

QString LoadValueLabel(double shown, const QString& unit)
{
    return LoadValue(shown, LoadPlaces(shown)) + QLatin1Char(' ') + unit;
}

QString ReportValueLabel(double shown, const QString& unit)
{
    return ReportNumberShowing(shown, ReportFormat()) + QLatin1Char(' ') + unit;
}

QMarginsF SurchargeLabelRoom(PlotCanvas& canvas, int fontSize, int arrowLength)
{
    canvas.SetFont(QStringLiteral("Arial"), Trunc(1.25 * fontSize), false);
    return QMarginsF(0.0, arrowLength + canvas.TextHeight() + 20.0, 0.0, 0.0);
}

int SurchargeArrowStep(int span, int headHalfWidth)
{
    int step = std::max(1, span / 5);
    while (step > 80)
        step /= 2;
    // Heads side by side with a millimetre between them; where that leaves fewer arrows, spread evenly.
    const int closest = 2 * headHalfWidth + 10;
    return step >= closest ? step : std::max(1, span / std::max(1, span / closest));
}

int GroundMarkerOffset(PlotCanvas& canvas, const QString& level)
{
    return std::max(80, canvas.TextWidth(level) / 2 + 5);
}

int GroundMarkerRoom(PlotCanvas& canvas, const QString& level, int labelReach)
{
    // The text's far half beyond where it is centred (or a zone label on the ground), and a gap before the first arrow.
    const int gap = 20;
    return std::max({c_groundMarkerRoom, GroundMarkerOffset(canvas, level) + canvas.TextWidth(level) / 2 + gap,
                     labelReach + gap});
}

namespace {

// Moves a box by the shift past each placed box it overlaps, or comes
// nearer to sideways than a reach, until it is clear of all; returns the
// total shift.
QPoint ShiftClear(QRect& box, const std::vector<QRect>& placed, const std::function<QPoint(const QRect&)>& past,
                  int reach = 0)
{
    QPoint total;
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : placed)
            if (box.adjusted(-reach, 0, reach, 0).intersects(other)) {
                const QPoint shift = past(other);
                box.translate(shift);
                total += shift;
                moved = true;
            }
    }
    return total;
}

} // namespace

QPoint BesidePlacedLabels(PlotCanvas& canvas, QPoint at, const QString& text, int align, int o,
                          std::vector<QRect>& placed, bool apart)
{
    const int gap = apart ? canvas.TextHeight() : canvas.TextHeight() / 4;
    QRect box = TextBox(canvas, at, text, align);
    at += ShiftClear(box, placed, [&](const QRect& other) {
        return QPoint(o > 0 ? other.right() + gap - box.left() : other.left() - gap - box.right(), 0);
    }, apart ? gap - 1 : 0);
    placed.push_back(box);
    return at;
}

int SetZoneLabelFont(PlotCanvas& canvas, const QString& family, int tenthsOfPoint, const ZoneLabel& zone)
{
    // Half a point at a time, while the text and a little room do not fit between the zone's levels; a top
    // zone's label keeps the view's size, over the ground when the zone is too thin for it.
    const auto fits = [&] { return zone.yTop - zone.yBottom - canvas.TextHeight() >= 2; };
    int size = tenthsOfPoint;
    canvas.SetFont(family, size, false);
    while (!zone.ground && size > c_smallestZoneLabel && !fits()) {
        size = std::max(c_smallestZoneLabel, size - 5);
        canvas.SetFont(family, size, false);
    }
    if (fits())
        return size;
    // Too thin (a buried zone for the smallest): the view's size, placed by ZoneLabelY outside the zone.
    canvas.SetFont(family, tenthsOfPoint, false);
    return tenthsOfPoint;
}

namespace {

// The room a zone leaves over its label in the canvas's current font.
int RoomOverLabel(PlotCanvas& canvas, const ZoneLabel& zone) { return zone.yTop - zone.yBottom - canvas.TextHeight(); }

} // namespace

bool LabelledOverTheGround(PlotCanvas& canvas, const ZoneLabel& zone) { return zone.ground && RoomOverLabel(canvas, zone) < 2; }

int ZoneLabelY(PlotCanvas& canvas, const ZoneLabel& zone)
{
    const int gap = 10;
    const int h = canvas.TextHeight();
    // Inside: a gap under the top, less in a zone only a little taller than the text.
    const int room = RoomOverLabel(canvas, zone);
    if (room >= 2)
        return zone.yTop - std::min(gap, room / 2);
    return zone.ground ? zone.yTop + h / 2 + h : (zone.yTop + zone.yBottom + h) / 2;
}

QLine ZoneLeader(const QRect& label, const ZoneLabel& zone)
{
    // y runs up: the box's top() is its foot.
    const int x = label.center().x();
    return QLine(QPoint(x, label.top() - 2), QPoint(x, (zone.yTop + zone.yBottom) / 2));
}

void LeaderIntoZone(PlotCanvas& canvas, const QRect& label, const ZoneLabel& zone)
{
    const QLine leader = ZoneLeader(label, zone);
    canvas.Line(leader.p1(), leader.p2());
}

int DrawZoneLabels(PlotCanvas& canvas, const QString& family, int tenthsOfPoint, int edge, int o,
                   const std::vector<ZoneLabel>& zones, std::vector<QRect>& placed)
{
    const int align = PlotAlign::Top | (o > 0 ? PlotAlign::Left : PlotAlign::Right);
    canvas.SetTextAlign(align);
    int reach = 0;
    for (const ZoneLabel& zone : zones) {
        SetZoneLabelFont(canvas, family, tenthsOfPoint, zone);
        const bool overTheGround = LabelledOverTheGround(canvas, zone);
        const QPoint at = BesidePlacedLabels(canvas, QPoint(edge + o * 20, ZoneLabelY(canvas, zone)), zone.text, align, o,
                                             placed, overTheGround);
        canvas.Text(at, zone.text);
        const QRect box = placed.back();
        if (overTheGround)
            LeaderIntoZone(canvas, box, zone);
        if (box.top() >= zone.yTop)
            reach = std::max(reach, o > 0 ? box.right() - edge : edge - box.left());
    }
    canvas.SetFont(family, tenthsOfPoint, false);
    return reach;
}

std::vector<QRect> GroundMarkerBoxes(PlotCanvas& canvas, int edge, int o, int y, const QString& level)
{
    const QRect marker = QRect(QPoint(edge + o * 59, y), QPoint(edge + o * 101, y + 21)).normalized();
    if (level.isEmpty())
        return {marker};
    const QPoint at(edge + o * GroundMarkerOffset(canvas, level), y + 20);
    return {marker, TextBox(canvas, at, level, PlotAlign::Bottom | PlotAlign::Center)};
}

void LineAroundLabels(PlotCanvas& canvas, int x1, int x2, int y, const std::vector<QRect>& labels)
{
    const int gap = canvas.TextHeight() / 8;
    // A stretch shorter than half a text height would read as a dash beside the label.
    const auto stretch = [&](int from, int to) {
        if (to - from >= canvas.TextHeight() / 2)
            canvas.Line(QPoint(from, y), QPoint(to, y));
    };
    // The stretches of the line the labels on its level leave free.
    std::vector<std::pair<int, int>> cuts;
    for (const QRect& box : labels)
        if (box.top() <= y && y <= box.bottom())
            cuts.emplace_back(box.left() - gap, box.right() + gap);
    std::sort(cuts.begin(), cuts.end());
    int from = std::min(x1, x2);
    const int to = std::max(x1, x2);
    for (const auto& [left, right] : cuts) {
        stretch(from, std::min(left, to));
        from = std::max(from, right);
    }
    stretch(from, to);
}

} // namespace ModelDrawing
