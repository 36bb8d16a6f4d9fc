/*
 * Finds an input table by its title, builds and loads it, and wraps it in a view that keeps it in
 * step with the document. A static list pairs titles with factories, and both the title listing
 * and the lookup read that list, so one entry makes a table available to both. The view owns its
 * table; on a document update that it did not send, it asks the table whether to rebuild, close or
 * ignore.
 */
#include "input/InputTableView.h"

#include "app/KervDoc.h"
#include "input/core/EIProfileTable.h"
#include "input/core/LayerTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/NodeTables.h"
#include "input/core/PartialFactorTable.h"
#include "input/core/ViewTemplateTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"

#include <QMdiSubWindow>

#include <functional>
#include <utility>

namespace {

using Factory = std::function<std::unique_ptr<KervInputTable>(CKervDoc&)>;

template <class Table> std::pair<QString, Factory> Entry(const QString& title)
{
    return {title, [](CKervDoc& doc) { return std::unique_ptr<KervInputTable>(std::make_unique<Table>(doc)); }};
}

// The table of one family of partial factor sets, under that family's title.
std::pair<QString, Factory> FactorSetsEntry(int family)
{
    return {PartialFactorTable::TitleOf(family), [family](CKervDoc& doc) {
                return std::unique_ptr<KervInputTable>(std::make_unique<PartialFactorTable>(doc, family));
            }};
}

// The list is built at the first call and shared by later ones. Its order is the order in which
// InputTableTitles returns the titles.
const std::vector<std::pair<QString, Factory>>& Factories()
{
    static const std::vector<std::pair<QString, Factory>> factories = {
        Entry<MaterialTable>("Materials"),
        Entry<DataTable>("Node Data"),
        Entry<NodesTable>("Node Levels"),
        Entry<EIProfileTable>("Wall EI profile"),
        Entry<SpringLengthsTable>("Spring Lengths"),
        Entry<LayerTable>("Material layers"),
        Entry<MefpTable>("MEFP Parameters"),
        Entry<CSeismicMatsTable>("Seismic material properties"),
        Entry<LoadTable>("Surcharges"),
        Entry<StrutTable>("Struts"),
        Entry<WallLoadsTab>("Wall loads"),
        Entry<WaterDataTable>("Water data"),
        Entry<PartialFactorTable>("Partial factor sets"),
        FactorSetsEntry(1),
        FactorSetsEntry(2),
        FactorSetsEntry(3),
        FactorSetsEntry(4),
        Entry<ViewTemplateTable>("View Templates"),
    };
    return factories;
}

} // namespace

QStringList InputTableTitles()
{
    QStringList titles;
    for (const auto& [title, factory] : Factories())
        titles << title;
    return titles;
}

std::unique_ptr<KervInputTable> CreateInputTable(CKervDoc& doc, const QString& title)
{
    for (const auto& [name, factory] : Factories()) {
        // Case is ignored, so the title "Material Layers" finds the entry "Material layers".
        if (name.compare(title, Qt::CaseInsensitive) == 0) {
            std::unique_ptr<KervInputTable> table = factory(doc);
            table->Rebuild();
            return table;
        }
    }
    return nullptr;
}

InputTableView* CreateInputTableView(CKervDoc& doc, const QString& title, QWidget* parent)
{
    std::unique_ptr<KervInputTable> table = CreateInputTable(doc, title);
    return table ? new InputTableView(std::move(table), parent) : nullptr;
}

// The base gets its reference before the pointer is moved. The move leaves the table at the same
// address, so the reference stays valid.
InputTableView::InputTableView(std::unique_ptr<KervInputTable> table, QWidget* parent)
    : RecordTableView(*table, parent), m_ownedTable(std::move(table))
{
    m_ownedTable->SetSender(this);
    connect(&m_ownedTable->Document().Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject* sender, long hint, QObject*) { OnViewsUpdated(sender, hint); });
}

// Members are destroyed before the QWidget base deletes its children, so without this the children
// would outlive m_ownedTable.
InputTableView::~InputTableView()
{
    // The grid and its header read the table until they are gone.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void InputTableView::OnViewsUpdated(QObject* sender, long hint)
{
    if (sender == this)
        return;
    switch (m_ownedTable->DoUpdateTableView(hint)) {
    case KervInputTable::UpdateAction::Rebuild:
        RebuildTableView();
        break;
    case KervInputTable::UpdateAction::Close: {
        emit CloseRequested();
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        // Queued, so the close runs from the event loop after this slot and the document's signal
        // have returned.
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        break;
    }
    case KervInputTable::UpdateAction::Ignore:
        break;
    }
}
