/*
 * Edits the wall loads and the groundwater profiles in two tables whose cells hold values in the
 * user's units, while the model keeps its own; D() gives the factor between them. Loading
 * multiplies by it, saving and checking divide. Field checks run with messages as the user types,
 * and the record checks repeat them silently before a row may be stored. For wall loads the
 * distribution decides which cells count. Water data belongs to one side of the current stage, and
 * its changes are passed on to later stages up to a limit found before the edit.
 */
#include "input/core/WallLoadTables.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/EIProfileTable.h"
#include "input/core/SurchargeTables.h"
#include "platform/data/FactorParam.h"

#include <cmath>

using namespace Pelix;
using Pelix::Data::VekGroundWater;
using Pelix::Data::VekKervWallLoad;
using Pelix::VekGlobal::FactorParam;
using Pelix::VekGlobal::FactorType;
using W = WallLoadsTab::WallLoadField;

namespace {

const QString kNodesRegenerated =
    "Nodes have been regenerated to allow dynamic water force to be applied at the correct node level.";

} // namespace

// --- Wall loads ---------------------------------------------------------------------------

bool WallLoadsTab::GeneratedNodes() const
{
    return Model().m_nodeGenParams.IsNodeGenerationAutomatic() == 1;
}

void WallLoadsTab::DefineTable()
{
    QStringList loadTypes;
    const auto code = Model().m_nodeGenParams.GetFactorSetType();
    // Only the types active under the model's factor set are offered, so an entry's position
    // differs between sets. LoadRec and SaveRec therefore match the type by its text and not by
    // its number.
    for (int type = 6; type <= 41; ++type)
        if (FactorParam::IsActive(static_cast<FactorType>(type), code))
            loadTypes << FactorParam::Description(static_cast<FactorType>(type));
    // LoadRec and SaveRec test this flag before they touch the type field, which is defined only
    // when there is a type to offer. As the last column it can be absent without shifting the
    // other field numbers.
    m_bLoadTypes = !loadTypes.isEmpty();

    Header(1, 2, 0, 0, "Load");
    Header(1, 2, W::Description, W::Description, "Description");
    Header(1, 2, W::In, W::In, "Stage In");
    Header(1, 2, W::Out, W::Out, "Stage Out");
    Header(1, 2, W::Distribution, W::Distribution, "Load\nDistribution");
    Header(1, 2, W::Node, W::Node, "Node");
    Header(1, 1, W::TopLevel, W::BottomLevel, "Level " + Label(Dimension::Length));
    Header(2, 2, W::TopLevel, W::TopLevel, "Top");
    Header(2, 2, W::BottomLevel, W::BottomLevel, "Bottom");
    Header(1, 2, W::Load, W::Load, "Load\n" + Label(Dimension::ForcePerRun));
    Header(1, 1, W::TopPressure, W::BottomPressure, "Pressure " + Label(Dimension::Stress));
    Header(2, 2, W::TopPressure, W::TopPressure, "Top");
    Header(2, 2, W::BottomPressure, W::BottomPressure, "Bottom");
    AddStringField(20, {});
    AddIntField(10, {});
    AddIntField(10, {});
    const QStringList distributions = {VekKervWallLoad::LoadDistDesc(0), VekKervWallLoad::LoadDistDesc(1),
                                       VekKervWallLoad::LoadDistDesc(2)};
    SetFieldDefault(AddComboField(16, distributions, {}), distributions.front());
    AddIntField(8, {});
    AddFloatField(10, 2, 'f', {});
    AddFloatField(12, 2, 'f', {});
    // The load to 1 kN/m, the pressures to 0.01 kPa.
    AddUnitField(10, 1000.0, D(Dimension::ForcePerRun), {});
    AddUnitField(10, 10.0, D(Dimension::Stress), {});
    AddUnitField(10, 10.0, D(Dimension::Stress), {});
    if (m_bLoadTypes) {
        Header(1, 2, W::LoadType, W::LoadType, "Load\nType");
        AddComboField(14, loadTypes, {});
    }
    SetUp("Wall loads", static_cast<int>(Model().m_wallLoads.size()), false, NoResults());
}

// Tells whether a point load takes its position from the top level. With nodes by hand this needs
// an explicit 0 in the node cell: 0 selects the level, 5 selects node 5, and a blank selects
// neither.
bool WallLoadsTab::PlacedByLevel() const
{
    return GeneratedNodes() || (!IsBlank(W::Node) && FieldInt(W::Node) == 0);
}

