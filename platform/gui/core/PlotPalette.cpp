#include "platform/gui/core/PlotPalette.h"

#include <array>

namespace Pelix::PlotPalette {

namespace {

// Strong colours for curves and model lines, distinct on screen and paper.
constexpr std::array<QRgb, 9> c_lineColors = {
    qRgb(0, 0, 0),       // 0 black
    qRgb(0, 0, 200),     // 1 blue
    qRgb(0, 150, 220),   // 2 water blue
    qRgb(200, 0, 0),     // 3 red
    qRgb(0, 140, 0),     // 4 green
    qRgb(200, 0, 200),   // 5 magenta
    qRgb(140, 80, 0),    // 6 brown
    qRgb(230, 120, 0),   // 7 orange
    qRgb(90, 90, 90),    // 8 dark grey
};

// Pale tints for soil zones.
constexpr std::array<QRgb, 9> c_fillColors = {
    qRgb(255, 255, 255), // 0 white
    qRgb(238, 214, 175), // 1 sand
    qRgb(214, 230, 200), // 2 sage
    qRgb(225, 215, 235), // 3 lilac
    qRgb(250, 235, 190), // 4 straw
    qRgb(205, 225, 240), // 5 pale blue
    qRgb(235, 205, 200), // 6 clay
    qRgb(220, 220, 200), // 7 stone
    qRgb(200, 235, 225), // 8 mint
};

template <std::size_t N> QColor Pick(const std::array<QRgb, N>& table, int index)
{
    const int n = static_cast<int>(N);
    return QColor(table[static_cast<std::size_t>(((index % n) + n) % n)]);
}

} // namespace

QColor LineColor(int index) { return Pick(c_lineColors, index); }
QColor FillColor(int index) { return Pick(c_fillColors, index); }
int LineColorCount() { return static_cast<int>(c_lineColors.size()); }
int FillColorCount() { return static_cast<int>(c_fillColors.size()); }

} // namespace Pelix::PlotPalette
