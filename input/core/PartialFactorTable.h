#pragma once

#include "input/core/KervInputTable.h"
#include "platform/data/VekGlobal.h"

#include <vector>

// The partial factor sets of one design-code family: name, use in
// analysis, application modes and one value per active factor type.
// Standard sets keep everything but their use in analysis. A change deletes
// existing results once the user has agreed.
class PartialFactorTable : public KervInputTable
{
public:
    // The family is fixed when the table is made: family, or else the
    // document's factor view code at that moment.
    explicit PartialFactorTable(CKervDoc& doc, int family = 0);
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 230; }

    // The table's title for a family ("Eurocode 7 Partial factor sets").
    static QString TitleOf(int family);

    // The name, prefixed "Copy of " while another set than the one at index has it.
    QString MakeNameUnique(QString name, int index) const;
    // Each edit asks afresh before results go (see m_bResultsConfirmed).
    bool OnEditPaste(const QString& text, int rec, int field) override;
    bool OnEditDelete(int first, int last) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    int ValidateMove(int kind, int rec) override;
    bool OnStartEditing(int rec, int field) override;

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
    // The range of a factor cell: 0 or more, above 0 where it divides.
    bool FactorAccepted(int field, bool show);
    // The application column of the type's category; 0 when none.
    int ApplicationField(Pelix::VekGlobal::FactorType type) const;
    // Asks before existing results are deleted (once); false when cancelled.
    bool ResultsMayGo(bool show);
    // Deletes the results the user agreed to lose.
    void DeleteResults();

    int m_nFamily;
    std::vector<Column> m_columns;
    // The user agreed, during the running edit, that the results go. An
    // edit whose record then stays pending deletes nothing: its agreement
    // ends with it, so that later results are never deleted unasked.
    bool m_bResultsConfirmed = false;
};
