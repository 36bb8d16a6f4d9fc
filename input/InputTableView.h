#pragma once

#include "input/core/KervInputTable.h"
#include "platform/gui/RecordTableView.h"

#include <memory>

class CKervDoc;

// A table view of the document: rebuilds or closes itself on the document's
// update hints (other than its own) as its table decides.
class InputTableView : public Pelix::RecordTableView
{
    Q_OBJECT
    // F1 asks the view for its help topic (see Pelix::Help).
    Q_PROPERTY(int helpTopic READ HelpTopic)

public:
    InputTableView(std::unique_ptr<KervInputTable> table, QWidget* parent = nullptr);
    ~InputTableView() override;

    KervInputTable& InputTable() { return *m_ownedTable; }
    int HelpTopic() const { return m_ownedTable->HelpTopic(); }

signals:
    // The table closed itself (its data no longer applies).
    void CloseRequested();

private:
    void OnViewsUpdated(QObject* sender, long hint);

    std::unique_ptr<KervInputTable> m_ownedTable;
};

// The titles of the input tables a view can be made for.
QStringList InputTableTitles();
// A defined and loaded table of the document by its title (case-insensitive);
// null for another title.
std::unique_ptr<KervInputTable> CreateInputTable(CKervDoc& doc, const QString& title);
// Its view; null for another title.
InputTableView* CreateInputTableView(CKervDoc& doc, const QString& title, QWidget* parent = nullptr);
