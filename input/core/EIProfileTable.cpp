/*
 * Edits two tables of the current stage: the wall's EI profile, with a level and an EI per row,
 * and the spring lengths left and right of each node. A save writes the row in stored units and
 * then passes the data on to following stages, up to a limit looked up before the write. Levels
 * must descend from row to row, so a typed or pasted level is checked against its neighbours;
 * m_fLastLevel carries the last accepted level from one pasted row to the next.
 */
#include "input/core/EIProfileTable.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"

#include <cmath>
#include <limits>

using namespace Pelix;
using Pelix::Data::VekLevelRelatedParameter;

namespace {

const QString kLevelTooltip = "Level of node - nodes must be entered in decreasing level order";

} // namespace

// --- Wall EI profile -------------------------------------------------------------------

void EIProfileTable::DefineTable()
{
    Header(1, 3, 1, 1, "Level\n" + Label(Dimension::Length));
    Header(1, 3, 2, 2, "EI\n[" + BareLabel(Dimension::ProfileEI) + "/" + BareLabel(Dimension::Length) + "]");
    AddFloatField(12, 2, 'f', kLevelTooltip);
    // EI to 1 kN·m²/m.
    const int ei = AddUnitField(12, 1000.0, D(Dimension::ProfileEI) / D(Dimension::Length), kLevelTooltip);
    // Taken in display units, as the cell holds them. Levels get no range here; FieldRules::Level
    // tests them on validation.
    const FieldRule::Limits limits = FieldRules::WallProfileEI.Shown(Units());
    SetFieldRange(ei, limits.min, limits.max);
    SetUp("Wall EI profile", static_cast<int>(CurrentStage().m_vWallEIProfile.size()), false, NoResults());
}

// EI is per length, so the length factor divides: with factors 2 for EI and 4 for length the
// result is 0.5, a stored 1000 shows as 500, and SaveRec stores 500 / 0.5 = 1000.
double EIProfileTable::EIFactor() const
{
    // The unit the header names: profile EI per length.
    return D(Dimension::ProfileEI) / D(Dimension::Length);
}

// The point number counts from 1 and must exist. The result is a float like the edited level, so
// that LevelInOrder compares both at the same precision.
float EIProfileTable::ShownLevel(int point) const
{
    const auto& profile = const_cast<EIProfileTable*>(this)->CurrentStage().m_vWallEIProfile;
    return static_cast<float>(profile[static_cast<size_t>(point - 1)].m_dLevel * D(Dimension::Length));
}

void EIProfileTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekLevelRelatedParameter& point = CurrentStage().m_vWallEIProfile[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, point.m_dLevel * D(Dimension::Length));
    SetFieldValue(2, point.m_dValue * EIFactor());
}

void EIProfileTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    // Must come before the write, while the stages that share this wall still equal it; afterwards
    // this stage's own edit would count as a difference.
    const int limit = m_doc.NextStageWithChange(StageDataKind::WallData);
    VekLevelRelatedParameter& point = CurrentStage().m_vWallEIProfile[static_cast<size_t>(rec - 1)];
    point.m_dLevel = StoredLength(FieldFloat(1));
    point.m_dValue = FieldFloat(2) / EIFactor();
    AfterChange(limit);
}

void EIProfileTable::ChangeRecs(int kind, int first, int last, int count)
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    if (kind != RecDelete && kind != RecAppend && kind != RecInsert)
        return;
    const int limit = m_doc.NextStageWithChange(StageDataKind::WallData);
    // LevelInOrder skips a neighbour whose level is not-a-number, so new rows do not block the
    // filling of others.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    ChangeRecords(CurrentStage().m_vWallEIProfile, kind, first, last, count, VekLevelRelatedParameter(unset, unset));
    AfterChange(limit);
}

void EIProfileTable::AfterChange(int limit)
{
    // The stages that shared this stage's wall follow it, as they do for every kind of stage data.
    m_doc.PropagateStageData(StageDataKind::WallData, m_doc.m_nCurrentStage, limit);
    MarkModified();
    Broadcast(UpdateHint::EIProfileChanged, false);
}

// With levels 10, 5 and 0, row 2 takes 6 but refuses 12, which is above 10, and -1, because the 0
// in row 3 is above it.
bool EIProfileTable::LevelInOrder(int rec, bool show)
{
    const float level = FieldFloat(1);
    const int points = static_cast<int>(CurrentStage().m_vWallEIProfile.size());
    auto set = [&](int point) { return point >= 1 && point <= points && !std::isnan(ShownLevel(point)); };
    bool above = false;
    // After its first row, a paste compares with the previous pasted level: in 8, 6, 7 the 7 is
    // tested against 6 and refused.
    if (IsPasting() && rec > PasteFirstRecord())
        above = IsLevelAbove(level, m_fLastLevel, D(Dimension::Length));
    else
        above = set(rec - 1) && IsLevelAbove(level, ShownLevel(rec - 1), D(Dimension::Length));
    // The point below: the next one, or while pasting the point after the pasted block.
    const int below = IsPasting() ? PasteLastRecord() + 1 : rec + 1;
    if (!above && set(below))
        above = IsLevelAbove(ShownLevel(below), level, D(Dimension::Length));
    if (above)
        return RefuseField(1, "Enter levels in descending order.", show) != 0;
    m_fLastLevel = level;
    return true;
}

