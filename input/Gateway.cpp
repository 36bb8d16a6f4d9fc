/*
 * Shows the active document's item tree in a dock pane and turns double clicks and context menus
 * into commands, page changes or opened views. FollowActiveDocument and Refresh bring the model up
 * to date, and Sync then rebuilds the whole tree control from it. m_items maps each control item
 * to its model item, and m_expanded remembers the open ones by model item, because the control
 * items do not outlive a rebuild. m_bSyncing keeps the rebuild's own expand signals out of
 * m_expanded.
 */
#include "input/Gateway.h"

#include "app/KervDoc.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"
#include "platform/gui/core/RecordTable.h"

#include <QMenu>

namespace {

constexpr int kHelpTopic = 1140;
const QString kCaption = QStringLiteral("Gateway");

} // namespace

CGateway::CGateway(Pelix::CommandRegistry& commands, std::function<CKervDoc*()> activeDocument, QWidget* parent)
    : QDockWidget(kCaption, parent), m_commands(commands), m_activeDocument(std::move(activeDocument)),
      m_pTree(new Pelix::CTreeControlEx(this))
{
    // QMainWindow saves and restores a dock's place under its object name.
    setObjectName(kCaption);
    Pelix::Help::SetTopic(*this, kHelpTopic);
    m_pTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pTree->setRootIsDecorated(true);
    setWidget(m_pTree);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &CGateway::OnTreeDblClk);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A click on empty space gives a null item, which has no entry in m_items and so no menu.
        if (QMenu* menu = ContextMenuFor(m_pTree->itemAt(at))) {
            menu->exec(m_pTree->viewport()->mapToGlobal(at));
            delete menu;
        }
    });
    // Together with the collapse handler below, records what is opened and closed between
    // rebuilds, so that Sync can restore it.
    connect(m_pTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_bSyncing)
            m_expanded.insert(m_items.value(item));
    });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_bSyncing)
            m_expanded.remove(m_items.value(item));
    });
}

CGateway::~CGateway() = default;

// The model still holds its document pointer after the document is gone; the notifier's QPointer
// tells whether that pointer may be used.
CKervDoc* CGateway::LiveDocument() const { return m_pNotifier ? m_model.Document() : nullptr; }

void CGateway::SetDocument(CKervDoc* doc)
{
    m_pNotifier = doc ? &doc->Notifier() : nullptr;
    setWindowTitle(kCaption);
    // These pointers belong to the previous document's items, so they go before the model changes.
    m_expanded.clear();
    m_model.SetDocument(doc);
    Sync();
}

void CGateway::FollowActiveDocument()
{
    CKervDoc* active = m_activeDocument ? m_activeDocument() : nullptr;
    // The second test covers a document that was destroyed with no other active: both sides of the
    // first are null then, but the model still holds the old pointer and the tree its items.
    if (active != LiveDocument() || (!m_pNotifier && m_model.Document()))
        SetDocument(active);
}

void CGateway::Refresh(long hint)
{
    CKervDoc* active = m_activeDocument ? m_activeDocument() : nullptr;
    if (!active)
        return;
    // A new document is loaded as a whole, so the hint is not needed.
    if (active != LiveDocument()) {
        SetDocument(active);
        return;
    }
    m_model.Refresh(hint);
    Sync();
}

// ------------------------------------------------------------------ sync

void CGateway::AddItems(const GatewayItem& item, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>& toShow,
                        QSet<const GatewayItem*>& present)
{
    // The item passed in gets no row itself: the root's children become top-level rows, and the
    // recursion adds each child's subtree under it.
    for (const auto& child : item.m_children) {
        auto* widgetItem = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
        widgetItem->setText(0, child->m_sText);
        Pelix::CTreeControlEx::SetItemData(*widgetItem, child->m_nData);
        Pelix::CTreeControlEx::SetBold(*widgetItem, child->m_bBold);
        m_items.insert(widgetItem, child.get());
        present.insert(child.get());
        if (child->m_bMakeVisible) {
            // Its parents open so that it can be seen.
            for (const GatewayItem* up = child->m_pParent; up; up = up->m_pParent)
                m_expanded.insert(up);
            toShow << widgetItem;
            // The request is used up here; otherwise every later rebuild would open the parents
            // and scroll to the item again.
            child->m_bMakeVisible = false;
        }
        AddItems(*child, widgetItem, toShow, present);
    }
}

