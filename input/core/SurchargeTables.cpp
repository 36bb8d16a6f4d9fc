/*
 * Lets the user edit the model's surcharges and struts as table records. Each table defines its
 * columns, fills them from the model in LoadRec, checks them in ValidateField and ValidateRec, and
 * writes them back in SaveRec. Records count from 1 and the model's lists from 0. The model keeps
 * base units: loading multiplies by the factor of the shown unit and saving undoes it, so the two
 * methods must stay mirror images. Strut edits also drop nodes and seismic loads, which surcharge
 * edits leave alone.
 */
#include "input/core/SurchargeTables.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/data/FactorParam.h"

#include <cmath>

using namespace Pelix;
using Pelix::Data::VekKervStrut;
using Pelix::Data::VekSurcharge;
using Pelix::VekGlobal::FactorParam;
using Pelix::VekGlobal::FactorType;
using S = LoadTable::SurchargeField;

namespace {

// These are the stored codes. The first two equal the positions of "No factoring" and "User spec."
// in the combo; the third stands for every later entry, whose type is stored separately.
enum SurchargeFactoring : int { NoFactoring = 1, UserFactorEntry = 2, FactorOfType = 3 };
// Positions in the type combo, so they must keep to the order of "UDL" and "Strip" there. The
// model stores a flag instead.
enum SurchargeType : int { Udl = 1, Strip = 2 };

} // namespace

// Shared by both tables. The hints they broadcast themselves after a save, SurchargesChanged and
// StrutsChanged, are not among those listed.
KervInputTable::UpdateAction LoadTableUpdate(long hint)
{
    return KervInputTable::RebuildFor(hint, {UpdateHint::UnitsChanged, UpdateHint::StageListChanged,
                                             UpdateHint::StageSelected, UpdateHint::StagePrevious,
                                             UpdateHint::StageNext, UpdateHint::Relayout, UpdateHint::AnalysisDone,
                                             UpdateHint::ResultsInvalidated});
}

// --- Surcharges -------------------------------------------------------------------------

void LoadTable::DefineTable()
{
    // The stage fields come first because the base class addresses them as fields 1 and 2. The
    // fields added below must follow in the order of SurchargeField, as must the headers.
    DefineStageFields("Surcharge", "Enter stage number to apply surcharge",
                      "Enter stage number to remove surcharge (blank if never removed)");
    const QString length = Label(Dimension::Length);
    const QStringList headers = {"Side", "Level\n" + length, "Type", "Pressure\n" + Label(Dimension::Stress),
                                 "Factor Type\n", "Partial Factor\n", "Offset\n" + length, "Width\n" + length, "Ks"};
    for (int field = S::Side; field <= S::Ks; ++field)
        Header(1, 2, field, field, headers[field - S::Side]);
    // These two must stay first: LoadRec, SaveRec and IsUserFactor rely on positions 1 and 2.
    QStringList factorTypes = {"No factoring", "User spec."};
    const auto code = Model().m_nodeGenParams.GetFactorSetType();
    // Only types active in the model's factor set are offered, so the position of a type differs
    // between sets. That is why a type is loaded and saved by its description and not by its
    // position.
    for (int type = 6; type <= 41; ++type)
        if (FactorParam::IsActive(static_cast<FactorType>(type), code))
            factorTypes << FactorParam::Description(static_cast<FactorType>(type));
    SetFieldDefault(AddComboField(8, {"Left", "Right"}, "Select which side of the wall"), "Left");
    AddFloatField(10, 2, 'f', "Level surcharge is applied (can be at or between nodes)");
    SetFieldDefault(AddComboField(8, {"UDL", "Strip"}, "Toggle between UDL and Strip surcharge"), "UDL");
    // The pressure to 0.01 kPa.
    AddUnitField(10, 10.0, D(Dimension::Stress), "Positive pressure downwards, negative pressure upwards");
    SetFieldDefault(AddComboField(12, factorTypes, {}), "No factoring");
    AddFloatField(12, 2, 'f', {});
    AddFloatField(10, 2, 'f', "Distance from line of wall to nearest edge of strip surcharge");
    AddFloatField(10, 2, 'f', "Width of strip surcharge");
    AddFloatField(8, 2, 'f', {});
    SetUp("Surcharges", static_cast<int>(Model().m_surcharges.size()), false, NoResults());
}

