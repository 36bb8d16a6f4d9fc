#pragma once

#include <QColor>

namespace Pelix {

// The plot colour tables: line colours and fill colours by index (an index
// wraps around the table). The user may change them (the Colours command);
// they are kept in the settings profile, group "Colours", and read there at
// their first use.
namespace PlotPalette {
QColor LineColor(int index);
QColor FillColor(int index);
int LineColorCount();
int FillColorCount();
// Changes one colour of the tables in use (an index outside a table: nothing).
void SetLineColor(int index, const QColor& colour);
void SetFillColor(int index, const QColor& colour);
// The program's own colours, whatever the user chose.
QColor DefaultLineColor(int index);
QColor DefaultFillColor(int index);
// Writes the tables in use to the settings profile.
void Save();
} // namespace PlotPalette

} // namespace Pelix
