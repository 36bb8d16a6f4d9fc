#pragma once

#include "input/core/GatewayTree.h"

#include <QDockWidget>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class CKervDoc;
class KervDocNotifier;
class QMenu;
class QTreeWidgetItem;
namespace Pelix {
class CommandRegistry;
class CTreeControlEx;
} // namespace Pelix

// The explorer pane: the active document's model as a tree (GatewayTree)
// in a tree control. A double click opens the item's editor through the
// command registry or the view registry.
class CGateway : public QDockWidget
{
    Q_OBJECT

public:
    // activeDocument: the document of the main frame's active view (or null).
    CGateway(Pelix::CommandRegistry& commands, std::function<CKervDoc*()> activeDocument, QWidget* parent = nullptr);
    ~CGateway() override;

    // Follows one update hint of the active document.
    void Refresh(long hint);
    // Rebuilds the tree when the active document changed (none: empty).
    void FollowActiveDocument();

    Pelix::CTreeControlEx& Tree() { return *m_pTree; }
    const GatewayTree& Model() const { return m_model; }
    // Runs the double-click action of an item of the tree control.
    void OnTreeDblClk(QTreeWidgetItem* item);
    // What a double click on the item of the tree control does.
    GatewayAction ActionOf(QTreeWidgetItem* item) const;
    // The context menu of an item: its commands with their current states;
    // null for an item without one. The caller owns it.
    QMenu* ContextMenuFor(QTreeWidgetItem* item);

private:
    CKervDoc* LiveDocument() const;
    void SetDocument(CKervDoc* doc);
    // Mirrors the model's items into the tree control.
    void Sync();
    void AddItems(const GatewayItem& item, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>& toShow,
                  QSet<const GatewayItem*>& present);
    void Run(CKervDoc& doc, const GatewayAction& action);

    Pelix::CommandRegistry& m_commands;
    std::function<CKervDoc*()> m_activeDocument;
    Pelix::CTreeControlEx* m_pTree;
    GatewayTree m_model;
    QPointer<KervDocNotifier> m_pNotifier;   // gone once the document is
    QHash<QTreeWidgetItem*, const GatewayItem*> m_items;
    QSet<const GatewayItem*> m_expanded;
    bool m_bSyncing = false;
};