// Opens the cells that the distribution uses. A point load has its load and a node or top level;
// distribution 1 has both levels and the top pressure; distribution 2 adds the bottom pressure.
// Any other number leaves the states as they were.
void WallLoadsTab::SetCellStates(int rec, int distribution)
{
    if (distribution < 0 || distribution > 2)
        return;
    const bool point = distribution == VekKervWallLoad::PointLoad;
    auto state = [](bool on) { return on ? CellEditable : CellNotApplicable; };
    SetDisplayFlag(rec, W::Node, state(point && !GeneratedNodes()));
    SetDisplayFlag(rec, W::TopLevel, state(!point || PlacedByLevel()));
    SetDisplayFlag(rec, W::BottomLevel, state(!point));
    SetDisplayFlag(rec, W::Load, state(point));
    SetDisplayFlag(rec, W::TopPressure, state(!point));
    SetDisplayFlag(rec, W::BottomPressure, state(distribution == 2));
}

void WallLoadsTab::LoadRec(int rec)
{
    if (rec < 1)
        return;
    const VekKervWallLoad& w = Model().m_wallLoads[static_cast<size_t>(rec - 1)];
    SetFieldValue(W::Description, w.Name());
    // A stage below 1 leaves the cell blank, and SaveRec turns a blank back into -1.
    if (w.m_nStageIn >= 1)
        SetFieldInt(W::In, w.m_nStageIn);
    if (w.m_nStageOut >= 1)
        SetFieldInt(W::Out, w.m_nStageOut);
    SetFieldInt(W::Distribution, w.m_nLoadDistribution + 1);
    SetFieldInt(W::Node, w.m_nNode);
    SetFieldValue(W::TopLevel, w.m_dTopLevel * D(Dimension::Length));
    SetFieldValue(W::BottomLevel, w.m_dBaseLevel * D(Dimension::Length));
    SetFieldValue(W::Load, w.m_dLoad * D(Dimension::ForcePerRun));
    SetFieldValue(W::TopPressure, w.m_dTopPressure * D(Dimension::Stress));
    SetFieldValue(W::BottomPressure, w.m_dBasePressure * D(Dimension::Stress));
    if (m_bLoadTypes) {
        // A type that the list does not offer gives index -1 and shows the first entry; saving the
        // row then stores that entry's text.
        const int entry = Field(W::LoadType).m_entries.indexOf(w.GetLoadTypeDesc());
        SetFieldInt(W::LoadType, entry >= 0 ? entry + 1 : 1);
    }
    // This comes last because PlacedByLevel reads the node cell, which must already hold this
    // row's value.
    SetCellStates(rec, w.m_nLoadDistribution);
}

// Stores just the values that the distribution uses. The others keep what they held, so the
// distribution must be consulted before a stored level, node or pressure is relied on.
void WallLoadsTab::SaveRec(int rec)
{
    if (rec < 1 || rec > static_cast<int>(Model().m_wallLoads.size()))
        return;
    const int distribution = FieldInt(W::Distribution) - 1;
    if (distribution == VekKervWallLoad::PointLoad)
        m_doc.DeleteNodes(false, false);
    // The reference is taken after the nodes are deleted, so none is held across that change to
    // the document.
    VekKervWallLoad& w = Model().m_wallLoads[static_cast<size_t>(rec - 1)];
    w.SetName(FieldText(W::Description));
    w.m_nStageIn = IsBlank(W::In) ? -1 : FieldInt(W::In);
    w.m_nStageOut = IsBlank(W::Out) ? -1 : FieldInt(W::Out);
    w.m_nLoadDistribution = distribution;
    const double length = D(Dimension::Length);
    if (distribution == VekKervWallLoad::PointLoad) {
        // With generated nodes the node cell is closed, and the stored number is left alone.
        if (!GeneratedNodes())
            w.m_nNode = FieldInt(W::Node);
        // A load placed at a node by hand keeps its earlier stored top level.
        if (PlacedByLevel())
            w.m_dTopLevel = FieldFloat(W::TopLevel) / length;
        w.m_dLoad = FieldFloat(W::Load) / D(Dimension::ForcePerRun);
    } else {
        w.m_dTopLevel = FieldFloat(W::TopLevel) / length;
        w.m_dBaseLevel = FieldFloat(W::BottomLevel) / length;
        w.m_dTopPressure = FieldFloat(W::TopPressure) / D(Dimension::Stress);
        if (distribution == 2)
            w.m_dBasePressure = FieldFloat(W::BottomPressure) / D(Dimension::Stress);
    }
    if (m_bLoadTypes)
        w.SetLoadTypeString(FieldText(W::LoadType));
    MarkModified();
    Broadcast(UpdateHint::WallLoadsChanged, true);
}

