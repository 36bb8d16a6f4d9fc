/*
 * Stores a number and a bold mark for an item in two data roles of column 0, and lets them decide
 * how it is painted and whether it can be selected. The delegate and both selection overrides
 * share the test Refused, so the grey items are the ones that cannot be selected.
 */
#include "platform/gui/TreeControlEx.h"

#include <QStyledItemDelegate>

namespace Pelix {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kBoldRole = Qt::UserRole + 2;

// An item whose data was never set reads as 0 and is not refused.
bool Refused(const QModelIndex& index) { return index.isValid() && index.data(kDataRole).toInt() < 0; }

// Paints unselected items grey (negative data) or bold (marked); selected
// items keep the default painting.
class TreeItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the font and palette, so it must come before the changes below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        if (index.data(kBoldRole).toBool())
            option->font.setBold(true);
        const QPalette::ColorGroup group = Refused(index) ? QPalette::Disabled : QPalette::Active;
        // Without a group argument setColor writes to all groups, so the grey stays when the
        // window is inactive.
        option->palette.setColor(QPalette::Text, option->palette.color(group, QPalette::Text));
    }
};

} // namespace

CTreeControlEx::CTreeControlEx(QWidget* parent) : QTreeWidget(parent)
{
    setItemDelegate(new TreeItemDelegate(this));
    setHeaderHidden(true);
}

void CTreeControlEx::SetItemData(QTreeWidgetItem& item, int data) { item.setData(0, kDataRole, data); }

int CTreeControlEx::ItemData(const QTreeWidgetItem& item) { return item.data(0, kDataRole).toInt(); }

void CTreeControlEx::SetBold(QTreeWidgetItem& item, bool bold) { item.setData(0, kBoldRole, bold); }

bool CTreeControlEx::IsBold(const QTreeWidgetItem& item) { return item.data(0, kBoldRole).toBool(); }

QItemSelectionModel::SelectionFlags CTreeControlEx::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const
{
    // Clear without Select empties the selection and adds nothing.
    if (Refused(index))
        return QItemSelectionModel::Clear;
    return QTreeWidget::selectionCommand(index, event);
}

// A refused item may still become current, for instance through setCurrentItem; it just does not
// stay selected.
void CTreeControlEx::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeWidget::currentChanged(current, previous);
    if (Refused(current))
        clearSelection();
}

} // namespace Pelix
