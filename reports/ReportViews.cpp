#include "reports/ReportViews.h"

#include "app/KervDoc.h"
#include "platform/gui/ViewRegistry.h"
#include "reports/ResultsViewFrame.h"
#include "reports/SummaryResView.h"

namespace {

template <class View> Pelix::ViewFactory FactoryOf()
{
    return [](Pelix::CVuDoc& doc) -> QWidget* {
        auto* kerv = dynamic_cast<CKervDoc*>(&doc);
        return kerv ? new View(*kerv) : nullptr;
    };
}

} // namespace

void RegisterReportViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry&)
{
    views.Register({QStringLiteral("Output"), 0, FactoryOf<ResultsViewFrame>(), {}});
    views.Register({QStringLiteral("Results Summary Table"), 0, FactoryOf<SummaryResView>(),
                    {QStringLiteral("Summary Output")}});
}
