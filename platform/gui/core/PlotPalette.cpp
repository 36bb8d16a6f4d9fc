#include "platform/gui/core/PlotPalette.h"

#include "platform/util/Profile.h"

#include <array>

namespace Pelix::PlotPalette {

namespace {

constexpr std::size_t c_count = 9;
using Table = std::array<QRgb, c_count>;

// Strong colours for curves and model lines, distinct on screen and paper.
constexpr Table c_lineColors = {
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
constexpr Table c_fillColors = {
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

const QString c_group = QStringLiteral("Colours");

struct Tables
{
    Table line = c_lineColors;
    Table fill = c_fillColors;
};

// The key of entry i of a table in the profile: "Line3", "Fill5".
QString Key(const char* table, std::size_t i) { return QString::fromLatin1(table) + QString::number(i); }

void Read(Table& table, const char* name)
{
    const auto settings = Util::OpenPelixProfile(c_group);
    for (std::size_t i = 0; i < c_count; ++i) {
        const QColor stored(settings->value(Key(name, i)).toString());
        if (stored.isValid())
            table[i] = stored.rgb();
    }
}

// The program's colours with the user's stored ones over them.
Tables Stored()
{
    Tables t;
    Read(t.line, "Line");
    Read(t.fill, "Fill");
    return t;
}

Tables& Current()
{
    static Tables tables = Stored();
    return tables;
}

std::size_t Wrapped(int index)
{
    const int n = static_cast<int>(c_count);
    return static_cast<std::size_t>(((index % n) + n) % n);
}

void Set(Table& table, int index, const QColor& colour)
{
    if (index >= 0 && index < static_cast<int>(c_count) && colour.isValid())
        table[static_cast<std::size_t>(index)] = colour.rgb();
}

} // namespace

QColor LineColor(int index) { return QColor(Current().line[Wrapped(index)]); }
QColor FillColor(int index) { return QColor(Current().fill[Wrapped(index)]); }
int LineColorCount() { return static_cast<int>(c_count); }
int FillColorCount() { return static_cast<int>(c_count); }

void SetLineColor(int index, const QColor& colour) { Set(Current().line, index, colour); }
void SetFillColor(int index, const QColor& colour) { Set(Current().fill, index, colour); }

QColor DefaultLineColor(int index) { return QColor(c_lineColors[Wrapped(index)]); }
QColor DefaultFillColor(int index) { return QColor(c_fillColors[Wrapped(index)]); }

void Save()
{
    const auto settings = Util::OpenPelixProfile(c_group);
    for (std::size_t i = 0; i < c_count; ++i) {
        settings->setValue(Key("Line", i), QColor(Current().line[i]).name());
        settings->setValue(Key("Fill", i), QColor(Current().fill[i]).name());
    }
}

} // namespace Pelix::PlotPalette
