#pragma once

#include "input/core/StagedRecordTable.h"

// "Wall loads": loads applied directly to the wall (at a node or level, or a
// pressure between two levels), applied and removed by stage.
class WallLoadsTab : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 189; }

    enum WallLoadField : int { Description = 1, In, Out, Distribution, Node, TopLevel, BottomLevel, Load, TopPressure,
                               BottomPressure, LoadType };

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    bool GeneratedNodes() const;
    // A point load stands at its level (Level Top) with generated nodes, and
    // at node 0 with nodes by hand; else at its node.
    bool PlacedByLevel() const;
    void SetCellStates(int rec, int distribution);
    // The stage rules: applied from stage 1 on, removed after it is applied, both stages of the model.
    bool StagesAccepted(int field, bool show);
    // A typed level lies where a wall can be.
    bool LevelAccepted(int field, bool show);
    // A typed node (a point load, nodes by hand) is a node of the wall.
    bool NodeAccepted(int field, bool show);
    // With nodes by hand a typed level of the load lies on the wall in the
    // stages it acts in: a point load's Level Top at node 0, the node of a
    // point load, either level of a pressure. With generated nodes the data
    // check tells, on the nodes generated then.
    bool OnWallAccepted(int field, bool show);
    // Why the typed field puts the load off the wall; empty when it does not.
    QString OffWallRefusal(int field);
    bool m_bLoadTypes = false;
};

// "Water data": the ground-water profile of the current stage, page "Left"
// and page "Right"; an edit is carried into the following stages that had
// the same water. A paste is stored whole or not at all.
class WaterDataTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    bool OnEditPaste(const QString& text, int rec, int field) override;
    int HelpTopic() const override { return 165; }

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    int Side() const { return GetPage() == 0 ? 0 : 1; }
    void SetRowStates(int rec);
    bool FirstPressureZero(int rec, bool show);
    // The unit weight of water (row 1) is refused as the data check refuses it.
    bool UnitWeightAccepted(int rec, bool show);
    // Water points run downwards: a level above the point before it or below
    // the point after it (while pasting, the point after the pasted block) is refused.
    bool LevelInOrder(int rec, bool show);
    // A neighbour's level (shown unit) as a bound at the Level column's
    // precision, rounded inwards (down for an upper bound) so that every level
    // the refusal allows is taken.
    QString ShownLevelBound(float level, bool upper) const;
    void AfterWaterChanged(long hint, bool fromTable);
};
