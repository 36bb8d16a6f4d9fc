/*
 * Fills the shell's view registry with the input windows: record tables, forms and curve windows,
 * each under a title and with a factory that is run later to open it. Register wraps each factory
 * in a check of the document type. Most tables go through CreateInputTableView by title, while the
 * external data tables are built here because they need a kind set on the document first.
 */
#include "input/InputViews.h"

#include "app/KervDoc.h"
#include "input/AnalysisDataView.h"
#include "input/ConvergenceView.h"
#include "input/CurveEditorFrame.h"
#include "input/IntegralBridgeView.h"
#include "input/SeismicView.h"
#include "input/InputTableView.h"
#include "input/NodeGenView.h"
#include "input/StageTreeDlg.h"
#include "input/core/CurveTables.h"
#include "input/core/PartialFactorTable.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"

#include <functional>

namespace {

using DocFactory = std::function<QWidget*(CKervDoc&)>;

// m_title must match a title in the input table list apart from case, or opening the view yields
// null. A null m_alias adds no alias.
struct InputViewRow
{
    const char* m_title;
    int m_nTitleId;
    const char* m_alias;
};

// The titles (and title ids) under which the shell lists the table views.
constexpr InputViewRow kTableViews[] = {
    {"Materials", 0, nullptr},
    {"MEFP Parameters", 0, nullptr},
    {"Struts", 0, nullptr},
    {"Surcharges", 0, nullptr},
    {"Wall loads", 0, nullptr},
    {"Seismic material properties", 0, nullptr},
    {"Node Levels", 196, nullptr},
    {"Node Data", IDS_NODE_DATA, nullptr},
    {"Partial factor sets", 0, nullptr},
    {"Water data", 0, nullptr},
    {"Material Layers", IDS_MATERIAL_LAYERS, "Material layers"},
    {"Wall EI profile", IDS_WALL_EI_PROFILE, nullptr},
    {"Spring Lengths", 0, nullptr},
    {"View Templates", 0, nullptr},
};

void Register(Pelix::ViewRegistry& views, const QString& title, int titleId, const char* alias, DocFactory create)
{
    Pelix::ViewKind kind{title, titleId, [create](Pelix::CVuDoc& doc) -> QWidget* {
                             // The registry passes the base document type. A document that is not
                             // a CKervDoc gets a null widget, and the factory is not run.
                             auto* kervDoc = dynamic_cast<CKervDoc*>(&doc);
                             return kervDoc ? create(*kervDoc) : nullptr;
                         },
                         {}};
    if (alias)
        kind.m_aliases << QString::fromUtf8(alias);
    views.Register(kind);
}

} // namespace

void RegisterInputViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& /*commands*/)
{
    for (const InputViewRow& row : kTableViews) {
        const QString title = QString::fromUtf8(row.m_title);
        // The lambda is called after the loop has moved on, so it holds its own copy of the title.
        Register(views, title, row.m_nTitleId, row.m_alias,
                 [title](CKervDoc& doc) { return CreateInputTableView(doc, title); });
    }
    // One view per family of partial factor sets, opened under the family's title.
    for (int family = 1; family <= 4; ++family) {
        const QString title = PartialFactorTable::TitleOf(family);
        Register(views, title, 0, nullptr, [title](CKervDoc& doc) { return CreateInputTableView(doc, title); });
    }
    Register(views, "Analysis data", 0, nullptr, [](CKervDoc& doc) { return new AnalysisDataView(doc); });
    Register(views, "Convergence control", 0, nullptr, [](CKervDoc& doc) { return new ConvergenceView(doc); });
    Register(views, "Seismic analysis options", 0, nullptr, [](CKervDoc& doc) { return new SeismicView(doc); });
    Register(views, "Integral bridge analysis data", 0, nullptr,
             [](CKervDoc& doc) { return new CIntegralBridgeData(doc); });
    Register(views, "Stage Operations", 0, nullptr, [](CKervDoc& doc) { return new StageTreeDlg(doc); });
    Register(views, "Specification", 31295, "Node generation data",
             [](CKervDoc& doc) { return new CNodeGenView(doc); });
    // One class serves both curve windows; true opens it for Kp and false for stiffness.
    Register(views, "Kp Curves", 0, nullptr, [](CKervDoc& doc) { return new CGraphFrame(doc, true); });
    Register(views, "Stiffness Curves", 0, nullptr, [](CKervDoc& doc) { return new CGraphFrame(doc, false); });
    // The external data table shows the family its title names.
    for (int kind = 0; kind < 3; ++kind)
        Register(views, XYTable::TitleOf(kind), 0, nullptr, [kind](CKervDoc& doc) {
            // The kind goes into the document before the table is made, since the constructor is
            // given only the document. Opening one of these views therefore changes the document's
            // kind to 0, 1 or 2.
            doc.m_nExternalDataKind = kind;
            auto table = std::make_unique<XYTable>(doc);
            // CreateInputTable is not used here, so the table has to be loaded before the view
            // takes it.
            table->Rebuild();
            return new InputTableView(std::move(table));
        });
}
