#pragma once

#include "platform/gui/core/ReportDocument.h"

#include <QString>

#include <vector>

namespace Pelix {

// The report writer: every report writes its text only through these
// operations, appending to a ReportDocument. Texts are literal; the
// renderers escape them and turn only "<sub>", "</sub>", "<sup>", "</sup>",
// "&gamma;" and "&phi;" into markup.
class CVutFormat
{
public:
    static void AddHeader(ReportDocument& buf, const QString& text, int level, int flags);
    // style: Report::ParagraphStyle.
    static void AddString(ReportDocument& buf, const QString& text, int style);
    static void AddBlankLine(ReportDocument& buf);
    static void AddNote(ReportDocument& buf, const QString& text, int style);
    // widths: empty for even columns, else one relative width per column
    // (a list of another length is normalised by the renderers).
    static void StartTable(ReportDocument& buf, int columns, const std::vector<int>& widths = {}, int = 0,
                           const void* = nullptr, const QString& title = QString());
    static void StartTableRow(ReportDocument& buf);
    static void EndTableRow(ReportDocument& buf);
    static void EndTable(ReportDocument& buf);
    static void AddTableHeader(ReportDocument& buf, const QString& text, unsigned flags, int colspan = 1,
                               int rowspan = 1);
    static void AddTableData(ReportDocument& buf, const QString& text, unsigned flags, int colspan = 1,
                             int rowspan = 1, bool = true);
};

} // namespace Pelix
