#pragma once

#include <QLine>
#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cmath>
#include <vector>

namespace Pelix {
class PlotCanvas;
}

// Arithmetic the model drawings of the plot views share.
namespace ModelDrawing {

inline constexpr double c_pi = 3.14159265358979323846;
inline const double c_cos30 = std::cos(c_pi / 6.0);
inline const double c_sin30 = std::sin(c_pi / 6.0);
// Soil zones cycle through this many palette colours.
inline constexpr int c_materialColours = 8;
// Logical width from the plot's side kept for the ground marker and its
// level (60 to 100 out, text centred at 80): loads reaching the side stop
// short of it.
inline constexpr int c_groundMarkerRoom = 140;

// Logical distance from the plot's side to a ground marker's tip, so that
// its level text, centred over it in the canvas's current font, stays
// inside the plot.
int GroundMarkerOffset(Pelix::PlotCanvas& canvas, const QString& level);
// Logical width from the plot's side kept for a ground marker and its level
// text, and for a zone label standing on the ground that far (labelReach)
// from the side: loads reaching the side stop short of them.
int GroundMarkerRoom(Pelix::PlotCanvas& canvas, const QString& level, int labelReach = 0);

// Length of a surcharge arrow of the input views, logical units (8 mm on
// paper, whatever the length unit).
inline constexpr int c_inputSurchargeArrow = 80;

// A drawn co-ordinate: the integer part.
inline int Trunc(double v) { return static_cast<int>(v); }

// Whether an item installed in stageIn (-1 never) and removed in stageOut
// (below 0 never) is present in the stage.
inline bool Active(int stageIn, int stageOut, int stage)
{
    return stageIn >= 0 && stageIn <= stage && (stageOut > stage || stageOut < 0);
}

// The box (logical units, y up) a text of the canvas's current font takes
// when anchored at a point by PlotAlign flags.
QRect TextBox(Pelix::PlotCanvas& canvas, QPoint at, const QString& text, int align);
// The margin of TextOnWhite's box around its text.
int WhiteMargin(Pelix::PlotCanvas& canvas);
// A text on a white box with a small margin, so that lines drawn before it
// do not strike it through; the text alignment becomes align.
void TextOnWhite(Pelix::PlotCanvas& canvas, QPoint at, const QString& text, int align);

// Where a label anchored at a point by align flags can stand without
// covering a label already placed on that side: moved towards the wall
// (direction o, +1 or -1) beside any it would overlap, a quarter of a text
// height from it (a whole one apart, so that it never reads as part of the
// label beside it). Its box joins placed.
QPoint BesidePlacedLabels(Pelix::PlotCanvas& canvas, QPoint at, const QString& text, int align, int o,
                          std::vector<QRect>& placed, bool apart = false);

// A zone of a side to be labelled: its top and bottom (logical, y up),
// its label, and whether it is the side's top zone (on the ground).
struct ZoneLabel {
    int yTop;
    int yBottom;
    QString text;
    bool ground;
};

// The smallest text size (tenths of a point) a buried zone's label shrinks
// to in a zone thinner than the view's text.
inline constexpr int c_smallestZoneLabel = 60;

// Sets the canvas's font (family, tenths of a point) for a zone's label:
// the view's size, or in a buried zone thinner than that text the largest
// size, down to c_smallestZoneLabel, whose text fits between its levels
// (the view's size where not even that fits). A top zone's label keeps the
// view's size: in a zone too thin for it, it stands over the ground with a
// leader rather than shrink. Returns the size set.
int SetZoneLabelFont(Pelix::PlotCanvas& canvas, const QString& family, int tenthsOfPoint, const ZoneLabel& zone);

// Whether a zone's label, in the canvas's current font, stands outside its
// zone: a top zone too thin for it has it over its ground, apart from the
// ground's level and with a leader down into the zone.
bool LabelledOverTheGround(Pelix::PlotCanvas& canvas, const ZoneLabel& zone);

// Where a zone's label, top-aligned, is anchored (y) in the canvas's
// current font: just under the zone's top (nearer it in a zone little
// taller than the text) when it fits above the bottom; otherwise a top
// zone has it half a text height over its ground, a buried one centred on
// the zone.
int ZoneLabelY(Pelix::PlotCanvas& canvas, const ZoneLabel& zone);

// The leader from a label standing over its zone's ground (its box) down
// to the middle of the zone: where it runs, and drawn.
QLine ZoneLeader(const QRect& label, const ZoneLabel& zone);
void LeaderIntoZone(Pelix::PlotCanvas& canvas, const QRect& label, const ZoneLabel& zone);

// Writes a side's zone labels, top-aligned a little in from the plot's side
// (edge; o towards the wall) at ZoneLabelY, each in its SetZoneLabelFont
// size (family, tenthsOfPoint: the view's font, current again on return).
// None covers a box already placed (the ground marker) or another label: it
// moves towards the wall beside them. placed gains the labels' boxes.
// Returns the logical width from the side that a label standing on the
// ground takes (0 when none does): loads on the ground stop short of it.
int DrawZoneLabels(Pelix::PlotCanvas& canvas, const QString& family, int tenthsOfPoint, int edge, int o,
                   const std::vector<ZoneLabel>& zones, std::vector<QRect>& placed);

// The boxes of a ground marker at the plot's side (edge, towards the wall
// o) on a ground at y, and of its level text centred over it, for labels
// to stand beside.
std::vector<QRect> GroundMarkerBoxes(Pelix::PlotCanvas& canvas, int edge, int o, int y, const QString& level);
// The box of a ground or water marker (a triangle over its tip).
inline QRect MarkerBox(QPoint tip) { return QRect(tip + QPoint(-20, 0), tip + QPoint(20, 20)); }

// A level line from x1 to x2 at y broken around the labels it would strike
// through: it stops a small gap short of each box (and leaves out a stretch
// too short to read as a line).
void LineAroundLabels(Pelix::PlotCanvas& canvas, int x1, int x2, int y, const std::vector<QRect>& labels);

// A value of a model label (a surcharge's pressure, a toe level) written as
// the reports write a value they must not hide: to their decimal places,
// with more where these would drop its third significant figure (11.11 kPa,
// 0.232 ksf, 10 kPa), followed by its unit.
QString ReportValueLabel(double shown, const QString& unit);
// A value written to the reports' decimal places; one too small for them
// (not below the format's zero) reads 0.00 rather than 0.
QString ReportValue(double shown);
// The decimal places a load of a plot (a strut force, a wall load, a
// surcharge) is written with: the reports' places, or more where these would
// drop its third significant figure (12.50 kN/m, 0.0418 ksf, 0.104 ksf).
int LoadPlaces(double shown);
// A load written to a number of decimal places, trailing zeros kept, so that
// loads written side by side read alike; nothing at all (below the reports'
// zero) reads 0.00, not a bare 0. Loads that must read alike (the strut
// forces of a stage) share the most places any of them needs.
QString LoadValue(double shown, int places);
// A load written to its own LoadPlaces, followed by its unit.
QString LoadValueLabel(double shown, const QString& unit);

// Room above the highest level of an input view for a surcharge arrow of a
// length (logical units) and its label in the views' enlarged font.
QMarginsF SurchargeLabelRoom(Pelix::PlotCanvas& canvas, int fontSize, int arrowLength);

// How far apart the arrows of a surcharge stand across a span (logical
// units), arrows at both its ends: a fifth of it, halved while more than
// 80, but never so close that the heads (of a half-width) run into each
// other, so that a short span has fewer arrows, evenly spread.
int SurchargeArrowStep(int span, int headHalfWidth);

} // namespace ModelDrawing
