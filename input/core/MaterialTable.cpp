/*
 * Lets the user edit the model's soil materials in three grids: the static properties, the seismic
 * properties and the current stage's MEFP parameters. Each grid sets out its columns in
 * DefineTable, fills a row from the model in LoadRec and writes it back in SaveRec, converting
 * between stored and shown units with the factors from D on the way. Records count from 1 and
 * stand for index rec - 1 of the model's vectors. Layers, nodes and other materials refer to a
 * material by that same number, so inserting or deleting one in the first grid also renumbers
 * those references and reshapes the MEFP list of every stage. In calculated mode the earth
 * pressure coefficients are worked out from the angles, and values typed or pasted for them are
 * not kept.
 */
#include "input/core/MaterialTable.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/data/EarthPressureCoefficients.h"
#include "input/core/ShownNumber.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Pelix;
using Pelix::Data::VekKervMaterial;
using Pelix::Data::VekKervMefp;
using F = MaterialTable::MaterialField;

namespace {

// The values are both what the model stores and the 1-based position in the drop-down list, so
// reordering the list texts in DefineTable would change the meaning of stored materials.
enum CoefficientMode : int { Calculated = 1, UserSpecified = 2 };
enum DrainageType : int { Drained = 1, Undrained = 2 };

// Shown by the seismic grid, whose rows mirror the material list and cannot be added or removed
// there.
const QString kMaterialsOnlyThere = "Materials may only be added or removed using the material properties table";

} // namespace

// --- Shared paste and delete -----------------------------------------------------------

bool MaterialListTable::OnEditPaste(const QString& text, int rec, int field)
{
    // One append record follows the existing ones. With 3 materials a paste may start at record 4,
    // while record 5 would leave a gap and is refused.
    if (rec > RecordCount() + 1)
        return Refuse("Cannot paste into second append record.", true) != 0;
    // NoteRecalculated fills this list while PasteWhole runs, so records left from an earlier
    // paste must go first or they would be reported again.
    m_recalculatedRecords.clear();
    const bool pasted = PasteWhole(text, rec, field, UpdateHint::MaterialsChanged);
    if (pasted && !m_recalculatedRecords.empty()) {
        // A record is noted once per differing coefficient, up to four times. Sorting first brings
        // the repeats together, which std::unique needs: 5, 2, 2 becomes 2, 5.
        std::vector<int> records = m_recalculatedRecords;
        std::sort(records.begin(), records.end());
        records.erase(std::unique(records.begin(), records.end()), records.end());
        QString notice = "Ka, Kp, Kac and Kpc are dependent upon Phi, Delta/phi, Beta and Cw/c. Their values have "
                         "therefore\nbeen recalculated appropriately for record(s):\n";
        for (int record : records)
            notice += QString("%1, ").arg(record);
        // Drops the last comma and space before the full stop is added, giving "2, 5." at the end
        // of the message.
        notice.chop(2);
        Ask((notice + ".").trimmed(), ITablePrompter::Buttons::Ok);
    }
    // Sent whether or not the paste succeeded, so a receiver cannot take this hint as proof that a
    // material changed.
    Broadcast(UpdateHint::MaterialsChanged, false);
    return pasted;
}

bool MaterialListTable::OnEditDelete(int first, int last)
{
    // The result is held back until the broadcast has gone out, which happens for a refused
    // deletion too.
    const bool deleted = DeleteRecords(first, last);
    Broadcast(UpdateHint::MaterialsChanged, false);
    return deleted;
}

// --- Materials ----------------------------------------------------------------------------

