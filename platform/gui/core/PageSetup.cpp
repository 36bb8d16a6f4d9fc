/*
 * Holds the chosen paper and an optional full page for the whole process. Layout returns the page
 * when there is one and otherwise builds a layout from the paper and its caller's arguments.
 */
#include "platform/gui/core/PageSetup.h"

#include <optional>

namespace Pelix::PageSetup {

namespace {
QPageSize& ChosenPaper()
{
    static QPageSize paper(QPageSize::A4);
    return paper;
}

std::optional<QPageLayout>& ChosenPage()
{
    static std::optional<QPageLayout> page;
    return page;
}
} // namespace

QPageSize Paper() { return ChosenPage() ? ChosenPage()->pageSize() : ChosenPaper(); }

void SetPaper(const QPageSize& paper)
{
    // An invalid paper leaves the earlier choice in place.
    if (!paper.isValid())
        return;
    ChosenPaper() = paper;
    if (ChosenPage())
        ChosenPage()->setPageSize(paper);
}

void SetPage(const QPageLayout& page)
{
    if (page.isValid())
        ChosenPage() = page;
}

void Reset()
{
    ChosenPaper() = QPageSize(QPageSize::A4);
    ChosenPage().reset();
}

QPageLayout Layout(QPageLayout::Orientation orientation, const QMarginsF& marginsMm)
{
    // The set page wins whole: the orientation and margins passed in are ignored, for plots too.
    if (ChosenPage())
        return *ChosenPage();
    return QPageLayout(Paper(), orientation, marginsMm, QPageLayout::Millimeter);
}

QPageLayout ReportLayout() { return Layout(QPageLayout::Portrait, kReportMarginsMm); }

QPageLayout PlotLayout() { return Layout(QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)); }

} // namespace Pelix::PageSetup
