/*
 * Shows one row per material of a list that the form owns and writes edits straight into that
 * list, not into the document's model. LoadRec and SaveRec carry values between the list and the
 * cells, and the soil type decides whether the granular cells can be edited. ValidateRec switches
 * those cells as the soil type changes, and finished edits and pastes call the owner's callback so
 * that it learns of the change.
 */
#include "input/core/IntBridgeMaterialParams.h"

#include "app/KervDoc.h"
#include "platform/util/Dimension.h"

#include <algorithm>

using Pelix::Data::VekCurve;
using Pelix::Data::VekKervMaterial;
namespace Dimension = Pelix::Dimension;

namespace {

const QString kTitle = QStringLiteral("Integral bridge analysis data");

// Entry 1 is the fixed text and curve n is entry n + 1, so a stored reference of 2 picks the first
// curve of the list.
QStringList CurveEntries(const QString& first, const std::vector<VekCurve>& curves)
{
    QStringList entries{first};
    for (const VekCurve& curve : curves)
        entries << curve.Name();
    return entries;
}

} // namespace

CIntBridgeMaterialParams::CIntBridgeMaterialParams(CKervDoc& doc, std::vector<VekKervMaterial>& materials,
                                                   std::function<void()> changed)
    : KervInputTable(doc), m_materials(materials), m_changed(std::move(changed))
{
}

KervInputTable::UpdateAction CIntBridgeMaterialParams::DoUpdateTableView(long hint)
{
    // DefineTable copies the curve names into the two combos, so a changed curve list needs a new
    // build.
    return RebuildFor(hint, {UpdateHint::KdCurvesChanged, UpdateHint::StiffnessCurvesChanged});
}

void CIntBridgeMaterialParams::DefineTable()
{
    Header(1, 2, 0, 0, "Material\nData");
    const char* titles[] = {"Name", "Soil\nType", "φ'\nMax,triaxial", "ϒ\n120 years", "Dᵣ", "K*d vs. d'd/H'",
                            "R*F,G* vs. d'd/H'"};
    // Fields count from 1 and titles from 0. The enum, the titles and the Add calls below must
    // keep one order.
    for (int field = Name; field <= StiffnessCurve; ++field)
        Header(1, 2, field, field, QString::fromUtf8(titles[field - 1]));
    Header(3, 3, UnitWeight, UnitWeight, Label(Dimension::UnitWeight));
    const auto& ib = Model().m_integralBridgeData;
    AddStringField(10, {});
    AddComboField(8, {"Granular", "Cohesive"}, {});
    AddFloatField(6, 2, 'f', {});
    AddFloatField(7, 2, 'f', {});
    AddFloatField(5, 2, 'f', {});
    AddComboField(8, CurveEntries("Automatic", ib.m_vKpCurves), {});
    AddComboField(11, CurveEntries("None", ib.m_vStiffnessCurves), {});
    const int records = static_cast<int>(m_materials.size());
    SetUp(kTitle, records, true, true);
}

void CIntBridgeMaterialParams::SetGranularStates(int rec, bool granular)
{
    // Relies on the granular fields being consecutive in the enum, from Phi to StiffnessCurve.
    for (int field = Phi; field <= StiffnessCurve; ++field)
        SetDisplayFlag(rec, field, granular ? Pelix::CellEditable : Pelix::CellNotApplicable);
}

void CIntBridgeMaterialParams::LoadRec(int rec)
{
    if (rec < 1 || rec > static_cast<int>(m_materials.size()))
        return;
    const VekKervMaterial& m = m_materials[static_cast<size_t>(rec - 1)];
    SetFieldValue(Name, m.Name());
    // The name is the materials table's to change.
    SetDisplayFlag(rec, Name, Pelix::CellReadOnly);
    SetFieldInt(SoilType, m.m_cIBCohesive ? 2 : 1);
    SetGranularStates(rec, !m.m_cIBCohesive);
    SetFieldValue(Phi, m.m_dIBPhiMaxTriaxial);
    SetFieldValue(UnitWeight, m.m_dIBUnitWeight * D(Dimension::UnitWeight));
    SetFieldValue(Dr, m.m_dIBRelativeDensity);
    // References 0 and 1 both mean the first entry.
    SetFieldInt(KdCurve, std::max(1, m.m_nIBKdCurve));
    SetFieldInt(StiffnessCurve, std::max(1, m.m_nIBStiffnessCurve));
}

void CIntBridgeMaterialParams::SaveRec(int rec)
{
    if (rec < 1 || rec > static_cast<int>(m_materials.size()))
        return;
    VekKervMaterial& m = m_materials[static_cast<size_t>(rec - 1)];
    m.m_cIBCohesive = FieldInt(SoilType) != 1 ? 1 : 0;
    // The granular values stay stored as they were, so ValidateRec can show them again if the
    // material returns to granular.
    if (m.m_cIBCohesive)
        return;
    m.m_dIBPhiMaxTriaxial = FieldFloat(Phi);
    m.m_dIBUnitWeight = static_cast<float>(FieldFloat(UnitWeight) / D(Dimension::UnitWeight));
    m.m_dIBRelativeDensity = FieldFloat(Dr);
    m.m_nIBKdCurve = FieldInt(KdCurve);
    m.m_nIBStiffnessCurve = FieldInt(StiffnessCurve);
}

int CIntBridgeMaterialParams::ValidateRec(int rec)
{
    const bool granular = FieldInt(SoilType) == 1;
    SetGranularStates(rec, granular);
    VekKervMaterial* m = rec >= 1 && rec <= static_cast<int>(m_materials.size())
                             ? &m_materials[static_cast<size_t>(rec - 1)]
                             : nullptr;
    // A material turned granular shows its stored granular values again.
    if (granular && m && m->m_cIBCohesive) {
        // Cleared before LoadRec, which sets the soil type cell from this flag and would otherwise
        // turn the row back to cohesive.
        m->m_cIBCohesive = 0;
        LoadRec(rec);
    }
    return 1;
}

void CIntBridgeMaterialParams::OnEndEditing(int /*rec*/, int /*field*/)
{
    m_changed();
}

bool CIntBridgeMaterialParams::OnEditPaste(const QString& text, int rec, int field)
{
    const bool pasted = Paste(text, rec, field);
    // Called whatever Paste returns, because rows ahead of a refused one may already be in the
    // list.
    m_changed();
    return pasted;
}
