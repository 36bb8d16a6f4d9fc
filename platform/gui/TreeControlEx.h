#pragma once

#include <QTreeWidget>

namespace Pelix {

// A tree whose items with negative item data are grey and cannot be
// selected (trying clears the selection) and whose marked items are bold.
class CTreeControlEx : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CTreeControlEx(QWidget* parent = nullptr);

    // The item's data (below 0: grey, not selectable) and bold mark.
    static void SetItemData(QTreeWidgetItem& item, int data);
    static int ItemData(const QTreeWidgetItem& item);
    static void SetBold(QTreeWidgetItem& item, bool bold);
    static bool IsBold(const QTreeWidgetItem& item);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace Pelix
