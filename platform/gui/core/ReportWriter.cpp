#include "platform/gui/core/ReportWriter.h"

#include <algorithm>

namespace Pelix {

namespace {

ReportBlock TextBlock(ReportBlock::Kind kind, const QString& text)
{
    ReportBlock block;
    block.kind = kind;
    block.text = text;
    return block;
}

void AddCell(ReportDocument& buf, const QString& text, unsigned flags, int colspan, int rowspan, bool header)
{
    buf.OpenRow().cells.push_back(ReportCell{text, flags, std::max(colspan, 1), std::max(rowspan, 1), header});
}

} // namespace

void CVutFormat::AddHeader(ReportDocument& buf, const QString& text, int level, int flags)
{
    ReportBlock block = TextBlock(ReportBlock::Kind::Heading, text);
    block.level = level;
    block.flags = flags;
    buf.Append(std::move(block));
}

void CVutFormat::AddString(ReportDocument& buf, const QString& text, int style)
{
    ReportBlock block = TextBlock(ReportBlock::Kind::Paragraph, text);
    block.style = style;
    buf.Append(std::move(block));
}

void CVutFormat::AddBlankLine(ReportDocument& buf)
{
    buf.Append(TextBlock(ReportBlock::Kind::BlankLine, QString()));
}

void CVutFormat::AddNote(ReportDocument& buf, const QString& text, int style)
{
    ReportBlock block = TextBlock(ReportBlock::Kind::Note, text);
    block.style = style;
    buf.Append(std::move(block));
}

void CVutFormat::StartTable(ReportDocument& buf, int columns, const std::vector<int>& widths, int, const void*,
                            const QString& title)
{
    buf.StartTable(ReportTable{std::max(columns, 0), widths, title, {}});
}

void CVutFormat::StartTableRow(ReportDocument& buf) { buf.StartRow(); }

void CVutFormat::EndTableRow(ReportDocument& buf) { buf.EndRow(); }

void CVutFormat::EndTable(ReportDocument& buf) { buf.EndTable(); }

void CVutFormat::AddTableHeader(ReportDocument& buf, const QString& text, unsigned flags, int colspan, int rowspan)
{
    AddCell(buf, text, flags, colspan, rowspan, true);
}

void CVutFormat::AddTableData(ReportDocument& buf, const QString& text, unsigned flags, int colspan, int rowspan,
                              bool)
{
    AddCell(buf, text, flags, colspan, rowspan, false);
}

} // namespace Pelix