void CGateway::Sync()
{
    m_bSyncing = true;
    // Read before the clearing below, which loses both the current item and the map. The pointer
    // is later compared, not followed.
    const GatewayItem* selected = m_items.value(m_pTree->currentItem());
    m_pTree->clear();
    m_items.clear();
    QList<QTreeWidgetItem*> toShow;
    QSet<const GatewayItem*> present;
    AddItems(m_model.Root(), nullptr, toShow, present);
    // Forgets items that have left the model. This comes after AddItems, which fills present and
    // may add parents to m_expanded.
    m_expanded.intersect(present);
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (m_expanded.contains(it.value()))
            it.key()->setExpanded(true);
        if (it.value() == selected)
            m_pTree->setCurrentItem(it.key());
    }
    // With several items to show, the last one added decides the scroll position.
    if (!toShow.isEmpty())
        m_pTree->scrollToItem(toShow.back());
    m_bSyncing = false;
}

// ------------------------------------------------------------------ actions

void CGateway::OnTreeDblClk(QTreeWidgetItem* item)
{
    CKervDoc* doc = LiveDocument();
    const GatewayItem* gatewayItem = m_items.value(item);
    if (!doc || !gatewayItem)
        return;
    Run(*doc, m_model.ActionFor(*gatewayItem));
}

GatewayAction CGateway::ActionOf(QTreeWidgetItem* item) const
{
    const GatewayItem* gatewayItem = m_items.value(item);
    return gatewayItem ? m_model.ActionFor(*gatewayItem) : GatewayAction();
}

QMenu* CGateway::ContextMenuFor(QTreeWidgetItem* item)
{
    const GatewayItem* gatewayItem = m_items.value(item);
    if (!LiveDocument() || !gatewayItem)
        return nullptr;
    const std::vector<int> ids = GatewayTree::ContextCommandsFor(*gatewayItem);
    if (ids.empty())
        return nullptr;
    // The menu shares the registry's actions, so their states are updated before it is built.
    // Deleting the menu leaves the actions alive, as addAction does not take ownership.
    m_commands.UpdateAll();
    auto* menu = new QMenu(this);
    for (int id : ids)
        menu->addAction(m_commands.Action(id));
    return menu;
}

void CGateway::Run(CKervDoc& doc, const GatewayAction& action)
{
    using Kind = GatewayAction::Kind;
    switch (action.m_kind) {
    case Kind::None: break;
    case Kind::Command: m_commands.Execute(action.m_nCommand); break;
    case Kind::FactorFamily:
        // Set before the command runs, so that the command finds the new code in the document.
        doc.m_factorViewCode = action.m_nValue;
        m_commands.Execute(action.m_nCommand);
        break;
    case Kind::WaterPage:
        // The cast gives null if no record table view was opened, and the page is then left alone.
        if (auto* view = dynamic_cast<Pelix::RecordTableView*>(Pelix::OpenPelixView(doc, QStringLiteral("Water data")))) {
            view->Table().SetPage(action.m_nValue);
            view->RebuildTableView();
        }
        break;
    case Kind::StatusStage: doc.UI().SetStatusStage(action.m_nValue); break;
    case Kind::StageView:
        // The status stage is set to the document's current stage before the view opens.
        doc.UI().SetStatusStage(doc.m_nCurrentStage);
        Pelix::OpenPelixView(doc, action.m_sTitle);
        break;
    }
}