void MaterialTable::DefineTable()
{
    // The texts stand in field order, headers[0] for field 1, and end at y0. The columns after it
    // get their own headers below because the two gradients share a heading.
    const QStringList headers = {
        "Description", "E0\n" + Label(Dimension::Stress), "Unit\nweight\n" + Label(Dimension::UnitWeight), "K0",
        "Earth\npressure\ncoefficients", "Phi\n(φ)\n" + Label(Dimension::Angle), "Delta /\nphi\nratio",
        "Beta\n(β)\n" + Label(Dimension::Angle), "Cw /\nc\nratio", "Ka", "Kp", "Kac", "Kpc", "Kr",
        "c0\n" + Label(Dimension::Stress), "y0\n" + Label(Dimension::Length)};
    Header(1, 3, 0, 0, "Material");
    for (int field = 1; field <= static_cast<int>(headers.size()); ++field)
        Header(1, 3, field, field, headers[field - 1]);
    // The first two numbers are the header rows covered and the next two the fields. The shared
    // heading takes rows 1 to 2 over both gradient columns, leaving row 3 for "c" and "E".
    Header(1, 2, F::CGradient, F::EGradient,
           "Gradients\n[" + BareLabel(Dimension::Stress) + "/" + BareLabel(Dimension::Length) + "]");
    Header(3, 3, F::CGradient, F::CGradient, "c");
    Header(3, 3, F::EGradient, F::EGradient, "E");
    Header(1, 3, F::Drainage, F::Drainage, "Drained/\nundrained");
    Header(1, 3, F::ShapeFactor, F::ShapeFactor, "Shape factor");
    Header(1, 3, F::EffectiveMaterial, F::EffectiveMaterial, "Material no. for\neffective stress parameters");

    // Fields are numbered in the order of these Add calls, so the order must agree with the
    // headers above and with MaterialField. A new column has to be put in at the same place in all
    // three.
    AddStringField(20, "Material description", "Material #");
    // E0 to 1 kPa and the unit weight to 0.1 kN/m³, in the unit the header names.
    AddFloatField(8, DecimalsFor(1000.0, D(Dimension::Stress)), 'f', "Young's modulus");
    AddFloatField(7, DecimalsFor(100.0, D(Dimension::UnitWeight)), 'f', "Bulk unit weight");
    AddFloatField(7, 2, 'f', "Coefficient of earth pressure at rest (horiz eff. stress/vert. eff stress)");
    const QStringList modes = {"Calculated", "User Specified"};
    AddComboField(11, modes, "Earth pressure coefficients: Calculated or User Specified");
    AddFloatField(7, 2, 'f', "Phi angle of shearing resistance of soil  (degrees)");
    AddFloatField(7, 2, 'f', "Ratio of Wall - Soil friction angle / phi");
    AddFloatField(7, 2, 'f', "Beta angle of ground surface to horizontal  (degrees)");
    AddFloatField(7, 2, 'f', "Cw / C Ratio");
    AddFloatField(7, 3, 'f', "Active coefficient (allowance should be made for wall/soil friction)");
    AddFloatField(7, 3, 'f', "Passive coefficient (allowance should be made for wall/soil friction)");
    AddFloatField(7, 3, 'f', "Kac=2*sqrt(Ka(1+Cw/C')); defaults to 2*sqrt(Ka) if left blank");
    AddFloatField(7, 3, 'f', "Kpc=2*sqrt(Kp(1+Cw/C')); defaults to 2*sqrt(Kp) if left blank");
    // The ratio reads as v / (1 - v): a Poisson's ratio of 0.3 gives 0.3 / 0.7, shown as 0.429.
    AddFloatField(7, 3, 'f', "Ratio of change in hor. eff. stress to unit change in vert. eff. stress (v/1-v)");
    // c0 to 0.01 kPa, its gradient to 0.01 kPa/m and E's to 1 kPa/m, as E0.
    AddUnitField(7, 10.0, D(Dimension::Stress), "Cohesion ( the value at reference level Y0 if a gradient is not 0 )");
    AddFloatField(7, 2, 'f', "Reference level to define where c0 and E0 occur (OPTIONAL:  omit if gradients=0)");
    // A gradient is a stress per length, so its factor is the quotient of the two unit factors.
    // LoadRec multiplies by the same quotient and SaveRec by its inverse.
    const double stressPerLength = D(Dimension::Stress) / D(Dimension::Length);
    AddUnitField(7, 10.0, stressPerLength,
                 "Gradient of cohesion ( +ve implies increasing with depth ); zero if c constant");
    AddUnitField(7, 1000.0, stressPerLength,
                 "Gradient of stiffness ( +ve implies increasing with depth ); zero if E constant");
    const QStringList drainages = {"Drained", "Undrained"};
    AddComboField(10, drainages, {});
    AddFloatField(7, 2, 'f', "Shape factor for failure envelope - 1 for Mohr-Coulomb, 0 for Mod CamClay");
    AddIntField(13, "Material from which to obtain effective stress parameters");
    // A new row starts as a new material does (calculated, drained, and a
    // Mohr-Coulomb envelope should it be made undrained).
    const VekKervMaterial fresh;
    // Stored values start at 1 and the list at 0, hence the - 1: Calculated (1) picks the first
    // text. QStringList::value gives an empty text instead of failing if the number is out of
    // range.
    SetFieldDefault(F::Mode, modes.value(fresh.m_nIEpc - 1));
    SetFieldDefault(F::Drainage, drainages.value(fresh.m_nDrain_Undrain - 1));
    SetFieldDefault(F::ShapeFactor, QString::number(fresh.m_dShapeFac, 'f', 2));

    SetUp("Materials", static_cast<int>(Model().m_materials.size()), false, NoResults());
}

// Shows which cells count in the present mode. User-specified coefficients open Ka to Kpc and
// blank out the angles; any other mode opens the angles and locks the coefficients. The shape
// factor and the effective material matter to undrained soil, so a drained row shows them as not
// applicable.
void MaterialTable::SetCoefficientCellStates(int rec, int mode, int drainage)
{
    const bool user = mode == UserSpecified;
    for (int field : {F::Phi, F::DeltaPhi, F::Beta, F::CwC})
        SetDisplayFlag(rec, field, user ? CellNotApplicable : CellEditable);
    for (int field : {F::Ka, F::Kp, F::Kac, F::Kpc})
        SetDisplayFlag(rec, field, user ? CellEditable : CellReadOnly);
    for (int field : {F::ShapeFactor, F::EffectiveMaterial})
        SetDisplayFlag(rec, field, drainage == Drained ? CellNotApplicable : CellEditable);
}

// Brings the angles of the record being edited into m_workMaterial, which is shared between
// records. Without withCwC the Cw/c ratio there stays as the last full copy left it, so a caller
// whose result depends on that ratio must pass true.
void MaterialTable::CopyToWorkMaterial(bool withCwC)
{
    m_workMaterial.m_dPhi = FieldFloat(F::Phi);
    m_workMaterial.m_dWallSoilfric_Ratio = FieldFloat(F::DeltaPhi);
    m_workMaterial.m_dBeta = FieldFloat(F::Beta);
    if (withCwC)
        m_workMaterial.m_dCw_C_Ratio = FieldFloat(F::CwC);
}

void MaterialTable::UpdateEarthPressure()
{
    CopyToWorkMaterial(false);
    // No coefficients are worked out for a negative phi; the Ka and Kp cells keep what they hold.
    if (FieldFloat(F::Phi) < 0.0f)
        return;
    SetFieldValue(F::Ka, m_workMaterial.CalculateKh(true, 1.0));
    SetFieldValue(F::Kp, m_workMaterial.CalculateKh(false, 1.0));
}

