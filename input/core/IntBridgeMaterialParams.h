#pragma once

#include "input/core/KervInputTable.h"
#include "platform/data/VekKervMaterial.h"

#include <functional>
#include <vector>

// The material grid of the "Integral bridge analysis data" form: the
// integral-bridge parameters of every material of the form's copy, one
// fixed record each. A cohesive material has none of the granular values.
class CIntBridgeMaterialParams : public KervInputTable
{
public:
    enum Field : int { Name = 1, SoilType, Phi, UnitWeight, Dr, KdCurve, StiffnessCurve };

    // materials: the form's copy; changed: told after every edit and paste.
    CIntBridgeMaterialParams(CKervDoc& doc, std::vector<Pelix::Data::VekKervMaterial>& materials,
                             std::function<void()> changed);

    UpdateAction DoUpdateTableView(long hint) override;
    bool OnEditPaste(const QString& text, int rec, int field) override;

protected:
    void DefineTable() override;
    void LoadRec(int rec) override;
    void SaveRec(int rec) override;
    void ChangeRecs(int, int, int, int) override {}
    int ValidateMove(int, int) override { return 0; }
    int ValidateRec(int rec) override;
    void OnEndEditing(int rec, int field) override;

private:
    void SetGranularStates(int rec, bool granular);

    std::vector<Pelix::Data::VekKervMaterial>& m_materials;
    std::function<void()> m_changed;
};
