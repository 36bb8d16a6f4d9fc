#include "platform/gui/core/PageSetup.h"

namespace Pelix::PageSetup {

namespace {
QPageSize& ChosenPaper()
{
    static QPageSize paper(QPageSize::A4);
    return paper;
}
} // namespace

QPageSize Paper() { return ChosenPaper(); }

void SetPaper(const QPageSize& paper)
{
    if (paper.isValid())
        ChosenPaper() = paper;
}

QPageLayout Layout(QPageLayout::Orientation orientation, const QMarginsF& marginsMm)
{
    return QPageLayout(Paper(), orientation, marginsMm, QPageLayout::Millimeter);
}

} // namespace Pelix::PageSetup