bool LoadTable::IsStrip() const
{
    // Reads the field as it stands in the table, not the stored record, so a type just changed
    // counts before it is saved.
    return FieldInt(S::Type) == Strip;
}

bool LoadTable::IsUserFactor() const
{
    return FieldInt(S::FactorKind) == UserFactorEntry;
}

void LoadTable::SetStripStates(int rec)
{
    // A UDL has no offset, width or Ks, so these cells become not applicable, and likewise the
    // factor unless the user enters it. Run it again whenever the type or factor kind changes.
    for (int field : {S::Offset, S::Width, S::Ks})
        SetDisplayFlag(rec, field, IsStrip() ? CellEditable : CellNotApplicable);
    SetDisplayFlag(rec, S::UserFactor, IsUserFactor() ? CellEditable : CellNotApplicable);
}

void LoadTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekSurcharge& s = Model().m_surcharges[static_cast<size_t>(rec - 1)];
    LoadStages(s.m_nStageIn, s.m_nStageOut);
    // The model holds 0 for left and the combo counts from 1, so 0 shows entry 1 and anything else
    // entry 2. SaveRec turns entry 2 back into 1.
    SetFieldInt(S::Side, s.m_nLoadSide != 0 ? 2 : 1);
    SetFieldValue(S::Level, s.m_dLevelLoad * D(Dimension::Length));
    SetFieldValue(S::Pressure, s.m_dVertLoadIntensity * D(Dimension::Stress));
    if (s.m_nLoadFactoring == NoFactoring)
        SetFieldInt(S::FactorKind, 1);
    else if (s.m_nLoadFactoring == UserFactorEntry)
        SetFieldInt(S::FactorKind, 2);
    else
        SetFieldValue(S::FactorKind, FactorParam::Description(static_cast<FactorType>(s.m_nFactorType)));
    SetFieldValue(S::UserFactor, s.m_dLoadFactor);
    // The stored uniform flag decides the type (an offset may be -1 for a strip too).
    SetFieldInt(S::Type, s.m_nIsUniformLoad == 1 ? Udl : Strip);
    // For a UDL the three fields are not filled, so the -1 that SaveRec stores for them is not
    // shown as a value.
    if (s.m_nIsUniformLoad != 1) {
        SetFieldValue(S::Offset, s.m_dOffsetLoad * D(Dimension::Length));
        SetFieldValue(S::Width, s.m_dWidthLoad * D(Dimension::Length));
        SetFieldValue(S::Ks, s.m_dKs);
    }
    // Comes last because it reads the type and factor fields set above.
    SetStripStates(rec);
}

void LoadTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    VekSurcharge& s = Model().m_surcharges[static_cast<size_t>(rec - 1)];
    s.m_nStageIn = StageIn();
    s.m_nStageOut = StageOut();
    s.m_nLoadSide = FieldInt(S::Side) == 2 ? 1 : 0;
    // With a length factor of 3.28084 (feet), a typed 32.8084 is stored as 10 m.
    s.m_dLevelLoad = FieldFloat(S::Level) / D(Dimension::Length);
    s.m_dVertLoadIntensity = FieldFloat(S::Pressure) / D(Dimension::Stress);
    // Each choice writes just what it needs: the user's factor stays in the model when another
    // kind is chosen, and LoadRec still puts it in its field. A position below 1 changes nothing.
    const int factor = FieldInt(S::FactorKind);
    if (factor == 1) {
        s.m_nLoadFactoring = NoFactoring;
    } else if (factor == 2) {
        s.m_nLoadFactoring = UserFactorEntry;
        s.m_dLoadFactor = FieldFloat(S::UserFactor);
    } else if (factor > 2) {
        // Looks the type up by its text, the reverse of the description set in LoadRec.
        s.m_nFactorType = FactorParam::StringToID(FieldText(S::FactorKind), static_cast<FactorType>(5));
        s.m_nLoadFactoring = FactorOfType;
    }
    if (IsStrip()) {
        s.m_dOffsetLoad = FieldFloat(S::Offset) / D(Dimension::Length);
        s.m_dWidthLoad = FieldFloat(S::Width) / D(Dimension::Length);
        s.m_dKs = FieldFloat(S::Ks);
        s.m_nIsUniformLoad = 0;
    } else {
        // Clears what an earlier strip may have left. The flag below, not these -1 values, makes
        // the record a UDL when it is loaded again.
        s.m_dOffsetLoad = s.m_dWidthLoad = s.m_dKs = -1.0;
        s.m_nIsUniformLoad = 1;
    }
    MarkModified();
    Broadcast(UpdateHint::SurchargesChanged, true);
}

void LoadTable::ChangeRecs(int kind, int first, int last, int count)
{
    ChangeRecords(Model().m_surcharges, kind, first, last, count);
    MarkModified();
    Broadcast(UpdateHint::SurchargesChanged, true);
}

bool LoadTable::CheckField(int field, bool show)
{
    auto range = [&](const FieldRule& rule) { return RuleAccepts(field, rule, show); };
    switch (field) {
    case S::In:
        // Stage 0 is the ground at rest, which no surcharge loads.
        return StageInAccepted(1, show);
    case S::Out:
        return StageOutAccepted("surcharge", show);
    case S::Level:
        return range(FieldRules::Level);
    case S::UserFactor:
        // A field that does not apply is accepted whatever it holds, so a leftover value cannot
        // block the record.
        return !IsUserFactor() || range(FieldRules::PartialFactor);
    case S::Offset:
    case S::Width:
        // A blank offset or width passes this range check; for a strip, ValidateRec puts both
        // through StringCheck first.
        return !IsStrip() || IsBlank(field) || range(field == S::Offset ? FieldRules::SurchargeOffset : FieldRules::SurchargeWidth);
    case S::Ks:
        return !IsStrip() || range(FieldRules::SurchargeKs);
    default:
        return true;
    }
}

int LoadTable::ValidateField(int rec, int field)
{
    // Done before the checks, so the dependent cells follow the new choice at once.
    if (field == S::Type || field == S::FactorKind)
        SetStripStates(rec);
    const bool stripOnly = field == S::Offset || field == S::Width || field == S::Ks;
    const bool factorOnly = field == S::UserFactor;
    // Returns before StringCheck, which would otherwise be applied to cells that have no meaning
    // for this record.
    if ((stripOnly && !IsStrip()) || (factorOnly && !IsUserFactor()))
        return 1;
    // The stage fields skip this check because a blank there has a meaning of its own: none for
    // in, never for out.
    if (field != S::In && field != S::Out && StringCheck(field, 1) == 0)
        return 0;
    return CheckField(field, true) ? 1 : 0;
}

int LoadTable::ValidateRec(int /*rec*/)
{
    for (int field : {S::Side, S::Level, S::Type, S::Pressure})
        if (StringCheck(field, 0) == 0)
            return 0;
    // The dependent fields are required only for the type or factor kind that uses them.
    if ((IsStrip() && (StringCheck(S::Offset, 0) == 0 || StringCheck(S::Width, 0) == 0 || StringCheck(S::Ks, 0) == 0)) ||
        (IsUserFactor() && StringCheck(S::UserFactor, 0) == 0))
        return 0;
    // Repeats the field rules without messages, since a change in one field can make another one
    // invalid: a stage in raised from 2 to 5 breaks a stage out of 4.
    for (int field = S::In; field <= S::Ks; ++field)
        if (!CheckField(field, false))
            return 0;
    return 1;
}

