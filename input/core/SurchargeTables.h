#pragma once

#include "input/core/StagedRecordTable.h"

// "Surcharges": uniform (UDL) and strip loads on the ground surface of
// either side, applied and removed by stage, with their partial factoring.
class LoadTable : public StagedRecordTable
{
public:
    using StagedRecordTable::StagedRecordTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 189; }

    enum SurchargeField : int { In = 1, Out, Side, Level, Type, Pressure, FactorKind, UserFactor, Offset, Width, Ks };

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    bool IsStrip() const;
    bool IsUserFactor() const;
    void SetStripStates(int rec);
    bool CheckField(int field, bool show);
};

// "Struts": struts and anchors, installed and removed by stage, placed by
// level (generated nodes) or by stage-0 node number (nodes by hand).
class StrutTable : public StagedRecordTable
{
public:
    // The fields: stages in and out, the node (or level), then the strut's values.
    enum StrutField : int { SIn = 1, SOut, Place, Prestress, Stiffness, Angle, LeverArm };
    using StagedRecordTable::StagedRecordTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 166; }

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    bool GeneratedNodes() const;
    bool StabilityOnly() const;
    bool CheckField(int field, bool show);
};

// The hints on which the surcharge, strut and wall-load tables rebuild.
KervInputTable::UpdateAction LoadTableUpdate(long hint);
