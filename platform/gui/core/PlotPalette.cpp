#include "platform/gui/core/PlotPalette.h"

#include "platform/util/Profile.h"

#include <array>

namespace Pelix::PlotPalette {

namespace {

constexpr std::size_t c_lineCount = 11;
constexpr std::size_t c_fillCount = 9;
using LineTable = std::array<QRgb, c_lineCount>;
using FillTable = std::array<QRgb, c_fillCount>;

// Strong colours for curves and model lines, distinct on screen and paper.
constexpr LineTable c_lineColors = {
    qRgb(0, 0, 0),       // 0 black
    qRgb(0, 0, 200),     // 1 blue
    qRgb(0, 150, 220),   // 2 water blue
    qRgb(200, 0, 0),     // 3 red
    qRgb(0, 140, 0),     // 4 green
    qRgb(200, 0, 200),   // 5 magenta
    qRgb(140, 80, 0),    // 6 brown
    qRgb(230, 120, 0),   // 7 orange
    qRgb(90, 90, 90),    // 8 dark grey
    qRgb(130, 130, 0),   // 9 olive
    qRgb(0, 128, 128),   // 10 teal
};

// Pale tints for soil zones.
constexpr FillTable c_fillColors = {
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
    LineTable line = c_lineColors;
    FillTable fill = c_fillColors;
};

// The key of entry i of a table in the profile: "Line3", "Fill5".
QString Key(const char* table, std::size_t i) { return QString::fromLatin1(table) + QString::number(i); }

template <std::size_t N>
void Read(std::array<QRgb, N>& table, const char* name)
{
    const auto settings = Util::OpenPelixProfile(c_group);
    for (std::size_t i = 0; i < N; ++i) {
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

std::size_t Wrapped(int index, std::size_t count)
{
    const int n = static_cast<int>(count);
    return static_cast<std::size_t>(((index % n) + n) % n);
}

template <std::size_t N>
void Set(std::array<QRgb, N>& table, int index, const QColor& colour)
{
    if (index >= 0 && index < static_cast<int>(N) && colour.isValid())
        table[static_cast<std::size_t>(index)] = colour.rgb();
}

} // namespace

QColor LineColor(int index) { return QColor(Current().line[Wrapped(index, c_lineCount)]); }
QColor FillColor(int index) { return QColor(Current().fill[Wrapped(index, c_fillCount)]); }
int LineColorCount() { return static_cast<int>(c_lineCount); }
int FillColorCount() { return static_cast<int>(c_fillCount); }

void SetLineColor(int index, const QColor& colour) { Set(Current().line, index, colour); }
void SetFillColor(int index, const QColor& colour) { Set(Current().fill, index, colour); }

QColor DefaultLineColor(int index) { return QColor(c_lineColors[Wrapped(index, c_lineCount)]); }
QColor DefaultFillColor(int index) { return QColor(c_fillColors[Wrapped(index, c_fillCount)]); }

void Save()
{
    const auto settings = Util::OpenPelixProfile(c_group);
    for (std::size_t i = 0; i < c_lineCount; ++i)
        settings->setValue(Key("Line", i), QColor(Current().line[i]).name());
    for (std::size_t i = 0; i < c_fillCount; ++i)
        settings->setValue(Key("Fill", i), QColor(Current().fill[i]).name());
}

} // namespace Pelix::PlotPalette
