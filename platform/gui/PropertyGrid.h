#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

namespace Pelix {

// A two-column grid of named properties, each with an id: text, flag,
// whole number or a choice of texts. Edits emit PropertyChanged; while read
// only nothing can be edited.
class PropertyGrid : public QTreeWidget
{
    Q_OBJECT

public:
    explicit PropertyGrid(QWidget* parent = nullptr);

    void Clear();
    void AddGroup(const QString& name);
    void AddText(int id, const QString& name, const QString& value, const QString& description = {});
    void AddBool(int id, const QString& name, bool value, const QString& description = {});
    void AddInt(int id, const QString& name, int value, int minimum, int maximum, const QString& description = {});
    void AddChoice(int id, const QString& name, const QStringList& choices, int current,
                   const QString& description = {});

    // The value: text, bool, int, or the index of a choice.
    QVariant Value(int id) const;
    void SetValue(int id, const QVariant& value);
    QString Description(int id) const;
    // The control that edits the property (null for none).
    QWidget* Editor(int id) const { return m_editors.value(id); }
    bool HasProperty(int id) const { return m_items.contains(id); }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    // Wide enough for the longest name beside the widest value control and
    // the whole of every text value.
    QSize sizeHint() const override;

signals:
    void PropertyChanged(int id);

private:
    QTreeWidgetItem* AddItem(int id, const QString& name, const QString& description);
    void Changed(int id);
    // The width an editor needs to show its whole value.
    static int WholeWidth(const QWidget& editor);

    QHash<int, QTreeWidgetItem*> m_items;
    QHash<int, QWidget*> m_editors;
    QTreeWidgetItem* m_pGroup = nullptr;
    bool m_bReadOnly = false;
    bool m_bFilling = false;
};

} // namespace Pelix
