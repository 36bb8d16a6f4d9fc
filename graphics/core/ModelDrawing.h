#pragma once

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
// text: loads reaching the side stop short of it.
int GroundMarkerRoom(Pelix::PlotCanvas& canvas, const QString& level);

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
// (direction o, +1 or -1) beside any it would overlap. Its box joins placed.
QPoint BesidePlacedLabels(Pelix::PlotCanvas& canvas, QPoint at, const QString& text, int align, int o,
                          std::vector<QRect>& placed);

// A value of a model label written as the reports write it (the decimal
// format of the preferences), followed by its unit.
QString ReportValueLabel(double shown, const QString& unit);
// The value alone, as the reports write it.
QString ReportValue(double shown);

// Room above the highest level of an input view for a surcharge arrow of a
// length (logical units) and its label in the views' enlarged font.
QMarginsF SurchargeLabelRoom(Pelix::PlotCanvas& canvas, int fontSize, int arrowLength);

} // namespace ModelDrawing
