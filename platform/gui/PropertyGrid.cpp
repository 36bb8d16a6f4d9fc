/*
 * Builds a tree of name and editor rows and reports user edits by property id. Each Add function
 * makes a row through AddItem, puts a matching editor in the second column and records both under
 * the id, so later reads and writes find the editor by id and act on its widget type. Editor
 * signals all pass through Changed, which drops them while SetValue is filling or the grid is read
 * only. Rows go under the group added last, so a group must be added before its properties.
 */
#include "platform/gui/PropertyGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>

namespace Pelix {

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

// The tree destroys its rows and editors, so the stored pointers must go with them. Without a
// group, the next property becomes a top-level row. The read-only state is kept and applies to
// editors added later.
void PropertyGrid::Clear()
{
    clear();
    m_items.clear();
    m_editors.clear();
    m_pGroup = nullptr;
}

void PropertyGrid::AddGroup(const QString& name)
{
    m_pGroup = new QTreeWidgetItem(this, {name});
    // Spanning and expanding work only on an item already in a tree, which the constructor above
    // has seen to.
    m_pGroup->setFirstColumnSpanned(true);
    m_pGroup->setExpanded(true);
    QFont font = m_pGroup->font(0);
    font.setBold(true);
    m_pGroup->setFont(0, font);
}

// An id used twice leaves both rows in view, but lookups then find only the later one.
QTreeWidgetItem* PropertyGrid::AddItem(int id, const QString& name, const QString& description)
{
    auto* item = m_pGroup ? new QTreeWidgetItem(m_pGroup, {name}) : new QTreeWidgetItem(this, {name});
    item->setToolTip(0, description);
    item->setData(0, Qt::UserRole, description);
    m_items.insert(id, item);
    // The size hint depends on the rows, so the surrounding layout has to ask for it again.
    updateGeometry();
    return item;
}

void PropertyGrid::AddText(int id, const QString& name, const QString& value, const QString& description)
{
    QTreeWidgetItem* item = AddItem(id, name, description);
    auto* edit = new QLineEdit(value);
    edit->setCursorPosition(0); // a value shows from its start
    edit->setFrame(false);
    // Fires on Return or when the field is left, not at each key, so listeners get whole values;
    // Return reports even an unchanged text.
    connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] {
        // The whole text is wanted in view, from its start.
        edit->setCursorPosition(0);
        updateGeometry();
        Changed(id);
    });
    setItemWidget(item, 1, edit);
    m_editors.insert(id, edit);
    edit->setReadOnly(m_bReadOnly);
}

void PropertyGrid::AddBool(int id, const QString& name, bool value, const QString& description)
{
    QTreeWidgetItem* item = AddItem(id, name, description);
    auto* check = new QCheckBox;
    // Set before the signal is connected, so the starting value is not reported as an edit.
    check->setChecked(value);
    connect(check, &QCheckBox::toggled, this, [this, id] { Changed(id); });
    setItemWidget(item, 1, check);
    m_editors.insert(id, check);
    check->setEnabled(!m_bReadOnly);
}

void PropertyGrid::AddInt(int id, const QString& name, int value, int minimum, int maximum, const QString& description)
{
    QTreeWidgetItem* item = AddItem(id, name, description);
    auto* spin = new QSpinBox;
    // The range comes first because a new spin box allows only 0 to 99: a value of 250 set earlier
    // would be cut to 99. A value outside the given range is likewise moved to its nearer end.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setFrame(false);
    connect(spin, &QSpinBox::editingFinished, this, [this, id] { Changed(id); });
    setItemWidget(item, 1, spin);
    m_editors.insert(id, spin);
    spin->setReadOnly(m_bReadOnly);
}

void PropertyGrid::AddChoice(int id, const QString& name, const QStringList& choices, int current,
                             const QString& description)
{
    QTreeWidgetItem* item = AddItem(id, name, description);
    auto* combo = new QComboBox;
    combo->addItems(choices);
    combo->setCurrentIndex(current);
    // activated comes only from the user's choice, not from setCurrentIndex, and also when the
    // same entry is picked again.
    connect(combo, &QComboBox::activated, this, [this, id] { Changed(id); });
    setItemWidget(item, 1, combo);
    m_editors.insert(id, combo);
    combo->setEnabled(!m_bReadOnly);
}

// For a line edit with text 200 wide, no margins, a frame of 2 and an average character of 7, this
// gives 200 + 4 + 7 = 211, or the edit's own hint if that is larger. Other editors use their hint.
int PropertyGrid::WholeWidth(const QWidget& editor)
{
    const auto* edit = qobject_cast<const QLineEdit*>(&editor);
    if (!edit)
        return editor.sizeHint().width();
    // The text, the line's margins and the cursor's room at its end.
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + margins.left() + margins.right() +
                     2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + edit->fontMetrics().averageCharWidth();
    return std::max(edit->sizeHint().width(), text);
}

QSize PropertyGrid::sizeHint() const
{
    // The stretched value column keeps at least the header's default width,
    // and room for the whole of every text typed in it.
    int value = header()->defaultSectionSize();
    for (const QWidget* editor : m_editors)
        value = std::max(value, WholeWidth(*editor));
    // The scroll bar's width is counted even while it is hidden, so its appearance does not cover
    // the values.
    const int width = sizeHintForColumn(0) + value + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {width, QTreeWidget::sizeHint().height()};
}

// An unknown id gives a null editor, on which each cast fails, and so an invalid QVariant.
QVariant PropertyGrid::Value(int id) const
{
    QWidget* editor = m_editors.value(id);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    if (auto* check = qobject_cast<QCheckBox*>(editor))
        return check->isChecked();
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        return spin->value();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentIndex();
    return {};
}

// The flag matters for check boxes, whose toggled signal also fires when the program sets them. An
// unknown id changes nothing, and read-only grids can still be filled.
void PropertyGrid::SetValue(int id, const QVariant& value)
{
    m_bFilling = true;
    QWidget* editor = m_editors.value(id);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value.toString());
        edit->setCursorPosition(0);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor))
        check->setChecked(value.toBool());
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(value.toInt());
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(value.toInt());
    m_bFilling = false;
}

QString PropertyGrid::Description(int id) const
{
    const QTreeWidgetItem* item = m_items.value(id);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void PropertyGrid::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    // Line edits and spin boxes stay enabled, so their text can still be selected and copied.
    // Check boxes and combo boxes have no read-only mode and are disabled.
    for (QWidget* editor : std::as_const(m_editors)) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setReadOnly(readOnly);
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setReadOnly(readOnly);
        else
            editor->setEnabled(!readOnly);
    }
}

// The read-only test is needed as well as the editors' own state: a read-only line edit still
// signals the end of editing on Return.
void PropertyGrid::Changed(int id)
{
    if (!m_bFilling && !m_bReadOnly)
        emit PropertyChanged(id);
}

} // namespace Pelix
