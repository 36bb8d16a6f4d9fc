#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

// The page that every print and PDF of the program uses. Until Print Setup
// sets one, each output takes its own orientation and margins (wide tables
// and plots go across the page) on A4; once the user has set a page (paper,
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
// Whether Print Setup has set the page (its orientation then holds for every output).
bool IsSet();

// The page of an output whose own orientation and margins (in millimetres)
// are given: the page the user set, else those on the chosen paper.
QPageLayout Layout(QPageLayout::Orientation orientation, const QMarginsF& marginsMm);
// The page of a plot: across the paper, without margins (the plot draws its own frame).
QPageLayout PlotLayout();

} // namespace Pelix::PageSetup
