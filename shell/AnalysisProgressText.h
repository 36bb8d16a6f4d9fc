#pragma once

#include <QString>

// The fixed texts of the "Solution Progress" view: its column header and the
// banners that open each stage in the log.
namespace AnalysisProgressText {

// The iteration rows are tab-separated; the view sets its tab stops this
// many characters apart, room for the widest heading and two blanks.
constexpr int kColumnWidth = 14;
constexpr int kColumnCount = 7;

// The header over the engine's iteration lines, with the units of their
// numbers: three lines whose cells are tab-separated like the rows.
QString ColumnHeader();
// The log lines that open the analysis of a stage (0-based index).
QString StageBanner(int stage);
// The log lines that open a generated integral-bridge stage; the engine's
// names end with their own line break.
QString IntegralBridgeBanner(const QString& stageName);

} // namespace AnalysisProgressText
