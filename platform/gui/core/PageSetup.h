#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

// The page that every print and PDF of the program uses. Until Print Setup
// sets one, reports print on the page Print Setup shows (portrait A4) and
// plots go across the paper; once the user has set a page (paper,
// orientation and margins), every print and PDF uses that page.
namespace Pelix::PageSetup {

// The margins of a printed report, in millimetres.
inline const QMarginsF kReportMarginsMm{12, 12, 12, 12};

QPageSize Paper();
void SetPaper(const QPageSize& paper);
// The page Print Setup chose: it holds for every output from then on.
void SetPage(const QPageLayout& page);
// As at the program's start: A4, no page set.
void Reset();

// The page of an output whose own orientation and margins (in millimetres)
// are given: the page the user set, else those on the chosen paper.
QPageLayout Layout(QPageLayout::Orientation orientation, const QMarginsF& marginsMm);
// The page of a report and the page Print Setup shows: the page the user
// set, else portrait on the chosen paper with the report's margins.
QPageLayout ReportLayout();
// The page of a plot: across the paper, without margins (the plot draws its own frame).
QPageLayout PlotLayout();

} // namespace Pelix::PageSetup