void WallLoadsTab::ChangeRecs(int kind, int first, int last, int count)
{
    ChangeRecords(Model().m_wallLoads, kind, first, last, count);
    MarkModified();
    Broadcast(UpdateHint::WallLoadsChanged, true);
}

// Checks the two stage fields and accepts any other field. With show set, the user may keep a
// wrong value in the cell; without it, the same value is refused.
bool WallLoadsTab::StagesAccepted(int field, bool show)
{
    // Typed values may be kept on Cancel; the record check (typed or
    // pasted) refuses them, so that no such load is stored.
    auto ask = [&](const QString& text) {
        if (show && Ask(text, ITablePrompter::Buttons::RetryCancel) == ITablePrompter::Answer::Cancel)
            return true;
        // The text has already been shown if show was set, so this call is made without showing it
        // again.
        return Refuse(text, false) != 0;
    };
    if (field == W::In && (IsBlank(W::In) || FieldInt(W::In) < 1))
        return ask("Wall loads cannot be applied before Stage 1");
    // Removal must come after application: in at 3 and out at 3 is refused, out at 4 passes, and a
    // blank out is allowed. Editing Stage In does not run this comparison, but ValidateRec checks
    // both fields and so catches a Stage In moved past Stage Out.
    if (field == W::Out && !IsBlank(W::Out) && !IsBlank(W::In) && FieldInt(W::Out) <= FieldInt(W::In))
        return ask("Cannot remove wall load at the same stage or earlier stage than application");
    return (field != W::In && field != W::Out) || StageAccepted(field, 1, show);
}

// A blank level passes here, because whether the level is needed depends on the distribution and
// is settled in ValidateRec.
bool WallLoadsTab::LevelAccepted(int field, bool show)
{
    const bool level = field == W::TopLevel || field == W::BottomLevel;
    return !level || IsBlank(field) || RuleAccepts(field, FieldRules::WallLoadLevel, show);
}

// The node number matters only for a point load on nodes made by hand; in other cases the cell is
// closed and its content is ignored.
bool WallLoadsTab::NodeAccepted(int field, bool show)
{
    if (field != W::Node || GeneratedNodes() || IsBlank(field) ||
        FieldInt(W::Distribution) - 1 != VekKervWallLoad::PointLoad)
        return true;
    // Node numbers refer to the first stage, and a model without stages counts as having no nodes.
    const int nodes = Model().m_stages.empty() ? 0 : Model().m_stages.front().NumNodes();
    const QString refusal = FieldRules::WallLoadNodeRefusal(FieldInt(field), nodes);
    return refusal.isEmpty() || Refuse(refusal, show) != 0;
}

// Returns the reason why the position in this field does not suit the wall, or an empty text if
// there is none. It reads the first stage without a test, so a caller must make sure that a stage
// exists, as OnWallAccepted does.
QString WallLoadsTab::OffWallRefusal(int field)
{
    // A blank Stage In is checked as stage 1, and a blank Stage Out is passed as -1, the value
    // SaveRec stores for it.
    const int in = IsBlank(W::In) ? 1 : FieldInt(W::In);
    const int out = IsBlank(W::Out) ? -1 : FieldInt(W::Out);
    const bool point = FieldInt(W::Distribution) - 1 == VekKervWallLoad::PointLoad;
    if (!point && (field == W::TopLevel || field == W::BottomLevel))
        return FieldRules::OffWallRefusal(Model(),
                                          field == W::TopLevel ? QStringLiteral("Level Top %1")
                                                               : QStringLiteral("Level Bottom %1"),
                                          FieldFloat(field) / D(Dimension::Length), in, out,
                                          QStringLiteral("a pressure"));
    if (point && field == W::TopLevel && PlacedByLevel())
        return FieldRules::PointLoadLevelRefusal(Model(), FieldFloat(field) / D(Dimension::Length), in, out);
    const std::vector<Pelix::Data::VekKervNode>& nodes = Model().m_stages.front().m_vNodes;
    // A number outside the node list, including the 0 that selects placement by level, gets no
    // refusal here; its range is judged in NodeAccepted.
    const int node = FieldInt(W::Node);
    if (point && field == W::Node && node >= 1 && node <= static_cast<int>(nodes.size()))
        return FieldRules::OffWallRefusal(Model(), QStringLiteral("Node %1 (at %2)").arg(node).arg(QStringLiteral("%1")),
                                          nodes[static_cast<std::size_t>(node - 1)].GetLevel(), in, out,
                                          QStringLiteral("a point load at a node"));
    return {};
}

