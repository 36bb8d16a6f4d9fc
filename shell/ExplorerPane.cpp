/*
 * Shows the active document's modules as a tree and turns a double click into a frame command. Two
 * static tables pair each name with a command number and an optional test on the model data.
 * Refresh rebuilds the tree from them, and OnDoubleClick reads back the numbers stored on the
 * items. The enabled and bold states are a snapshot, so a change to the model shows only after
 * another Refresh.
 */
#include "shell/ExplorerPane.h"

#include "app/KervDoc.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/MainFrame.h"

#include <QVBoxLayout>

namespace {

// Holds an item's command number even while the command is disabled; whether it may run is told by
// the item data instead.
constexpr int kCommandRole = Qt::UserRole + 10;

struct ModuleItem
{
    const char* m_name;
    int m_nCommand;
    // Null for a module that is never shown bold.
    bool (*m_hasData)(const KervData&);
};

// Node levels look at the first stage only. Stages need more than one entry: a model with one
// stage stays plain, one with two turns bold.
const ModuleItem kInput[] = {
    {"Titles", ID_DATA_TITLES, nullptr},
    {"Units", ID_GLOBAL_UNITS, nullptr},
    {"Specification", ID_SPECIFICATION, nullptr},
    {"Material properties", ID_MATERIALS, [](const KervData& m) { return !m.m_materials.empty(); }},
    {"Node levels", ID_LEVELS_AT_NODES,
     [](const KervData& m) { return !m.m_stages.empty() && !m.m_stages.front().m_vNodes.empty(); }},
    {"Strut properties", ID_GLOBAL_STRUTS, [](const KervData& m) { return !m.m_struts.empty(); }},
    {"Surcharges", ID_GLOBAL_SURCHARGES, [](const KervData& m) { return !m.m_surcharges.empty(); }},
    {"Wall loads", ID_WALL_LOADS, nullptr},
    {"Stages", ID_VIEW_STAGES, [](const KervData& m) { return m.m_stages.size() > 1; }},
};

const ModuleItem kResults[] = {
    {"Report", ID_EXAMINE_RESULTS, nullptr},
    {"Graphical output", ID_VIEW_DATAANDRESULTS, nullptr},
};

} // namespace

CExplorerPane::CExplorerPane(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_pTree(new Pelix::CTreeControlEx(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTree);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &CExplorerPane::OnDoubleClick);
    // Asks the frame for its active document during construction, so the frame must be able to
    // answer by then.
    Refresh(0);
}

void CExplorerPane::Refresh(long)
{
    m_pTree->clear();
    const CKervDoc* doc = m_frame.ActiveDoc();
    if (!doc)
        return;
    auto addFolder = [this, doc](const char* name, const auto& items) {
        auto* folder = new QTreeWidgetItem(m_pTree, {QString::fromLatin1(name)});
        Pelix::CTreeControlEx::SetItemData(*folder, -1);
        for (const ModuleItem& module : items) {
            auto* item = new QTreeWidgetItem(folder, {QString::fromLatin1(module.m_name)});
            item->setData(0, kCommandRole, module.m_nCommand);
            const bool enabled = m_frame.Commands().Query(module.m_nCommand).m_bEnabled;
            Pelix::CTreeControlEx::SetItemData(*item, enabled ? module.m_nCommand : -1);
            // The null test comes first because several table entries have no function to call.
            Pelix::CTreeControlEx::SetBold(*item, module.m_hasData && module.m_hasData(doc->ModelData()));
        }
        // The clear above discarded the old items with their expanded state, so each refresh opens
        // the folders again.
        folder->setExpanded(true);
    };
    auto* model = new QTreeWidgetItem(m_pTree, {doc->GetTitle()});
    Pelix::CTreeControlEx::SetItemData(*model, -1);
    Pelix::CTreeControlEx::SetBold(*model, true);
    addFolder("Input", kInput);
    addFolder("Results", kResults);
}

void CExplorerPane::OnDoubleClick(QTreeWidgetItem* item)
{
    // Negative item data marks the model's title, the folders and disabled modules.
    if (!item || Pelix::CTreeControlEx::ItemData(*item) < 0)
        return;
    m_frame.Commands().Execute(item->data(0, kCommandRole).toInt());
}
