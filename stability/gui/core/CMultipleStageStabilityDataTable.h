#pragma once

#include "platform/data/VekKervStabilityCheckParams.h"
#include "platform/gui/core/RecordTable.h"

#include <vector>

class KervData;

// The "Stability check parameters" grid: one record per analysed stage with
// its failure mechanism, rotation strut and water-pressure balance. It edits
// a copy of the stages' stability blocks; Commit writes the copy of every
// record's stage into the model (the dialog's OK), so a cancelled dialog
// leaves the model as it was. Records count from 1; record r is stage
// r + FirstStage() - 1.
class CMultipleStageStabilityDataTable : public Pelix::RecordTable
{
public:
    enum Column : int { FieldStage = 1, FieldMechanism = 2, FieldStrut = 3, FieldBalance = 4 };
    enum Choice : int { ChoiceFixedEarth = 1, ChoiceFreeEarth = 2, ChoiceYes = 1, ChoiceNo = 2 };

    explicit CMultipleStageStabilityDataTable(const KervData& model, Pelix::ITablePrompter* prompter = nullptr);

    int FirstStage() const { return m_nFirstStage; }
    int StageOf(int rec) const { return rec + m_nFirstStage - 1; }
    // The edited block of a stage.
    const Pelix::Data::VekKervStabilityCheckParams& Block(int stage) const { return m_blocks.at(stage); }

    // Saves every record into the copy, then writes the mechanism, rotation
    // strut and balance of each record's stage into the model.
    void Commit(KervData& model);
    // Why the records' choices cannot be checked (a free-earth stage whose
    // rotation strut stands below its dig), the first record that cannot;
    // empty when all can.
    QString ChoiceProblem() const;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int, int, int, int) override {}
    int ValidateField(int rec, int field) override;

private:
    // The active strut with the lowest level of the stage, -1 for none.
    int ActiveStrut(int stage) const;
    static QString StrutText(int strut);
    // The entry chosen in a combo cell of the record, from 1.
    int Choice(int rec, int field) const;
    bool ValidRecord(int rec) const;

    const KervData& m_model;
    std::vector<Pelix::Data::VekKervStabilityCheckParams> m_blocks;
    QStringList m_MechanismNames;
    QStringList m_YesNoNames;
    int m_nFirstStage = 1;
};
