#include "input/InputViews.h"

#include "app/KervDoc.h"
#include "input/InputTableView.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"

namespace {

struct InputViewRow
{
    const char* m_title;
    int m_nTitleId;
    const char* m_alias;
};

// The titles (and title ids) under which the shell lists the views.
constexpr InputViewRow kInputViews[] = {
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
};

} // namespace

void RegisterInputViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& /*commands*/)
{
    for (const InputViewRow& row : kInputViews) {
        const QString title = QString::fromUtf8(row.m_title);
        Pelix::ViewKind kind{title, row.m_nTitleId, [title](Pelix::CVuDoc& doc) -> QWidget* {
                                 auto* kervDoc = dynamic_cast<CKervDoc*>(&doc);
                                 return kervDoc ? CreateInputTableView(*kervDoc, title) : nullptr;
                             },
                             {}};
        if (row.m_alias)
            kind.m_aliases << QString::fromUtf8(row.m_alias);
        views.Register(kind);
    }
}