// Fills Kac (active) or Kpc (passive) by the record's mode. In calculated mode the cell is
// overwritten from the angles; in user mode a value already typed is left alone and just a blank
// is filled.
void MaterialTable::UpdateCohesionCoefficient(bool active, int field)
{
    // A blank Cw/c would read as 0 and give a coefficient for a ratio nobody entered, so the cell
    // waits until the ratio is there.
    if (FieldInt(F::Mode) == Calculated && IsBlank(F::CwC))
        return;
    CopyToWorkMaterial(true);
    if (FieldInt(F::Mode) == Calculated) {
        SetFieldValue(field, active ? m_workMaterial.CalculateKac(Calculated, 1.0)
                                    : m_workMaterial.CalculateKpc(Calculated, 1.0));
        return;
    }
    // 2 sqrt(K): the cohesion coefficient without wall adhesion.
    if (IsBlank(field))
        SetFieldValue(field, Pelix::Data::CohesionEarthPressureCoefficient(FieldFloat(field - 2), 0.0));
}

void MaterialTable::LoadRec(int rec)
{
    // Records below 1 have no material; rec - 1 would turn into a huge index when cast to size_t.
    if (rec < 1)
        return;
    const VekKervMaterial& m = Model().m_materials[static_cast<size_t>(rec - 1)];
    SetFieldValue(F::Description, m.Name());
    SetFieldValue(F::E0, m.m_dEref * D(Dimension::Stress));
    SetFieldValue(F::UnitWeight, m.m_dUnitWeight * D(Dimension::UnitWeight));
    SetFieldValue(F::K0, m.m_dKref);
    // The mode cell must be set before the coefficients, because UpdateCohesionCoefficient reads
    // the mode from the cell and not from the material.
    SetFieldInt(F::Mode, m.m_nIEpc);
    // A calculated material shows coefficients worked out afresh from its angles, not the stored
    // ones. The angles have to be in their cells first, since the update methods read them from
    // there.
    if (m.m_nIEpc == Calculated) {
        SetFieldValue(F::Phi, m.m_dPhi);
        SetFieldValue(F::DeltaPhi, m.m_dWallSoilfric_Ratio);
        SetFieldValue(F::Beta, m.m_dBeta);
        SetFieldValue(F::CwC, m.m_dCw_C_Ratio);
        UpdateEarthPressure();
        UpdateCohesionCoefficient(true, F::Kac);
        UpdateCohesionCoefficient(false, F::Kpc);
    } else {
        // The angles are not loaded in this mode, and SaveRec does not write them either, so the
        // material keeps the angles it had.
        SetFieldValue(F::Ka, m.m_dKa);
        SetFieldValue(F::Kp, m.m_dKp);
        SetFieldValue(F::Kac, m.m_dKac);
        SetFieldValue(F::Kpc, m.m_dKpc);
    }
    SetFieldValue(F::Kr, m.m_dKratio);
    SetFieldValue(F::C0, m.m_dRefCohesion * D(Dimension::Stress));
    SetFieldValue(F::Y0, m.m_dRefLevel * D(Dimension::Length));
    const double perLength = D(Dimension::Stress) / D(Dimension::Length);
    SetFieldValue(F::CGradient, m.m_dCohesionGradient * perLength);
    SetFieldValue(F::EGradient, m.m_dEGradient * perLength);
    SetFieldInt(F::Drainage, m.m_nDrain_Undrain);
    // Loaded also for a drained material (where they show blank), so that
    // saving the record keeps them.
    SetFieldValue(F::ShapeFactor, m.m_dShapeFac);
    SetFieldInt(F::EffectiveMaterial, m.m_nEffParamRef);
    SetCoefficientCellStates(rec, m.m_nIEpc, m.m_nDrain_Undrain);
}

// Keeps the dependent coefficients up to date while a row is typed, before it is validated or
// saved. In user mode a new Ka or Kp can fill a blank Kac or Kpc; in calculated mode a change to
// one of the four angle cells recomputes all four coefficients.
void MaterialTable::OnEndEditing(int /*rec*/, int field)
{
    if (FieldInt(F::Mode) == UserSpecified) {
        if (field == F::Ka)
            UpdateCohesionCoefficient(true, F::Kac);
        else if (field == F::Kp)
            UpdateCohesionCoefficient(false, F::Kpc);
        return;
    }
    const int angles[] = {F::Phi, F::DeltaPhi, F::Beta, F::CwC};
    if (std::find(std::begin(angles), std::end(angles), field) == std::end(angles))
        return;
    // Nothing is computed until the other three cells are filled, so a half-typed new row shows no
    // coefficients based on zeros.
    for (int other : angles)
        if (other != field && IsBlank(other))
            return;
    UpdateEarthPressure();
    UpdateCohesionCoefficient(true, F::Kac);
    UpdateCohesionCoefficient(false, F::Kpc);
}

// Records that a pasted coefficient will not be kept because the one worked out from the row's
// angles differs. It uses a material of its own, so m_workMaterial is not disturbed, and leaves
// the telling to OnEditPaste, which gives one message for the whole paste.
void MaterialTable::NoteRecalculated(int rec, int field, float value)
{
    VekKervMaterial fresh;
    fresh.m_dPhi = FieldFloat(F::Phi);
    fresh.m_dWallSoilfric_Ratio = FieldFloat(F::DeltaPhi);
    fresh.m_dBeta = FieldFloat(F::Beta);
    fresh.m_dCw_C_Ratio = FieldFloat(F::CwC);
    // The computed array runs in field order, so field - F::Ka is its index: 0 for Ka, 3 for Kpc.
    const float computed = fresh.ComputedCoefficients()[static_cast<size_t>(field - F::Ka)];
    // The cells show three decimals, so a difference within 0.001 counts as rounding. A pasted
    // 0.330 against a computed 0.333 is noted; 0.3333 against 0.333 is not.
    if (std::fabs(computed - value) > 0.001f && FieldInt(F::Mode) == Calculated)
        m_recalculatedRecords.push_back(rec);
}