int EIProfileTable::ValidateField(int rec, int field)
{
    if (StringCheck(field, 1) == 0)
        return 0;
    // The EI has its range from DefineTable. For a level the rule comes first, so one that it
    // refuses never reaches m_fLastLevel.
    return field == 2 || (RuleAccepts(1, FieldRules::Level, true) && LevelInOrder(rec, true)) ? 1 : 0;
}

int EIProfileTable::ValidateRec(int rec)
{
    // Neither an unset level nor an unset EI is stored; pasted levels pass
    // the same order test as typed ones.
    if (StringCheck(1, 0) == 0 || StringCheck(2, 0) == 0)
        return 0;
    return RuleAccepts(1, FieldRules::Level, false) && LevelInOrder(rec, false) ? 1 : 0;
}

bool EIProfileTable::OnStartEditing(int rec, int /*field*/)
{
    // With 3 points, row 4 is the append row and row 5 is refused.
    if (rec > RecordCount() + 1)
        return Refuse("Cannot edit second append record.", true) != 0;
    return true;
}

bool EIProfileTable::OnEditPaste(const QString& text, int rec, int field)
{
    // Close to the largest float, so no level left over from an earlier edit limits the new paste.
    m_fLastLevel = 3.4e38f;
    return Paste(text, rec, field);
}

KervInputTable::UpdateAction EIProfileTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {2, 5, 7, 257, 42003, 42021, 42022, 48913, 50161});
}

// --- Spring lengths --------------------------------------------------------------------

void SpringLengthsTable::DefineTable()
{
    Header(1, 2, 0, 0, "Node");
    Header(1, 1, 1, 2, "Spring lengths " + Label(Dimension::Length));
    Header(2, 2, 1, 1, "Left");
    Header(2, 2, 2, 2, "Right");
    AddFloatField(12, 2, 'f', {});
    AddFloatField(12, 2, 'f', {});
    SetUp("Spring Lengths", CurrentStage().NumNodes(), true, NoResults());
}

void SpringLengthsTable::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const auto& node = CurrentStage().m_vNodes[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, node.m_dLeftSpringLength * D(Dimension::Length));
    SetFieldValue(2, node.m_dRightSpringLength * D(Dimension::Length));
}

void SpringLengthsTable::SaveRec(int rec)
{
    // Looked up before either length changes, for the same reason as in the EI table.
    const int limit = m_doc.NextStageWithChange(StageDataKind::SpringLengths);
    if (rec < 1)
        return;
    auto& node = CurrentStage().m_vNodes[static_cast<size_t>(rec - 1)];
    node.m_dLeftSpringLength = StoredLength(FieldFloat(1));
    node.m_dRightSpringLength = StoredLength(FieldFloat(2));
    m_doc.PropagateStageData(StageDataKind::SpringLengths, m_doc.m_nCurrentStage, limit);
    MarkModified();
    Broadcast(UpdateHint::StageData(StageDataKind::SpringLengths), true);
}

int SpringLengthsTable::ValidateField(int /*rec*/, int field)
{
    // Pasted cells are left to ValidateRec, which tests both lengths of the row.
    if (IsPasting())
        return 1;
    // Retry edits the cell again; Cancel gives up the edit (the old length stays).
    if (IsBlank(field)) {
        return RefuseBlankField(field);
    }
    if (!LengthAccepted(field))
        return RefuseField(field, "Please enter a non-zero value", true);
    return 1;
}

bool SpringLengthsTable::LengthAccepted(int field) const
{
    // The minimum is narrowed to float like the cell's value: for a minimum of 0.01 the float lies
    // slightly below the double, so a typed 0.01 would otherwise be refused.
    return FieldFloat(field) >= static_cast<float>(FieldRules::SpringLength.Shown(Units()).min);
}

int SpringLengthsTable::ValidateRec(int /*rec*/)
{
    // Left is tested before right, and the first length that fails is the one refused.
    for (int field = 1; field <= 2; ++field)
        if (IsBlank(field) || !LengthAccepted(field))
            return RefuseField(field, "Please enter a non-zero value", false);
    return 1;
}

KervInputTable::UpdateAction StageTableUpdate(long hint)
{
    return KervInputTable::RebuildFor(hint, {5, 7, 257, 42001, 42002, 42021, 42022, 48913, 50161});
}

KervInputTable::UpdateAction SpringLengthsTable::DoUpdateTableView(long hint)
{
    return StageTableUpdate(hint);
}
