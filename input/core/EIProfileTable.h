#pragma once

#include "input/core/KervInputTable.h"

// "Wall EI profile": the current stage's wall EI profile, (level, EI) points
// with levels running downwards. New points are unset (shown blank).
class EIProfileTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 167; }
    bool OnEditPaste(const QString& text, int rec, int field) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    bool OnStartEditing(int rec, int field) override;

private:
    double EIFactor() const;
    float ShownLevel(int point) const;
    // The level order test, "Enter levels in descending order.".
    bool LevelInOrder(int rec, bool show);
    // Copies the change on to the stages before limit, marks and broadcasts it.
    void AfterChange(int limit);

    float m_fLastLevel = 3.4e38f;
};

// "Spring Lengths": the spring length left and right of every node of the
// current stage; the rows are the nodes (no insert or delete).
class SpringLengthsTable : public KervInputTable
{
public:
    enum SpringField : int { Left = 1, Right };
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 165; }

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int, int, int, int) override {}
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    int ValidateMove(int, int) override { return 0; }

private:
    // The length of the field's cell is long enough for a spring.
    bool LengthAccepted(int field) const;
};

// The hints on which the spring-length and water tables rebuild.
KervInputTable::UpdateAction StageTableUpdate(long hint);