bool WallLoadsTab::OnWallAccepted(int field, bool show)
{
    if (GeneratedNodes() || IsBlank(field) || Model().m_stages.empty())
        return true;
    const QString refusal = OffWallRefusal(field);
    return refusal.isEmpty() || Refuse(refusal, show) != 0;
}

int WallLoadsTab::ValidateField(int rec, int field)
{
    // The distribution and the node number decide which cells apply, so the states follow the
    // typed value before it is checked.
    if (field == W::Distribution || field == W::Node)
        SetCellStates(rec, FieldInt(W::Distribution) - 1);
    // The chain stops at the first refusal, so later checks raise no further message for the same
    // edit.
    return (field != W::Description || NameAccepted(field, true)) && StagesAccepted(field, true) &&
                   LevelAccepted(field, true) && NodeAccepted(field, true) && OnWallAccepted(field, true)
               ? 1
               : 0;
}

// Decides without messages whether the row may be stored. It also catches values that the user
// kept after a warning, and fields that became needed when the distribution changed.
int WallLoadsTab::ValidateRec(int /*rec*/)
{
    if (!NameAccepted(W::Description, false) || StringCheck(W::Distribution, 0) == 0 || !StagesAccepted(W::In, false) ||
        !StagesAccepted(W::Out, false))
        return 0;
    const int distribution = FieldInt(W::Distribution) - 1;
    const bool point = distribution == VekKervWallLoad::PointLoad;
    // Lists the fields this load cannot do without. With nodes by hand, a point load at node 5
    // needs node and load, while node 0 needs node, top level and load.
    std::vector<int> needed = {W::TopLevel, W::BottomLevel, W::TopPressure};
    if (point) {
        needed.clear();
        if (!GeneratedNodes())
            needed.push_back(W::Node);
        if (PlacedByLevel())
            needed.push_back(W::TopLevel);
        needed.push_back(W::Load);
    }
    // The checks can run on every listed field because each accepts the fields it is not concerned
    // with.
    for (int field : needed)
        if (StringCheck(field, 0) == 0 || !LevelAccepted(field, false) || !NodeAccepted(field, false) ||
            !OnWallAccepted(field, false))
            return 0;
    return distribution != 2 || StringCheck(W::BottomPressure, 0) != 0 ? 1 : 0;
}

KervInputTable::UpdateAction WallLoadsTab::DoUpdateTableView(long hint)
{
    return LoadTableUpdate(hint);
}

// --- Water data ---------------------------------------------------------------------------

void WaterDataTable::DefineTable()
{
    AddPage("Left");
    AddPage("Right");
    Header(1, 2, 0, 0, "Piezo");
    Header(1, 2, 1, 1, "Level\n" + Label(Dimension::Length));
    Header(1, 2, 2, 2, "Pressure\n" + Label(Dimension::Stress));
    Header(1, 2, 3, 3, "Unit weight\n" + Label(Dimension::UnitWeight));
    AddFloatField(12, 2, 'f', "Level of phreatic surface or piezometer - can be between node levels");
    // The pressure to 0.01 kPa, the unit weight to 0.01 kN/m³.
    AddUnitField(12, 10.0, D(Dimension::Stress), "Pressure at this level - first one should be zero");
    AddUnitField(12, 10.0, D(Dimension::UnitWeight), "Unit weight of water ");
    // The default is proposed in the model's unit and converted to the user's unit for the cell.
    const double unitWeight = FieldRules::ProposedWaterUnitWeight(CurrentStage().Water(Side()), Units());
    SetFieldDefault(3, QString::number(unitWeight * D(Dimension::UnitWeight)));
    SetUp("Water data", CurrentStage().Water(Side()).NumPoints(), false, NoResults(), GetPage() == 0 ? "Left" : "Right");
}

