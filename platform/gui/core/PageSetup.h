#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

// The paper that every print and PDF of the program uses, chosen with Print
// Setup (A4 until then). The orientation stays with what is printed: wide
// tables and plots go across the page.
namespace Pelix::PageSetup {

// The margins of a printed report, in millimetres.
inline const QMarginsF kReportMarginsMm{12, 12, 12, 12};

QPageSize Paper();
void SetPaper(const QPageSize& paper);

// A page of the chosen paper in the given orientation, margins in millimetres.
QPageLayout Layout(QPageLayout::Orientation orientation, const QMarginsF& marginsMm);

} // namespace Pelix::PageSetup
