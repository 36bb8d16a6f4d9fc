#pragma once

#include <QString>

namespace Pelix::Data {
class CUnit;
}

// The fixed texts of the "Solution Progress" view: its column header and the
// banners that open each stage in the log.
namespace AnalysisProgressText {

// The iteration rows are tab-separated; the view sets its tab stops this
// many characters apart, room for the widest heading and two blanks.
constexpr int kColumnWidth = 14;
constexpr int kColumnCount = 7;
constexpr int kHeaderLines = 3;

// The header over the iteration lines, with the units of their numbers (the
// model's displacement and stress units): three lines whose cells are
// tab-separated like the rows.
QString ColumnHeader(const Pelix::Data::CUnit& units);
// An iteration row of the engine (millimetres and kilopascals) with its
// numbers in the model's units; any other line as it is.
QString RowInUnits(const QString& line, const Pelix::Data::CUnit& units);
// The log lines that open the analysis of a stage (0-based index).
QString StageBanner(int stage);
// The log lines that open a generated integral-bridge stage; the engine's
// names end with their own line break.
QString IntegralBridgeBanner(const QString& stageName);

} // namespace AnalysisProgressText
