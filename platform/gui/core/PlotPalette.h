#pragma once

#include <QColor>

namespace Pelix {

// The plot colour tables: line colours and fill colours by index (an index
// wraps around the table).
namespace PlotPalette {
QColor LineColor(int index);
QColor FillColor(int index);
int LineColorCount();
int FillColorCount();
} // namespace PlotPalette

} // namespace Pelix