void MaterialTable::OnPasteIntoLockedCell(int rec, int field, const QString& text)
{
    // A computed coefficient keeps its value; the user is told when the pasted one differed.
    bool number = false;
    const float value = text.trimmed().toFloat(&number);
    // Text that is not a number is passed over without a note, as there is no value to compare.
    if (number && field >= F::Ka && field <= F::Kpc)
        NoteRecalculated(rec, field, value);
}

// Holds the tests shared by ValidateField, which shows messages, and ValidateRec, which does not.
// It also changes cells: blank angles become 0, a name may be made unique, and coefficients may be
// recomputed before their range is tested.
bool MaterialTable::CheckField(int rec, int field, bool show)
{
    auto range = [&](const FieldRule& rule) { return RuleAccepts(field, rule, show); };
    const bool coefficient = field >= F::Ka && field <= F::Kpc;
    // Computed coefficients are replaced when saved; pasted user values are range-tested as typed ones.
    if (coefficient && IsPasting() && FieldInt(F::Mode) == Calculated) {
        NoteRecalculated(rec, field, FieldFloat(field));
        return true;
    }
    // Applies to typed rows. During a paste a blank angle stays blank and goes to its range test
    // as it is.
    if (field >= F::Phi && field <= F::CwC && IsBlank(field) && !IsPasting())
        SetFieldValue(field, 0.0);
    switch (field) {
    case F::Description:
        if (!NameAccepted(field, show))
            return false;
        // A pasted name is made unique in SaveRec instead, so the cell keeps the pasted text until
        // then.
        if (!IsPasting())
            SetFieldValue(F::Description, MakeNameUnique(FieldText(F::Description), rec));
        return true;
    case F::E0:
        return range(FieldRules::MaterialE);
    case F::UnitWeight:
        // A blank weight would be stored as 0: the soil's weight is typed, never assumed.
        return StringCheck(F::UnitWeight, show) != 0 && range(FieldRules::MaterialUnitWeight);
    case F::K0:
        // A blank K0 reads as 0, which the rule refuses.
        return range(FieldRules::MaterialK0);
    case F::Mode:
        if (StringCheck(F::Mode, show) == 0)
            return false;
        // The choice of mode decides which cells are open, so their states follow at once instead
        // of waiting for the row to be reloaded.
        SetCoefficientCellStates(rec, FieldInt(F::Mode), FieldInt(F::Drainage));
        return true;
    case F::Phi:
        return range(FieldRules::MaterialPhi);
    case F::DeltaPhi:
        return range(FieldRules::MaterialDeltaPhi);
    case F::Beta:
        return range(FieldRules::MaterialBeta);
    case F::CwC:
        return range(FieldRules::MaterialCwC);
    case F::Ka:
    case F::Kp:
        // Recomputing first means the range test judges the value that belongs to the angles, not
        // what the cell held before.
        if (FieldInt(F::Mode) == Calculated)
            UpdateEarthPressure();
        return range(field == F::Ka ? FieldRules::MaterialKa : FieldRules::MaterialKp);
    case F::Kac:
    case F::Kpc:
        // In user mode this fills a blank cell from Ka or Kp before the range test, which is why
        // ValidateField does not demand a value for Kac and Kpc.
        UpdateCohesionCoefficient(field == F::Kac, field);
        return range(field == F::Kac ? FieldRules::MaterialKac : FieldRules::MaterialKpc);
    case F::Kr:
        return range(FieldRules::MaterialKr);
    case F::C0:
        return range(FieldRules::MaterialCohesion);
    case F::Y0:
        return range(FieldRules::MaterialReferenceLevel);
    case F::Drainage:
        return StringCheck(F::Drainage, show) != 0 && range(FieldRules::MaterialDrainage);
    default:
        return true;
    }
}

int MaterialTable::ValidateField(int rec, int field)
{
    // The angles must be filled unless the coefficients are user specified, when their cells do
    // not apply. Since the blank test comes before CheckField, a typed angle left blank is refused
    // here, while ValidateRec lets CheckField turn it into 0.
    const bool angle = field >= F::Phi && field <= F::CwC;
    const bool needsValue = field <= F::Mode || field == F::Ka || field == F::Kp || field == F::Kr || field == F::C0 ||
                            (angle && FieldInt(F::Mode) != UserSpecified);
    if (needsValue && StringCheck(field, 1) == 0)
        return 0;
    return CheckField(rec, field, true) ? 1 : 0;
}

int MaterialTable::ValidateRec(int rec)
{
    // Every field is checked, so that a record not stored names all it lacks;
    // the angles (whose blanks become 0) and the coefficients worked out from
    // them only while the fields before them hold.
    bool valid = NameAccepted(F::Description, false);
    // CheckField stands before && valid so that it still runs after an earlier failure. An invalid
    // E0, for example, does not stop the test of c0, but fields Phi to Kpc are then passed over.
    for (int field = F::E0; field <= F::ShapeFactor; ++field)
        if (valid || field < F::Phi || field > F::Kpc)
            valid = CheckField(rec, field, false) && valid;
    return valid ? 1 : 0;
}

// Puts "Copy of " in front until no other material has the name. If "Clay" and "Copy of Clay"
// exist, a further "Clay" becomes "Copy of Copy of Clay". The loop ends because the name grows
// with each turn and the list is finite.
QString MaterialTable::MakeNameUnique(QString name, int rec) const
{
    const auto& materials = Model().m_materials;
    auto taken = [&](const QString& candidate) {
        // The record's own entry is skipped, or saving a material under its unchanged name would
        // rename it.
        for (size_t i = 0; i < materials.size(); ++i)
            if (static_cast<int>(i) != rec - 1 && materials[i].Name() == candidate)
                return true;
        return false;
    };
    while (taken(name))
        name = "Copy of " + name;
    return name;
}

void MaterialTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    VekKervMaterial& m = Model().m_materials[static_cast<size_t>(rec - 1)];
    // Pasted rows are made unique here, against the names stored so far, so equal names within one
    // pasted block are told apart as well.
    m.SetName(IsPasting() ? MakeNameUnique(FieldText(F::Description), rec) : FieldText(F::Description));
    m.m_dEref = FieldFloat(F::E0) / D(Dimension::Stress);
    m.m_dUnitWeight = FieldFloat(F::UnitWeight) / D(Dimension::UnitWeight);
    m.m_dKref = FieldFloat(F::K0);
    m.m_nIEpc = FieldInt(F::Mode);
    if (m.m_nIEpc == Calculated) {
        m.m_dPhi = FieldFloat(F::Phi);
        m.m_dWallSoilfric_Ratio = FieldFloat(F::DeltaPhi);
        m.m_dBeta = FieldFloat(F::Beta);
        m.m_dCw_C_Ratio = FieldFloat(F::CwC);
        // Worked out after the angles are stored, because ComputedCoefficients reads them from the
        // material itself.
        const std::array<float, 4> k = m.ComputedCoefficients();
        bool differs = false;
        for (int i = 0; i < 4; ++i)
            differs = differs || std::fabs(k[static_cast<size_t>(i)] - FieldFloat(F::Ka + i)) > 0.001f;
        // During a paste the differences were already noted for the single message in OnEditPaste;
        // asking here would interrupt once per row.
        if (differs && !IsPasting())
            Ask("Computed values of Ka, Kp, Kac or Kpc differ from the values entered into the record. Saving only "
                "computed values.",
                ITablePrompter::Buttons::Ok);
        m.StoreComputedCoefficients();
    } else {
        m.m_dKa = FieldFloat(F::Ka);
        m.m_dKp = FieldFloat(F::Kp);
        m.m_dKac = FieldFloat(F::Kac);
        m.m_dKpc = FieldFloat(F::Kpc);
    }
    m.m_dKratio = FieldFloat(F::Kr);
    m.m_dRefCohesion = FieldFloat(F::C0) / D(Dimension::Stress);
    m.m_dRefLevel = StoredLength(FieldFloat(F::Y0));
    // The inverse of the factor in LoadRec, length over stress, so that a gradient loaded and
    // saved unchanged keeps its value apart from rounding.
    const double perLength = D(Dimension::Length) / D(Dimension::Stress);
    m.m_dCohesionGradient = FieldFloat(F::CGradient) * perLength;
    m.m_dEGradient = FieldFloat(F::EGradient) * perLength;
    m.m_nDrain_Undrain = FieldInt(F::Drainage);
    // Written for drained materials too. LoadRec put the stored values into these cells even where
    // they do not show, so this gives back what was there.
    m.m_dShapeFac = FieldFloat(F::ShapeFactor);
    m.m_nEffParamRef = FieldInt(F::EffectiveMaterial);
    m.InitialiseSeismic();
    MarkModified();
    Broadcast(UpdateHint::MaterialsChanged, false);
}

// Keeps material numbers pointing at the same soil after the list changed. A missed reference
// would silently move a layer or node to a neighbouring material, so a new place that stores a
// material number must be added here.
void MaterialTable::RenumberReferences(int first, int last, int shift)
{
    // Deleting first..last (shift 0): later numbers close the gap, the deleted
    // ones become 0. Inserting before first: numbers from first rise by shift.
    const int removed = last - first + 1;
    // Deleting 2 to 3 turns 5 into 3, 3 into 0 and leaves 1. Inserting two before 3 turns 3 into 5
    // and leaves 2. When deleting from 1 or later, a reference of 0, meaning no material, stays 0.
    auto renumber = [&](int ref) {
        if (shift > 0)
            return ref >= first ? ref + shift : ref;
        if (ref > last)
            return ref - removed;
        return ref >= first ? 0 : ref;
    };
    for (auto& stage : Model().m_stages) {
        for (int side = 0; side < 2; ++side)
            for (auto& layer : stage.Layers(side))
                layer.m_Material.SetRef(renumber(layer.GetMaterial()));
        for (auto& node : stage.m_vNodes) {
            node.m_nLeftZone = renumber(node.m_nLeftZone);
            node.m_nRightZone = renumber(node.m_nRightZone);
        }
    }
    for (auto& material : Model().m_materials)
        material.m_nEffParamRef = renumber(material.m_nEffParamRef);
}

// Lists where a material is used, for the question asked before it is deleted. A line reads, for
// example, "Stage 0 (Initial): left layers 1, 3; node 4": layers and nodes are counted from 1,
// stages from 0.
QStringList MaterialTable::UsesOf(int material) const
{
    auto numbers = [](const QList<int>& list) {
        QStringList texts;
        for (int n : list)
            texts << QString::number(n);
        return texts.join(", ");
    };
    QStringList uses;
    const auto& stages = Model().m_stages;
    for (size_t s = 0; s < stages.size(); ++s) {
        QStringList parts;
        for (int side = 0; side < 2; ++side) {
            QList<int> layers;
            const auto& list = stages[s].Layers(side);
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].GetMaterial() == material)
                    layers << static_cast<int>(i) + 1;
            if (!layers.isEmpty())
                parts << QString("%1 layer%2 %3").arg(side == 0 ? "left" : "right", layers.size() > 1 ? "s" : "",
                                                       numbers(layers));
        }
        QList<int> nodes;
        // A node with the material on both sides is listed once.
        for (size_t i = 0; i < stages[s].m_vNodes.size(); ++i)
            if (stages[s].m_vNodes[i].m_nLeftZone == material || stages[s].m_vNodes[i].m_nRightZone == material)
                nodes << static_cast<int>(i) + 1;
        if (!nodes.isEmpty())
            parts << QString("node%1 %2").arg(nodes.size() > 1 ? "s" : "", numbers(nodes));
        // Name and uses go in with one arg call, which replaces both places together, so a stage
        // name containing something like %3 is not taken for a place to fill.
        if (!parts.isEmpty())
            uses << QString("Stage %1 (%2): %3").arg(s).arg(stages[s].Name(), parts.join("; "));
    }
    QStringList effective;
    for (const VekKervMaterial& other : Model().m_materials)
        if (other.m_nEffParamRef == material)
            effective << other.Name();
    if (!effective.isEmpty())
        uses << "Effective stress parameters of " + effective.join(", ");
    return uses;
}

