#pragma once

#include "input/core/KervInputTable.h"
#include "platform/data/VekCurve.h"

class CurveEditor;

// The curve editor's point table: the points (d'd/H', K*d or RF,G) of the
// edited curve, written back into the curve list after every change.
class CGraphDataTable : public KervInputTable
{
public:
    explicit CGraphDataTable(CurveEditor& editor);
    UpdateAction DoUpdateTableView(long hint) override;
    // After a curve switch: the values show 4 decimals (6 when first opened).
    void ReloadFields();

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    void AfterCurveChanged();

    CurveEditor& m_editor;
    int m_nDecimals = 6;
};

// The external data table: one page per curve of the family the document's
// external data kind names (displacement, bending moment, pressure); each
// point is a level and a value.
class XYTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;

    // The view title of an external data kind.
    static QString TitleOf(int kind);

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;

private:
    std::vector<Pelix::Data::VekCurve>& Curves();
    Pelix::Data::VekCurve& ShownCurve();
    void AddCurve();
};
