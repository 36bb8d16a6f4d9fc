#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/gui/core/ReportFlags.h"

#include <QString>

#include <vector>

namespace Pelix {

// What the renderers share: the report's inline tokens and the layout of a
// table as it is drawn.

// Escaped HTML of a report text; only the sub/superscript tags and the
// Greek-letter entities become markup. tabsToSpaces writes a tab as four
// spaces, else as a wide gap.
QString ReportTextToHtml(const QString& text, bool tabsToSpaces = false);
// Plain text of a report text: sub/superscript tags dropped, the Greek
// entities as their letters.
QString ReportTextToPlain(const QString& text);

// A run of report text in one script: the tokens become the run's script
// or its letters.
struct ReportRun
{
    enum Script { Normal, Sub, Super };
    QString text;
    Script script = Normal;
};
std::vector<ReportRun> ReportTextRuns(const QString& text);

// A cell placed on the table's grid.
struct ReportLaidCell
{
    QString text;
    unsigned flags = 0;
    bool header = false;
    int column = 0;
    int colspan = 1;
    int rowspan = 1;
};

// The placement of a laid cell: its flags, except that a data cell without
// a placement that holds a number (or "-") is aligned right, under its
// heading and with its neighbours' decimals.
Report::Align LaidCellAlign(const ReportLaidCell& cell);

// A table laid out on a grid as wide as its widest row: a cell whose text
// holds tabs becomes one cell per tab-separated part, the last taking the
// rest of its span; cells skip grid places a row span above covers; the
// widths are normalised to one percentage per grid column (missing or
// non-positive widths take the mean of the given ones).
struct ReportTableLayout
{
    int columns = 0;
    std::vector<double> percent;
    std::vector<std::vector<ReportLaidCell>> rows;

    static ReportTableLayout Of(const ReportTable& table);
    // Percentage of the columns a cell covers.
    double SpanPercent(const ReportLaidCell& cell) const;
};

} // namespace Pelix