// Asks before deleting materials still in use, with one question for the whole selection. Cancel
// returns before anything has changed; otherwise the references named in the question become 0 in
// RenumberReferences.
bool MaterialTable::OnEditDelete(int first, int last)
{
    QString question;
    const int count = static_cast<int>(Model().m_materials.size());
    // Keeps to existing materials, as the selection may take in the append record: deleting 3 to 5
    // of 4 materials looks at 3 and 4.
    for (int material = std::max(first, 1); material <= std::min(last, count); ++material) {
        const QStringList uses = UsesOf(material);
        if (!uses.isEmpty())
            question += QString("Material %1 \"%2\" is used by:\n  %3\n")
                            .arg(material)
                            .arg(Model().m_materials[static_cast<size_t>(material - 1)].Name(), uses.join("\n  "));
    }
    if (!question.isEmpty() &&
        Ask(question + "Deleting it leaves them without that soil (\"None\"). Delete it?",
            ITablePrompter::Buttons::OkCancel) == ITablePrompter::Answer::Cancel)
        return false;
    return MaterialListTable::OnEditDelete(first, last);
}

// Makes the same change to every stage's MEFP list as was made to the materials, so that entry i
// still belongs to material i. It must run after the material list has changed, because it takes
// the new length from there.
void MaterialTable::KeepMefpListsInStep(int kind, int first, int last, int count)
{
    const auto& nodes = CurrentStage().m_vNodes;
    VekKervMefp fresh;
    fresh.m_dBLeft = fresh.m_dBRight = 0.0;
    // New entries start at the level of the current stage's first node, the same for every stage.
    // With no nodes the level is 0, since front() on an empty vector is undefined.
    fresh.m_dYoLeft = fresh.m_dYoRight = nodes.empty() ? 0.0 : nodes.front().m_dLevel;
    const size_t materials = Model().m_materials.size();
    for (auto& stage : Model().m_stages) {
        ChangeRecords(stage.m_vMefp, kind, first, last, count, fresh);
        // Evens out a list whose length did not match the materials before the change: missing
        // entries are added at the end and surplus ones cut off.
        stage.m_vMefp.resize(materials, fresh);
    }
}

void MaterialTable::ChangeRecs(int kind, int first, int last, int count)
{
    // Other kinds of change do not alter the number of materials here, so neither the numbers nor
    // the MEFP lists need adjusting.
    if (kind != RecDelete && kind != RecAppend && kind != RecInsert)
        return;
    // The materials change first. Appending needs no renumbering because the new ones come after
    // the existing numbers; inserting and deleting do.
    ChangeRecords(Model().m_materials, kind, first, last, count);
    if (kind == RecDelete)
        RenumberReferences(first, last, 0);
    else if (kind == RecInsert)
        RenumberReferences(first, last, count);
    KeepMefpListsInStep(kind, first, last, count);
    MarkModified();
    Broadcast(UpdateHint::MaterialsChanged, true);
}

KervInputTable::UpdateAction MaterialTable::DoUpdateTableView(long hint)
{
    // MaterialsChanged is not listed, although this grid broadcasts it after its own edits. Units
    // are listed because the headers and decimals set in DefineTable depend on them.
    return RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::AnalysisDone, UpdateHint::ResultsInvalidated});
}

// --- Seismic materials ------------------------------------------------------------------

namespace {
// The values are the column numbers of the seismic grid, so their order must match the headers and
// the Add calls in DefineTable.
enum SeismicField : int { Name = 1, Dry, Saturated, Pervious, KhDerivation, R, Kh, Fp, Ess, EssGradient };
}

int CSeismicMatsTable::SeismicMethod()
{
    return CurrentStage().m_Seismic.GetMethod();
}

// Reads the cell and not the stored material, so the answer follows a choice that is not saved
// yet. 1 is the position of "Calculated" in the list.
bool CSeismicMatsTable::KhCalculatedCell() const
{
    return FieldInt(KhDerivation) == 1;
}