// A profile has one unit weight, entered in its first row, where the pressure is fixed at zero.
// The rows below take a pressure instead.
void WaterDataTable::SetRowStates(int rec)
{
    SetDisplayFlag(rec, 2, rec == 1 ? CellNotApplicable : CellEditable);
    SetDisplayFlag(rec, 3, rec == 1 ? CellEditable : CellNotApplicable);
}

void WaterDataTable::LoadRec(int rec)
{
    const VekGroundWater water = CurrentStage().Water(Side());
    if (rec < 1 || rec > water.NumPoints())
        return;
    const VekGroundWater::Point& point = water.m_vPoints[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, point.m_dLevel * D(Dimension::Length));
    SetFieldValue(2, point.m_dPressure * D(Dimension::Stress));
    // Every row receives the profile's single unit weight, although it can be edited only in the
    // first.
    SetFieldValue(3, water.m_dUnitWeight * D(Dimension::UnitWeight));
    SetRowStates(rec);
}

void WaterDataTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    // The limit is taken before the profile changes, so it describes the stages as they stood
    // before the edit. PropagateStageData needs it afterwards to know how far to carry the new
    // data.
    const int limit = m_doc.NextStageWithChange(StageDataKind::WaterData);
    VekGroundWater& water = CurrentStage().Water(Side());
    VekGroundWater::Point& point = water.m_vPoints[static_cast<size_t>(rec - 1)];
    point.m_dLevel = StoredLength(FieldFloat(1));
    // Only the first row writes the unit weight, so saving a lower row cannot alter it. The first
    // pressure is stored as an exact zero whatever tiny value the check let through.
    if (rec == 1) {
        water.m_dUnitWeight = FieldFloat(3) / D(Dimension::UnitWeight);
        point.m_dPressure = 0.0;
    } else {
        point.m_dPressure = FieldFloat(2) / D(Dimension::Stress);
    }
    m_doc.PropagateStageData(StageDataKind::WaterData, m_doc.m_nCurrentStage, limit);
    AfterWaterChanged(UpdateHint::Refresh, false);
    // This follows the propagation, so that nodes are regenerated with the new water levels
    // already in the stages.
    if (!m_doc.CheckSeismicFinalStage()) {
        m_doc.GenerateNodes();
        Ask(kNodesRegenerated, ITablePrompter::Buttons::Ok);
    }
}

// Inserts or removes points with the same order of steps as SaveRec: find the limit, change the
// profile, propagate, then notify. The hint names the side that changed.
void WaterDataTable::ChangeRecs(int kind, int first, int last, int count)
{
    const int limit = m_doc.NextStageWithChange(StageDataKind::WaterData);
    VekGroundWater& water = CurrentStage().Water(Side());
    // A new profile takes the unit system's water.
    water.m_dUnitWeight = FieldRules::ProposedWaterUnitWeight(water, Units());
    ChangeRecords(water.m_vPoints, kind, first, last, count);
    m_doc.PropagateStageData(StageDataKind::WaterData, m_doc.m_nCurrentStage, limit);
    AfterWaterChanged(Side() == 0 ? UpdateHint::WaterLeftChanged : UpdateHint::WaterRightChanged, true);
}

bool WaterDataTable::OnEditPaste(const QString& text, int rec, int field)
{
    return PasteWhole(text, rec, field, Side() == 0 ? UpdateHint::WaterLeftChanged : UpdateHint::WaterRightChanged);
}

void WaterDataTable::AfterWaterChanged(long hint, bool fromTable)
{
    MarkModified();
    Broadcast(hint, fromTable);
}

// Only the first row carries the unit weight. A blank passes here and is dealt with by the blank
// check in ValidateField or by ValidateRec.
bool WaterDataTable::UnitWeightAccepted(int rec, bool show)
{
    if (rec != 1 || IsBlank(3))
        return true;
    const QString refusal = FieldRules::WaterUnitWeightRefusal(FieldFloat(3) / D(Dimension::UnitWeight), Units());
    return refusal.isEmpty() || RefuseField(3, QStringLiteral("The unit weight of water ") + refusal, show) != 0;
}

bool WaterDataTable::FirstPressureZero(int rec, bool show)
{
    if (rec == 1 && std::fabs(FieldFloat(2)) > 1e-6f)
        return RefuseField(2, "First point must have zero pressure", show) != 0;
    return true;
}