KervInputTable::UpdateAction LoadTable::DoUpdateTableView(long hint)
{
    return LoadTableUpdate(hint);
}

// --- Struts -------------------------------------------------------------------------------

bool StrutTable::GeneratedNodes() const
{
    return Model().m_nodeGenParams.IsNodeGenerationAutomatic() == 1;
}

bool StrutTable::StabilityOnly() const
{
    return Model().m_nodeGenParams.m_bStabilityCheckOnly != 0;
}

void StrutTable::DefineTable()
{
    DefineStageFields("Strut", "Enter stage number to insert strut",
                      "Enter stage number to remove strut (blank if never removed)");
    const QString force = BareLabel(Dimension::Force);
    const QString length = BareLabel(Dimension::Length);
    const QStringList headers = {GeneratedNodes() ? "Level\n" + Label(Dimension::Length) : QString("Node\nnumber"),
                                 "Prestress\n[" + force + "/" + length + "]",
                                 "Stiffness\n[" + force + "/" + length + "/" + length + "]", "Angle\n[°]",
                                 "Lever arm\n" + Label(Dimension::Length)};
    for (int field = Place; field <= LeverArm; ++field)
        Header(1, 2, field, field, headers[field - Place]);
    // The place is a level when nodes are generated and a node number when they are not. LoadRec,
    // SaveRec and CheckField must make the same distinction, or a level would be stored as a node
    // number.
    if (GeneratedNodes())
        AddFloatField(10, 3, 'f', "Node to which the strut is applied");
    else
        AddIntField(10, "Node to which the strut is applied");
    // The prestress to 1 kN/m, the stiffness to 1 kN/m/m.
    const double perLength = D(Dimension::Force) / D(Dimension::Length);
    // Prestress is a force per length, so its factor is the force factor over the length factor.
    // Stiffness, per length once more, is divided by the length factor a second time.
    AddUnitField(10, 1000.0, perLength,
                 "Force the strut applies to the wall as it is inserted; its stiffness acts against "
                 "the movement this causes (a stiff strut keeps less). A locked-in preload: see Help");
    AddUnitField(10, 1000.0, perLength / D(Dimension::Length),
                 "Change in force in strut for a unit change in node displacement");
    AddFloatField(6, 2, 'f', "Angle of strut to horizontal ( +ve anticlockwise )");
    AddFloatField(10, 2, 'f', "Distance from neutral axis of wall to the strut ( +ve to the right )");
    SetUp("Struts", static_cast<int>(Model().m_struts.size()), false, NoResults());
}

void StrutTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekKervStrut& s = Model().m_struts[static_cast<size_t>(rec - 1)];
    LoadStages(s.m_nStageIn, s.m_nStageOut);
    // A stability check has stage 0 alone: every strut is in from it, never out.
    if (StabilityOnly()) {
        // Locked because SaveRec stores 0 and -1 for a stability check whatever these cells hold.
        SetDisplayFlag(rec, SIn, CellReadOnly);
        SetDisplayFlag(rec, SOut, CellReadOnly);
    }
    if (GeneratedNodes())
        SetFieldValue(Place, s.m_dLevelStrut * D(Dimension::Length));
    else
        SetFieldInt(Place, s.m_nNodeStrut);
    // Converted in double and rounded once, so a value shows as it was typed.
    const double perLength = D(Dimension::Force) / D(Dimension::Length);
    SetFieldValue(Prestress, s.m_dPrestress * perLength);
    SetFieldValue(Stiffness, s.m_dStiffness * perLength / D(Dimension::Length));
    SetFieldValue(Angle, s.m_dAngle);
    SetFieldValue(LeverArm, s.m_dLeverArm * D(Dimension::Length));
}

void StrutTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    // Both ways of changing the struts, here and in ChangeRecs, make this call before they touch
    // the list.
    m_doc.DeleteNodes(false, false);
    VekKervStrut& s = Model().m_struts[static_cast<size_t>(rec - 1)];
    s.m_nStageIn = StabilityOnly() ? 0 : StageIn();
    s.m_nStageOut = StabilityOnly() ? -1 : StageOut();
    if (GeneratedNodes())
        s.m_dLevelStrut = StoredLength(FieldFloat(Place));
    else
        s.m_nNodeStrut = FieldInt(Place);
    // The inverse of the factor used in LoadRec. With 0.001 for force and 1 for length, a typed
    // prestress of 50 is stored as 50000. Stiffness takes the length factor once more.
    const double lengthPerForce = D(Dimension::Length) / D(Dimension::Force);
    s.m_dPrestress = FieldFloat(Prestress) * lengthPerForce;
    s.m_dStiffness = FieldFloat(Stiffness) * lengthPerForce * D(Dimension::Length);
    s.m_dAngle = FieldFloat(Angle);
    s.m_dLeverArm = StoredLength(FieldFloat(LeverArm));
    if (!GeneratedNodes())
        m_doc.SyncStrutNodes(false); // the strut's level is its node's
    Model().DeleteSeismicLoads();
    MarkModified();
    RegenerateTableView();
    Broadcast(UpdateHint::StrutsChanged, true);
}

void StrutTable::ChangeRecs(int kind, int first, int last, int count)
{
    m_doc.DeleteNodes(false, false);
    ChangeRecords(Model().m_struts, kind, first, last, count);
    // Deleting a strut drops the seismic loads here; for other kinds of change they go when a
    // record is saved.
    if (kind == RecDelete)
        Model().DeleteSeismicLoads();
    MarkModified();
    Broadcast(UpdateHint::StrutsChanged, true);
}

bool StrutTable::CheckField(int field, bool show)
{
    switch (field) {
    case SIn:
        // Unlike a surcharge, a strut may be in from stage 0.
        return StageInAccepted(0, show);
    case SOut:
        return StageOutAccepted("strut", show);
    case Place: {
        if (GeneratedNodes())
            return RuleAccepts(field, FieldRules::Level, show);
        // The node count of the first stage is the upper limit; a model without stages gives 0.
        const int nodes = Model().m_stages.empty() ? 0 : Model().m_stages.front().NumNodes();
        return RangeCheck(FieldFloat(field), field, 0, 0, nodes, nodes, show) != 0;
    }
    case Stiffness:
        return RuleAccepts(field, FieldRules::StrutStiffness, show);
    case Angle:
        return RuleAccepts(field, FieldRules::StrutAngle, show);
    case LeverArm:
        return RuleAccepts(field, FieldRules::StrutLeverArm, show);
    default:
        return true;
    }
}

int StrutTable::ValidateField(int /*rec*/, int field)
{
    // True when the field fits a stability check: a stage in must be blank or 0, a stage out must
    // be blank, and other fields pass. A stage in of 2 is refused, but outside a stability check
    // it goes on to the normal rules.
    const bool stageZeroOnly = field == SIn ? IsBlank(SIn) || FieldInt(SIn) == 0 : field != SOut || IsBlank(SOut);
    if (StabilityOnly() && !stageZeroOnly)
        return Refuse("A stability check has stage 0 alone: struts are in from stage 0 and never removed.", true);
    if (field != SIn && field != SOut && StringCheck(field, 1) == 0)
        return 0;
    return CheckField(field, true) ? 1 : 0;
}

int StrutTable::ValidateRec(int /*rec*/)
{
    // The fields after the stage out must hold a value; the two stage fields go straight to their
    // rules, as a blank is allowed for a strut that stays. The first failure ends the check,
    // without a message from CheckField.
    for (int field = SIn; field <= LeverArm; ++field)
        if ((field > SOut && StringCheck(field, 0) == 0) || !CheckField(field, false))
            return 0;
    return 1;
}

KervInputTable::UpdateAction StrutTable::DoUpdateTableView(long hint)
{
    return LoadTableUpdate(hint);
}
