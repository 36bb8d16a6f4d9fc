/*
 * Fills the view registry at start-up with the titles and aliases of the program's views. The
 * table supplies kinds without a function to create them; the titles view is the one kind
 * registered here with such a function. The view libraries then get the same registries, so their
 * functions run when every title of the table is already known.
 */
#include "shell/ViewKinds.h"

#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/TitlesView.h"

// Each view library offers one registration function in a header of its own.
#include "graphics/GraphicsViews.h"
#include "input/InputViews.h"
#include "reports/ReportViews.h"
#include "stability/gui/StabilityViews.h"

namespace {

// A title id of 0 is used for rows that name no id, and a null alias for rows with a single title.
struct KindRow
{
    const char* m_title;
    int m_nTitleId;
    const char* m_alias;
};

// The document templates in their order; those of the same view class
// opened under several titles carry the other title as an alias.
constexpr KindRow kKinds[] = {
    {"Materials", 0, nullptr},
    {"MEFP Parameters", 0, nullptr},
    {"Struts", 0, nullptr},
    {"Surcharges", 0, nullptr},
    {"Wall loads", 0, nullptr},
    {"Stage Operations", 0, nullptr},
    {"View Templates", 0, nullptr},
    {"Grid Output", 0, nullptr},
    {"Analysis data", 0, nullptr},
    {"Seismic material properties", 0, nullptr},
    {"Seismic analysis options", 0, nullptr},
    {"Convergence control", 0, nullptr},
    {"Data Entry View", IDS_DATA_ENTRY_VIEW, nullptr},
    {"Node Levels", 196, nullptr},
    {"Node Data", IDS_NODE_DATA, nullptr},
    {"Graphical Output", IDS_GRAPHICAL_OUTPUT, nullptr},
    {"External data (displacem't)", 0, nullptr},
    {"External data (BM)", 0, nullptr},
    {"External data (pressure)", 0, nullptr},
    {"Output", 0, nullptr},
    {"Stability Check Results", 0, nullptr},
    {"Results Summary Table", 0, "Summary Output"},
    {"Solution Progress", 0, nullptr},
    {"Partial factor sets", 0, nullptr},
    {"Water data", 0, nullptr},
    {"Test Results", 0, nullptr},
    {"Material Layers", IDS_MATERIAL_LAYERS, "Material layers"},
    {"Graphical input", IDS_GRAPHICAL_INPUT, nullptr},
    {"Stability Graphical Output", IDS_STABILITY_GRAPHICAL_OUTPUT, nullptr},
    {"Specification", 31295, "Node generation data"},
    {"Wall EI profile", IDS_WALL_EI_PROFILE, nullptr},
    {"Integral bridge analysis data", 0, nullptr},
    {"Kp Curves", 0, nullptr},
    {"Stiffness Curves", 0, nullptr},
    {"Spring Lengths", 0, nullptr},
};

} // namespace

void RegisterViewKinds(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands)
{
    for (const KindRow& row : kKinds) {
        // The third member, left empty here, is the function that creates the view, and the fourth
        // is the list of aliases. "Results Summary Table" thus gets id 0, no function and the
        // alias "Summary Output".
        Pelix::ViewKind kind{QString::fromUtf8(row.m_title), row.m_nTitleId, {}, {}};
        if (row.m_alias)
            kind.m_aliases << QString::fromUtf8(row.m_alias);
        views.Register(kind);
    }
    views.Register({QString::fromLatin1(kTitlesViewTitle), 0, [](Pelix::CVuDoc& doc) -> QWidget* {
                        // The view is created without a parent, so the code that calls this
                        // function has to place or own it.
                        return new CTitlesView(doc);
                    }, {}});
    // Uses the same constant as the registration above; the two must stay equal for the name to
    // refer to a registered kind.
    views.SetTitlesView(QString::fromLatin1(kTitlesViewTitle));
    // Keep these calls after the loop, as a library that looks up a kind by title would not find
    // it earlier.
    RegisterInputViews(views, commands);
    RegisterReportViews(views, commands);
    RegisterGraphicsViews(views, commands);
    RegisterStabilityViews(views, commands);
}
