#pragma once

#include "input/core/KervInputTable.h"
#include "platform/data/VekKervMaterial.h"

#include <vector>

// What the materials and seismic materials tables share: one record per
// material, and the paste (stored whole or not at all, with the notice of
// recomputed coefficients) and delete commands that broadcast the
// materials' change.
class MaterialListTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    bool OnEditPaste(const QString& text, int rec, int field) override;
    bool OnEditDelete(int first, int last) override;
    int HelpTopic() const override { return 168; }

protected:
    // Records whose pasted Ka, Kp, Kac or Kpc were replaced by computed ones.
    std::vector<int> m_recalculatedRecords;
};

// "Materials": the model's soil materials, 21 fields. Nodes, layers and
// undrained materials refer to a material by its number; record changes
// renumber those references and keep every stage's MEFP list in step.
class MaterialTable : public MaterialListTable
{
public:
    using MaterialListTable::MaterialListTable;
    UpdateAction DoUpdateTableView(long hint) override;

    enum MaterialField : int {
        Description = 1, E0, UnitWeight, K0, Mode, Phi, DeltaPhi, Beta, CwC, Ka, Kp, Kac, Kpc, Kr, C0, Y0,
        CGradient, EGradient, Drainage, ShapeFactor, EffectiveMaterial
    };
    // The name, prefixed "Copy of " while another material than rec has it.
    QString MakeNameUnique(QString name, int rec) const;
    // Materials that layers, nodes or other materials use are deleted only
    // once the user agrees, told where each is used.
    bool OnEditDelete(int first, int last) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int kind, int first, int last, int count) override;
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    void OnEndEditing(int rec, int field) override;

private:
    void SetCoefficientCellStates(int rec, int mode, int drainage);
    // The working material from cells phi, delta/phi, beta (and Cw/c).
    void CopyToWorkMaterial(bool withCwC);
    void UpdateEarthPressure();
    void UpdateCohesionCoefficient(bool active, int field);
    bool CheckField(int rec, int field, bool show);
    // While pasting: notes rec when a coefficient value differs from its computed value.
    void NoteRecalculated(int rec, int field, float value);
    void OnPasteIntoLockedCell(int rec, int field, const QString& text) override;
    void RenumberReferences(int first, int last, int shift);
    // Where material number material is used, one line per stage and one for
    // the materials that take their effective stress parameters from it; empty when unused.
    QStringList UsesOf(int material) const;
    void KeepMefpListsInStep(int kind, int first, int last, int count);

    Pelix::Data::VekKervMaterial m_workMaterial;
};

// "Seismic material properties": the seismic values of every material; the
// materials themselves are added and removed only in the materials table.
class CSeismicMatsTable : public MaterialListTable
{
public:
    using MaterialListTable::MaterialListTable;
    UpdateAction DoUpdateTableView(long hint) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int, int, int, int) override {}
    int ValidateField(int rec, int field) override;
    int ValidateRec(int rec) override;
    int ValidateMove(int kind, int rec) override;

private:
    // Cell states by the Kh derivation the record's cell holds now.
    void SetCellStates(int rec);
    bool CheckField(int rec, int field, bool show);
    bool KhCalculatedCell() const;
    int SeismicMethod();
};

// "MEFP Parameters": the current stage's minimum-equivalent-fluid-pressure
// parameters of every material and side. Closes when the stage's MEFP option is off.
class MefpTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;
    UpdateAction DoUpdateTableView(long hint) override;
    int HelpTopic() const override { return 166; }

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int, int, int, int) override {}
    int ValidateMove(int, int) override { return 0; }
};