void CSeismicMatsTable::DefineTable()
{
    const QString weight = Label(Dimension::UnitWeight);
    Header(1, 3, 0, 0, "Material");
    const QStringList headers = {"Description", "Dry unit\nweight\n" + weight, "Saturated\nunit weight\n" + weight,
                                 "Pervious/\nImpervious", "Derivation\nof Kh", "r", "Kh", "Fp",
                                 "Ess\n" + Label(Dimension::Stress),
                                 "Gradient\nEss\n[" + BareLabel(Dimension::Stress) + "/" +
                                     BareLabel(Dimension::Length) + "]"};
    for (int field = 1; field <= static_cast<int>(headers.size()); ++field)
        Header(1, 3, field, field, headers[field - 1]);
    AddStringField(20, "Material name");
    // Unit weights to 0.01 kN/m³ or finer, in the unit the headers name.
    const int weightDecimals = DecimalsFor(10.0, D(Dimension::UnitWeight));
    AddFloatField(9, weightDecimals, 'f', "Dry density of soil");
    AddFloatField(9, weightDecimals, 'f', "Saturated density of soil");
    AddComboField(11, {"Impervious", "Pervious"}, "Choose whether soil is highly pervious to water or impervious");
    AddComboField(11, {"Calculated", "User Specified"}, "Select calculated or user specified Kh");
    AddFloatField(7, 2, 'f', "r value for calculation of Kh (EN 1998-5:2004)");
    AddFloatField(7, 3, 'f', "Soil Kh value");
    AddFloatField(7, 2, 'f', "Factor Fp for calculating seismic pressure using Woods method");
    // Ess to 1 kPa and its gradient to 1 kPa/m, as E0.
    AddUnitField(7, 1000.0, D(Dimension::Stress), "Small strain stiffness for seismic deformation of soil");
    AddUnitField(9, 1000.0, D(Dimension::Stress) / D(Dimension::Length),
                 "Increase in small strain stiffness with depth (y0 from material table)");
    SetUp("Seismic material properties", static_cast<int>(Model().m_materials.size()), true, NoResults());
}

void CSeismicMatsTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekKervMaterial& m = Model().m_materials[static_cast<size_t>(rec - 1)];
    const auto& s = m.m_Seismic;
    // Unit weights in the unit the header names (not force over length cubed,
    // which differs when the force unit is not the unit weight's own).
    const double weight = D(Dimension::UnitWeight);
    SetFieldValue(Name, m.Name());
    SetFieldValue(Dry, s.m_dDryDensity * weight);
    SetFieldValue(Saturated, s.m_dSatDensity * weight);
    // The list has "Impervious" first, so pervious soil is item 2. SaveRec turns it back with the
    // same test.
    SetFieldInt(Pervious, s.m_cPervious ? 2 : 1);
    SetFieldInt(KhDerivation, s.m_cKhCalculated ? 1 : 2);
    SetFieldValue(R, s.m_dR);
    // A calculated Kh is worked out for the current stage and not taken from the store. The call
    // takes the material's index from 0, hence rec - 1.
    SetFieldValue(Kh, s.m_cKhCalculated ? Model().CalcSeismicKh(rec - 1, m_doc.m_nCurrentStage, s.m_dR) : s.m_dKh);
    SetFieldValue(Fp, s.m_dFp);
    SetFieldValue(Ess, s.m_dSmallStrainE * D(Dimension::Stress));
    SetFieldValue(EssGradient, s.m_dSmallStrainEGradient * static_cast<float>(D(Dimension::Stress)) /
                                   static_cast<float>(D(Dimension::Length)));
    // Comes last because it reads the derivation cell filled above.
    SetCellStates(rec);
}

// Opens r or Kh, whichever is the input under the chosen derivation. Fp depends on the seismic
// method of the current stage, not on the material. The name is locked here, as it is edited in
// the materials grid.
void CSeismicMatsTable::SetCellStates(int rec)
{
    const bool calculated = KhCalculatedCell();
    SetDisplayFlag(rec, Name, CellReadOnly);
    SetDisplayFlag(rec, R, calculated ? CellEditable : CellDimmed);
    SetDisplayFlag(rec, Kh, calculated ? CellReadOnly : CellEditable);
    SetDisplayFlag(rec, Fp, SeismicMethod() != 0 ? CellEditable : CellDimmed);
}

void CSeismicMatsTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    auto& s = Model().m_materials[static_cast<size_t>(rec - 1)].m_Seismic;
    const double weight = 1.0 / D(Dimension::UnitWeight);
    s.m_dDryDensity = FieldFloat(Dry) * weight;
    s.m_dSatDensity = FieldFloat(Saturated) * weight;
    s.m_cPervious = FieldInt(Pervious) == 2 ? 1 : 0;
    // r or Kh by the derivation the record holds now.
    s.m_cKhCalculated = KhCalculatedCell() ? 1 : 0;
    // Just the value in use is written. The other keeps what the material had, so a typed Kh is
    // still stored after switching to calculated and back.
    if (s.m_cKhCalculated)
        s.m_dR = FieldFloat(R);
    else
        s.m_dKh = FieldFloat(Kh);
    if (SeismicMethod() == 1)
        s.m_dFp = FieldFloat(Fp);
    s.m_dSmallStrainE = static_cast<float>(FieldFloat(Ess) / D(Dimension::Stress));
    s.m_dSmallStrainEGradient =
        FieldFloat(EssGradient) * static_cast<float>(D(Dimension::Length)) / static_cast<float>(D(Dimension::Stress));
    MarkModified();
    Broadcast(UpdateHint::MaterialsChanged, false);
    // Checked after the new values are in the model. If the check fails, the nodes are generated
    // again and the user is told, since results and inputs tied to nodes may look different
    // afterwards.
    if (!m_doc.CheckSeismicFinalStage()) {
        m_doc.GenerateNodes();
        Ask("Nodes have been regenerated to allow dynamic water force to be applied at the correct node level.",
            ITablePrompter::Buttons::Ok);
    }
}