// Writes a limit for the message, rounded towards the permitted side so that the printed figure is
// itself acceptable. With two decimals, 12.347 becomes 12.34 as an upper bound and 12.35 as a
// lower one.
QString WaterDataTable::ShownLevelBound(float level, bool upper) const
{
    const int decimals = Field(1).m_nDecimals;
    const double scaled = static_cast<double>(level) * std::pow(10.0, decimals);
    const double nearest = std::round(scaled);
    // A level already shown exactly (within the float's own error) keeps its digits.
    const double inward = std::abs(scaled - nearest) < 1e-3 ? nearest : (upper ? std::floor(scaled) : std::ceil(scaled));
    return QString::number(inward / std::pow(10.0, decimals), 'f', decimals);
}

// Compares the typed level with the stored points directly above and below, in the user's units. A
// missing neighbour sets no limit, so a single point may lie at any level as far as the order
// goes.
bool WaterDataTable::LevelInOrder(int rec, bool show)
{
    const std::vector<VekGroundWater::Point>& points = CurrentStage().Water(Side()).m_vPoints;
    const int count = static_cast<int>(points.size());
    // The shown level of a point; NaN for none.
    const auto shown = [&](int point) {
        return point >= 1 && point <= count
                   ? static_cast<float>(points[static_cast<size_t>(point - 1)].m_dLevel * D(Dimension::Length))
                   : std::nanf("");
    };
    const float above = shown(rec - 1);
    // During a paste the stored point below is about to be overwritten, so comparing with it would
    // refuse good data. Only the last pasted row meets a point that stays.
    const float below = !IsPasting() || rec == PasteLastRecord() ? shown(rec + 1) : std::nanf("");
    const float level = FieldFloat(1);
    const bool hasAbove = !std::isnan(above);
    const bool hasBelow = !std::isnan(below);
    if ((!hasAbove || !IsLevelAbove(level, above, D(Dimension::Length))) &&
        (!hasBelow || !IsLevelAbove(below, level, D(Dimension::Length))))
        return true;
    const QString unit = " " + BareLabel(Dimension::Length);
    // At least one neighbour exists here, since with none the test above has already accepted the
    // level; the final branch therefore means a lower neighbour only.
    QString range;
    if (hasAbove && hasBelow)
        range = QString("between %1 and %2%3").arg(ShownLevelBound(above, true)).arg(ShownLevelBound(below, false)).arg(unit);
    else if (hasAbove)
        range = QString("at or below %1%2").arg(ShownLevelBound(above, true)).arg(unit);
    else
        range = QString("at or above %1%2").arg(ShownLevelBound(below, false)).arg(unit);
    return RefuseField(1, QString("Water points run downwards: please enter a level %1.").arg(range), show) != 0;
}

int WaterDataTable::ValidateField(int rec, int field)
{
    // Pasted cells are judged as whole rows in ValidateRec, without a message for each cell.
    if (IsPasting())
        return 1;
    if (IsBlank(field)) {
        // Below the first row the unit weight cell does not apply, so a blank there is no fault.
        if (field == 3 && rec > 1)
            return 1;
        // Retry edits the cell again; Cancel gives up the edit (nothing blank is stored).
        return RefuseBlankField(field);
    }
    SetRowStates(rec);
    if (field == 1 && (!RuleAccepts(field, FieldRules::WaterLevel, true) || !LevelInOrder(rec, true)))
        return 0;
    if (field == 3 && !UnitWeightAccepted(rec, true))
        return 0;
    return field != 2 || FirstPressureZero(rec, true) ? 1 : 0;
}

int WaterDataTable::ValidateRec(int rec)
{
    // Neither an unset level nor an unset pressure is stored (a paste included).
    if (StringCheck(1, 0) == 0 || (rec == 1 ? StringCheck(3, 0) : StringCheck(2, 0)) == 0)
        return 0;
    if (!RuleAccepts(1, FieldRules::WaterLevel, false) || !LevelInOrder(rec, false) || !UnitWeightAccepted(rec, false))
        return 0;
    return FirstPressureZero(rec, false) ? 1 : 0;
}

KervInputTable::UpdateAction WaterDataTable::DoUpdateTableView(long hint)
{
    return StageTableUpdate(hint);
}
