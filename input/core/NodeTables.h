#pragma once

#include "input/core/KervInputTable.h"

// What the two node tables share: the current stage's nodes, one record each,
// with levels running downwards: a level typed, inserted or pasted out of
// order takes its place among the others, and no two nodes share a level.
// An inserted row is stored only once it has a level of its own. Inserting,
// appending or deleting acts on every stage; an edited value goes into the
// current stage and is copied forward by the document. A paste is stored
// whole or not at all.
class NodeTableBase : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;

    bool OnEditPaste(const QString& text, int rec, int field) override;

protected:
    // The stage-data kind that record changes copy forward.
    virtual int ChangeKind() const = 0;
    // Node and seismic-load deletion before a change (Node Data only).
    virtual void BeforeChange() {}
    // The field check, with messages when show.
    virtual bool CheckField(int field, bool show) = 0;
    virtual int FieldsChecked() const = 0;
    // The field's name in messages.
    virtual QString FieldName(int field) const = 0;
    // A paste that leaves an EI on the lowest node is taken back.
    bool PastedWholeAccepted() override;

    void SetUpNodeTable(const QString& title);
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    bool OnStartEditing(int rec, int field) override;
    bool HoldsInsertedRecords() const override { return true; }
    // Ends a value edit: modified flag, strut nodes, broadcast; a typed level
    // takes its place in order (a paste's levels once the paste is done).
    void AfterSave();
    // Moves node rec to level in every stage when its level changes (per-node
    // data follows the level in the stages other than ownStage).
    void MoveNodeTo(int rec, double level, int ownStage);

private:
    // Every stage's nodes in descending order of level, told to the views when any moved.
    void PlaceNodesInOrder();
    // False (refused, naming the node) when another node already stands at
    // the level of record rec's cell: within half the column's last shown
    // digit, compared as stored. A paste's own later records, about to be
    // replaced, are not compared.
    bool LevelIsNew(int rec, bool show);
    // Struts and wall loads keep their nodes through a record insert or delete.
    void RenumberForChange(int kind, int first, int last, int count);
};

// "Node Data": level, wall EI below the node, soil material on each side.
class DataTable : public NodeTableBase
{
public:
    enum DataField : int { Level = 1, EI, LeftMaterial, RightMaterial };
    using NodeTableBase::NodeTableBase;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    int ValidateField(int rec, int field) override;
    int ValidateMove(int kind, int rec) override;
    int ChangeKind() const override;
    void BeforeChange() override;
    bool CheckField(int field, bool show) override;
    int FieldsChecked() const override { return 4; }
    QString FieldName(int field) const override;

private:
    void SetEICellState(int rec);
    // The stored EI of the row in hand (record rec, 0 for a new one).
    double RowEI(int rec);
    // Why the row in hand cannot stand: the node that ends the wall once the
    // row stands at its level (the row's own, when below every other) has an
    // EI. Empty when it can.
    QString BottomEIRefusal();
    // The material number a material cell of record rec stores; held is the node's own.
    int MaterialOf(int rec, int field, int held) const;
};

// "Node Levels": the level alone.
class NodesTable : public NodeTableBase
{
public:
    using NodeTableBase::NodeTableBase;
    UpdateAction DoUpdateTableView(long hint) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    int ChangeKind() const override;
    bool CheckField(int field, bool show) override;
    int FieldsChecked() const override { return 1; }
    QString FieldName(int field) const override;
};