bool CSeismicMatsTable::CheckField(int rec, int field, bool show)
{
    auto range = [&](const FieldRule& rule) { return RuleAccepts(field, rule, show); };
    switch (field) {
    case Dry:
    case Saturated:
        return range(field == Dry ? FieldRules::SeismicDryDensity : FieldRules::SeismicSaturatedDensity);
    // Changing the derivation swaps which of r and Kh is open, so the cell states are renewed
    // while the row is still being edited.
    case KhDerivation:
        SetCellStates(rec);
        return true;
    case R:
        // r is tested just when Kh is calculated from it, and Kh below just when it is typed, so
        // an unused value cannot block the record.
        return !KhCalculatedCell() || range(FieldRules::SeismicR);
    case Kh:
        return KhCalculatedCell() || range(FieldRules::SeismicKh);
    case Fp:
        return range(FieldRules::SeismicFp);
    case Ess:
        return range(FieldRules::SmallStrainE);
    case EssGradient:
        return range(FieldRules::SmallStrainEGradient);
    default:
        return true;
    }
}

int CSeismicMatsTable::ValidateField(int rec, int field)
{
    const bool khValue = field >= R && field <= Ess;
    if ((!khValue || KhCalculatedCell()) && StringCheck(field, 1) == 0)
        return 0;
    return CheckField(rec, field, true) ? 1 : 0;
}

// Begins at the dry weight, as the name is not edited here, and stops at the first field that
// fails.
int CSeismicMatsTable::ValidateRec(int rec)
{
    for (int field = Dry; field <= EssGradient; ++field)
        if (!CheckField(rec, field, false))
            return 0;
    return 1;
}

int CSeismicMatsTable::ValidateMove(int /*kind*/, int /*rec*/)
{
    return Refuse(kMaterialsOnlyThere, true);
}

KervInputTable::UpdateAction CSeismicMatsTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {UpdateHint::StageData(StageDataKind::AnalysisMethod), UpdateHint::UnitsChanged,
                             UpdateHint::AnalysisDone, UpdateHint::ResultsInvalidated, UpdateHint::MaterialsChanged});
}

// --- MEFP -----------------------------------------------------------------------------------

void MefpTable::DefineTable()
{
    auto& list = CurrentStage().m_vMefp;
    const size_t materials = Model().m_materials.size();
    // LoadRec and SaveRec index this list by material without a check, so it is brought to the
    // right length before rows are shown. Since that alters the model, it is marked as modified.
    if (list.size() != materials) {
        list.resize(materials);
        MarkModified();
    }
    const QString stress = BareLabel(Dimension::Stress);
    const QString length = BareLabel(Dimension::Length);
    Header(1, 3, 1, 1, "Material");
    Header(1, 1, 2, 4, "Left");
    Header(1, 1, 5, 7, "Right");
    for (int side = 0; side < 2; ++side) {
        // Three columns per side: the left side takes fields 2 to 4 and the right side 5 to 7.
        const int col = 2 + 3 * side;
        Header(2, 3, col, col, "a\n[" + stress + "/" + length + "]");
        Header(2, 3, col + 1, col + 1, "yo\n[" + length + "]");
        Header(2, 3, col + 2, col + 2, "b\n[" + stress + "]");
    }
    AddStringField(20, {});
    for (int field = 2; field <= 7; ++field)
        AddFloatField(6, 2, 'f', {});
    SetUp("MEFP Parameters", static_cast<int>(materials), true, NoResults());
}

void MefpTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekKervMefp& mefp = CurrentStage().m_vMefp[static_cast<size_t>(rec - 1)];
    const double gradient = D(Dimension::Stress) / D(Dimension::Length);
    SetFieldValue(1, Model().m_materials[static_cast<size_t>(rec - 1)].Name());
    SetDisplayFlag(rec, 1, CellReadOnly);
    // The order must match the columns, a, yo, b for the left and then for the right. a is a
    // stress per length, yo a length and b a stress, so each takes a different factor.
    const double values[] = {mefp.m_dALeft * gradient,  mefp.m_dYoLeft * D(Dimension::Length),
                             mefp.m_dBLeft * D(Dimension::Stress), mefp.m_dARight * gradient,
                             mefp.m_dYoRight * D(Dimension::Length), mefp.m_dBRight * D(Dimension::Stress)};
    for (int i = 0; i < 6; ++i)
        SetFieldValue(2 + i, values[i]);
}

void MefpTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    VekKervMefp& mefp = CurrentStage().m_vMefp[static_cast<size_t>(rec - 1)];
    const double gradient = D(Dimension::Length) / D(Dimension::Stress);
    // Cuts the quotient to float precision before it is stored in b, so no digits beyond those of
    // the typed float are kept.
    auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    mefp.m_dALeft = FieldFloat(2) * gradient;
    mefp.m_dYoLeft = StoredLength(FieldFloat(3));
    mefp.m_dBLeft = single(FieldFloat(4) / D(Dimension::Stress));
    mefp.m_dARight = FieldFloat(5) * gradient;
    mefp.m_dYoRight = StoredLength(FieldFloat(6));
    mefp.m_dBRight = single(FieldFloat(7) / D(Dimension::Stress));
    MarkModified();
}

// Sorts hints into three groups. Changed units, materials or a finished analysis rebuild the grid
// in any case. Stage changes and invalidated results rebuild it if the current stage uses MEFP and
// close it if not. Other hints are ignored.
KervInputTable::UpdateAction MefpTable::DoUpdateTableView(long hint)
{
    if (RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::AnalysisDone, UpdateHint::MaterialsChanged}) ==
        UpdateAction::Rebuild)
        return UpdateAction::Rebuild;
    if (RebuildFor(hint, {UpdateHint::StageListChanged, UpdateHint::StageSelected, UpdateHint::StagePrevious,
                          UpdateHint::StageNext, UpdateHint::ResultsInvalidated}) == UpdateAction::Ignore)
        return UpdateAction::Ignore;
    // Asked after the stage has changed, so it is the newly shown stage that decides whether the
    // grid stays open.
    return CurrentStage().m_Analysis.GetMefp() == 1 ? UpdateAction::Rebuild : UpdateAction::Close;
}
