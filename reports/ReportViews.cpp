/*
 * Registers the report views as factories that take a generic document. ForKervDoc wraps a maker
 * of widgets in a checked downcast, so a document that is not a CKervDoc yields null instead of a
 * view, and FactoryOf supplies the maker for a view class built from the document alone.
 */
#include "reports/ReportViews.h"

#include "app/KervDoc.h"
#include "platform/gui/ViewRegistry.h"
#include "reports/ReportFrameServices.h"
#include "reports/ResultsViewFrame.h"
#include "reports/SummaryResView.h"
#include "reports/VutViewGridVek.h"

namespace {

Pelix::ViewFactory ForKervDoc(std::function<QWidget*(CKervDoc&)> make)
{
    return [make = std::move(make)](Pelix::CVuDoc& doc) -> QWidget* {
        auto* kerv = dynamic_cast<CKervDoc*>(&doc);
        return kerv ? make(*kerv) : nullptr;
    };
}

template <class View> Pelix::ViewFactory FactoryOf()
{
    return ForKervDoc([](CKervDoc& doc) -> QWidget* { return new View(doc); });
}

} // namespace

void RegisterReportViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry&)
{
    views.Register({QStringLiteral("Output"), 0, FactoryOf<ResultsViewFrame>(), {}});
    // The grid view needs a lambda of its own because it is wrapped in a CVutGridFrame.
    views.Register({QString::fromLatin1(kGridOutputTitle), 0, ForKervDoc([](CKervDoc& doc) -> QWidget* {
                        return new Pelix::CVutGridFrame(new CVutViewGridVek(doc));
                    }), {}});
    views.Register({QStringLiteral("Results Summary Table"), 0, FactoryOf<SummaryResView>(),
                    {QStringLiteral("Summary Output")}});
}
