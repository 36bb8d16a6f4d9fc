#pragma once

namespace Pelix::Report {

// Cell flags of the report writer: a bit set of emphasis and placement.
// Emphasis bits combine (3 = bold italic). A cell carries at most one
// placement; without one a heading cell is centred and a data cell is
// aligned left. Every renderer reads the flags through these helpers.
enum CellFlag : unsigned {
    Plain = 0,
    Bold = 0x1,
    Italic = 0x2,
    AlignLeft = 0x100000,
    AlignRight = 0x200000,
    AlignCentre = 0x400000,
};

enum class Align { Left, Centre, Right };

inline bool IsBold(unsigned flags) { return (flags & Bold) != 0; }
inline bool IsItalic(unsigned flags) { return (flags & Italic) != 0; }
// The placement of a cell; when several placement bits are set the
// centre wins, then the right.
inline Align CellAlign(unsigned flags, bool header)
{
    if (flags & AlignCentre)
        return Align::Centre;
    if (flags & AlignRight)
        return Align::Right;
    if (flags & AlignLeft)
        return Align::Left;
    return header ? Align::Centre : Align::Left;
}

// Paragraph styles of AddString.
enum ParagraphStyle : int { Normal = 0, Warning = 1, Footnote = 3 };

} // namespace Pelix::Report
