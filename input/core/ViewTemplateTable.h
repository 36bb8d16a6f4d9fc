#pragma once

#include "input/core/KervInputTable.h"

#include <QStringList>

// "View Templates": the document's view templates of the results plot, one
// row each with its description, the switches and axis maxima of pressures,
// displacement, moments and shears, and the envelope switch. Rows can be
// deleted but not added (the results plot adds templates). The maxima are
// kept as typed, without unit conversion.
class ViewTemplateTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 166; }
    // Deletes templates first..last although the table is fixed (it gains no rows).
    bool OnEditDelete(int first, int last) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateMove(int kind, int rec) override;

private:
    QStringList m_onChoices;
};
