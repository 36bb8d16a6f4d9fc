#pragma once

#include "input/core/KervInputTable.h"
#include "platform/data/VekGlobal.h"

#include <vector>

// The partial factor sets of one design-code family (the document's factor
// view code): name, use in analysis, application modes and one value per
// active factor type. Standard sets keep everything but their use in
// analysis. A change deletes existing results once the user has agreed.
class PartialFactorTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;

    // The name, prefixed "Copy of " while another set than the one at index has it.
    QString MakeNameUnique(QString name, int index) const;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    int ValidateMove(int kind, int rec) override;

private:
    struct Column
    {
        enum Kind { Name, Use, LoadApplication, SoilApplication, KApplication, Factor, EffectsUse, EffectsFactor } kind;
        Pelix::VekGlobal::FactorType type = Pelix::VekGlobal::FactorType(0);
    };

    Pelix::VekGlobal::FactorSetType Family() const;
    // Position in the model's list of the rec-th set of the family; -1 when none.
    int SetIndex(int rec) const;
    bool IsStandardRecord(int rec) const;
    int FieldOf(Column::Kind kind) const;
    void SetCellStates(int rec);
    bool CheckField(int rec, int field, bool show);
    // Asks before existing results are deleted (once); false when cancelled.
    bool ResultsMayGo(bool show);
    // Deletes the results the user agreed to lose.
    void DeleteResults();

    std::vector<Column> m_columns;
    bool m_bResultsConfirmed = false;
};
