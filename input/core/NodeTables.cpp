#include "input/core/NodeTables.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"

#include <algorithm>
#include <cmath>

using namespace Pelix;
using Pelix::Data::VekKervNode;
using Pelix::Data::VekKervStage;

namespace {

const QString kLevelTooltip = "Level of node - a node takes its place in decreasing level order";

} // namespace

// --- Shared ------------------------------------------------------------------------------

void NodeTableBase::SetUpNodeTable(const QString& title)
{
    SetUp(title, CurrentStage().NumNodes(), false, Model().m_nodeGenParams.IsNodeGenerationAutomatic() != 1 && NoResults());
}

int NodeTableBase::ValidateField(int rec, int field)
{
    // A blank is refused by its field's name (a blank EI would store 0 and cut the wall).
    if (IsBlank(field))
        return Refuse(QString("Please enter a value for %1.").arg(FieldName(field)), true);
    if (field == 1 && (!RuleAccepts(1, FieldRules::Level, true) || !LevelIsNew(rec, true)))
        return 0;
    return CheckField(field, true) ? 1 : 0;
}

bool NodeTableBase::PastedWholeAccepted()
{
    const std::vector<VekKervNode>& nodes = CurrentStage().m_vNodes;
    if (nodes.empty())
        return true;
    const auto bottom = std::min_element(nodes.begin(), nodes.end(), [](const VekKervNode& a, const VekKervNode& b) {
        return a.m_dLevel < b.m_dLevel;
    });
    const int count = static_cast<int>(nodes.size());
    const QString refusal = FieldRules::BottomNodeEIRefusal(count - 1, count, bottom->m_dEIVal, Units());
    return refusal.isEmpty() || Refuse(refusal, true) != 0;
}

int NodeTableBase::ValidateRec(int rec)
{
    // A blank level is never stored, nor one out of range or another node stands at.
    if (StringCheck(1, 0) == 0 || !RuleAccepts(1, FieldRules::Level, false) || !LevelIsNew(rec, false))
        return 0;
    for (int field = 1; field <= FieldsChecked(); ++field)
        if (!CheckField(field, false))
            return 0;
    return 1;
}

bool NodeTableBase::OnStartEditing(int rec, int /*field*/)
{
    if (rec > RecordCount() + 1)
        return Refuse("Cannot edit second append record.", true) != 0;
    return true;
}

bool NodeTableBase::OnEditPaste(const QString& text, int rec, int field)
{
    if (rec > RecordCount() + 1)
        return Refuse("Cannot paste into second append record.", true) != 0;
    if (!IsTableEditable())
        return false;
    if (!PasteWhole(text, rec, field, UpdateHint::NodeDataChanged))
        return false;
    PlaceNodesInOrder();
    Rebuild();
    return true;
}

bool NodeTableBase::LevelIsNew(int rec, bool show)
{
    const std::vector<VekKervNode>& nodes = CurrentStage().m_vNodes;
    const double level = StoredLength(FieldFloat(1));
    const double toShown = D(Dimension::Length);
    // Half the last digit the column shows, in metres.
    const double tolerance = 0.5 * std::pow(10.0, -Field(1).m_nDecimals) / toShown;
    // Every other row that shows a node, named by its row.
    for (int row = 1; row <= RecordCount(); ++row) {
        const int node = RecordOfRow(row);
        const bool replacedByPaste = IsPasting() && row > rec && row <= PasteLastRecord();
        if (row == rec || node < 1 || node > static_cast<int>(nodes.size()) || replacedByPaste)
            continue;
        const double otherLevel = nodes[static_cast<size_t>(node - 1)].m_dLevel;
        if (std::fabs(otherLevel - level) < tolerance)
            return RefuseField(1,
                               QString("Node %1 is already at this level (%2 %3): please enter another level.")
                                   .arg(row)
                                   .arg(otherLevel * toShown, 0, 'f', Field(1).m_nDecimals)
                                   .arg(BareLabel(Dimension::Length)),
                               show) != 0;
    }
    return true;
}

void NodeTableBase::RenumberForChange(int kind, int first, int last, int count)
{
    const int nodes = CurrentStage().NumNodes();
    std::vector<int> newNumber(static_cast<size_t>(std::max(nodes, 0)));
    for (int n = 1; n <= nodes; ++n) {
        int number = n;
        if (kind == RecInsert && n >= first)
            number = n + count;
        else if (kind == RecDelete && n > last)
            number = n - (last - first + 1);
        else if (kind == RecDelete && n >= first)
            number = 0;
        newNumber[static_cast<size_t>(n - 1)] = number;
    }
    m_doc.RenumberNodeReferences(newNumber);
}

void NodeTableBase::ChangeRecs(int kind, int first, int last, int count)
{
    BeforeChange();
    RenumberForChange(kind, first, last, count);
    const int changeKind = ChangeKind();
    const int limit = m_doc.NextStageWithChange(changeKind);
    for (VekKervStage& stage : Model().m_stages) {
        std::vector<VekKervNode>& nodes = stage.m_vNodes;
        if (kind == RecDelete) {
            const int end = std::min(last, static_cast<int>(nodes.size()));
            if (first <= end)
                nodes.erase(nodes.begin() + first - 1, nodes.begin() + end);
        } else if (kind == RecAppend) {
            const VekKervNode copy = nodes.empty() ? VekKervNode() : nodes.back();
            nodes.insert(nodes.end(), static_cast<size_t>(count), copy);
        } else if (kind == RecInsert) {
            const size_t at = std::min(static_cast<size_t>(first - 1), nodes.size());
            const size_t source = first < 2 ? 0 : std::min(static_cast<size_t>(first - 2), nodes.size() - 1);
            const VekKervNode copy = nodes.empty() ? VekKervNode() : nodes[source];
            nodes.insert(nodes.begin() + static_cast<long>(at), static_cast<size_t>(count), copy);
        }
    }
    m_doc.PropagateStageData(changeKind, m_doc.m_nCurrentStage, limit);
    MarkModified();
    m_doc.SyncStrutNodes(false);
    Broadcast(UpdateHint::NodeDataChanged, true);
}

void NodeTableBase::MoveNodeTo(int rec, double level, int ownStage)
{
    if (CurrentStage().m_vNodes[static_cast<size_t>(rec - 1)].m_dLevel != level)
        m_doc.MoveNode(rec - 1, level, ownStage);
}

void NodeTableBase::AfterSave()
{
    MarkModified();
    if (!IsPasting())
        m_doc.OrderNodesByLevel();
    m_doc.SyncStrutNodes(false);
    Broadcast(UpdateHint::NodeDataChanged, true);
}

void NodeTableBase::PlaceNodesInOrder()
{
    if (!m_doc.OrderNodesByLevel())
        return;
    m_doc.SyncStrutNodes(false);
    Broadcast(UpdateHint::NodeDataChanged, true);
}

// --- Node Data -------------------------------------------------------------------------

void DataTable::DefineTable()
{
    Header(1, 3, 0, 0, "Node");
    Header(1, 3, 1, 1, "Level\n" + Label(Dimension::Length));
    // The unit the values are converted by, spelt as everywhere else.
    Header(1, 3, 2, 2, "EI below\nnode\n" + Label(Dimension::NodeEI));
    Header(1, 3, 3, 3, "Left\nmaterial");
    Header(1, 3, 4, 4, "Right\nmaterial");
    AddFloatField(10, 2, 'f', kLevelTooltip);
    AddUnitField(10, 1000.0, D(Dimension::NodeEI), "Wall EI value below this node"); // to 1 kN·m²/m
    AddComboField(16, MaterialEntries(), "Soil to left of node (None implies air or water)");
    AddComboField(16, MaterialEntries(), "Soil to right of node (None implies air or water)");
    SetUpNodeTable("Node Data");
}

QString DataTable::FieldName(int field) const
{
    static const QStringList names = {"Level", "EI below node", "Left material", "Right material"};
    return names.value(field - 1);
}

void DataTable::SetEICellState(int rec)
{
    int state = CellEditable;
    if (m_doc.m_nCurrentStage == 0)
        state = CellNotApplicable;
    else if (CurrentStage().m_Analysis.GetWallRelaxation() > 0.0)
        state = CellReadOnly;
    SetDisplayFlag(rec, 2, state);
}

void DataTable::LoadRec(int rec)
{
    const VekKervStage& stage = CurrentStage();
    if (rec < 1 || rec > stage.NumNodes())
        return;
    SetEICellState(HandRow());
    const VekKervNode& node = stage.m_vNodes[static_cast<size_t>(rec - 1)];
    SetFieldValue(1, node.m_dLevel * D(Dimension::Length));
    SetFieldValue(2, node.m_dEIVal * D(Dimension::NodeEI));
    SetFieldInt(3, node.m_nLeftZone + 1);
    SetFieldInt(4, node.m_nRightZone + 1);
}

void DataTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
    const int wallLimit = m_doc.NextStageWithChange(StageDataKind::WallData);
    const int zoneLimit = m_doc.NextStageWithChange(StageDataKind::SoilZones);
    // The other stages' data at the new level moves with the node; this
    // stage's is what the row shows. A new node's row shows only its level:
    // in every stage it takes the wall and the layers it falls in.
    const bool newNode = IsBlank(2) || IsBlank(3) || IsBlank(4);
    MoveNodeTo(rec, StoredLength(FieldFloat(1)), newNode ? -1 : m_doc.m_nCurrentStage);
    VekKervNode& node = CurrentStage().m_vNodes[static_cast<size_t>(rec - 1)];
    if (!IsBlank(2))
        node.m_dEIVal = FieldFloat(2) / D(Dimension::NodeEI);
    node.m_nLeftZone = MaterialOf(rec, 3, node.m_nLeftZone);
    node.m_nRightZone = MaterialOf(rec, 4, node.m_nRightZone);
    m_doc.PropagateStageData(StageDataKind::WallData, m_doc.m_nCurrentStage, wallLimit);
    m_doc.PropagateStageData(StageDataKind::SoilZones, m_doc.m_nCurrentStage, zoneLimit);
    AfterSave();
}

int DataTable::MaterialOf(int rec, int field, int held) const
{
    if (!IsBlank(field))
        return FieldInt(field) - 1;
    // Only a new node's cell can be blank here: it keeps the material of
    // the layer it fell in; the first node has none and takes the first material.
    if (rec > 1)
        return held;
    return Model().m_materials.empty() ? 0 : 1;
}

int DataTable::ValidateField(int rec, int field)
{
    if (field == 2)
        SetEICellState(rec);
    return NodeTableBase::ValidateField(rec, field);
}

int DataTable::ValidateMove(int kind, int rec)
{
    if (kind == RecDelete && rec == 1 && m_doc.m_graphicalInputMode == CKervDoc::GraphicalInputMode::Water)
        return Refuse("Cannot delete first point", true);
    return 1;
}

int DataTable::ChangeKind() const
{
    // The graphical input mode's node data (levels, wall EI or soil zones);
    // never a kind whose copy would reset the later stages' wall relaxation.
    const int kind = static_cast<int>(m_doc.m_graphicalInputMode) + 1;
    return kind >= StageDataKind::NodeLevels && kind <= StageDataKind::SoilZones ? kind : StageDataKind::NodeLevels;
}

void DataTable::BeforeChange()
{
    m_doc.DeleteNodes(false, false);
    Model().DeleteSeismicLoads();
}

double DataTable::RowEI(int rec)
{
    const std::vector<VekKervNode>& nodes = CurrentStage().m_vNodes;
    if (!IsBlank(2))
        return FieldFloat(2) / D(Dimension::NodeEI);
    return rec >= 1 && rec <= static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(rec - 1)].m_dEIVal : 0.0;
}

QString DataTable::BottomEIRefusal()
{
    const std::vector<VekKervNode>& nodes = CurrentStage().m_vNodes;
    const int rec = RecordOfRow(HandRow());
    const bool existing = rec >= 1 && rec <= static_cast<int>(nodes.size());
    const double level = IsBlank(1) && existing ? nodes[static_cast<size_t>(rec - 1)].m_dLevel
                                                : StoredLength(FieldFloat(1));
    // The node lowest once the row stands at its level: the row's own, or the lowest of the others.
    const VekKervNode* lowestOther = nullptr;
    for (size_t k = 0; k < nodes.size(); ++k)
        if (static_cast<int>(k) != rec - 1 && (!lowestOther || nodes[k].m_dLevel < lowestOther->m_dLevel))
            lowestOther = &nodes[k];
    const double ei = !lowestOther || level < lowestOther->m_dLevel ? RowEI(rec) : lowestOther->m_dEIVal;
    const int count = static_cast<int>(nodes.size()) + (existing ? 0 : 1);
    return FieldRules::BottomNodeEIRefusal(count - 1, count, ei, Units());
}

bool DataTable::CheckField(int field, bool show)
{
    // The node that ends the wall, typed: its EI, or a level that leaves a node of the wall below every other
    // (a node's EI moves with it here). A paste is checked whole once stored.
    if (field <= 2 && !IsPasting()) {
        const QString refusal = BottomEIRefusal();
        if (!refusal.isEmpty())
            return RefuseField(field, refusal, show) != 0;
    }
    if (field != 2)
        return true;
    if (!RuleAccepts(2, FieldRules::NodeEI, show))
        return false;
    if (show && m_doc.m_nCurrentStage >= 2 && CurrentStage().m_Analysis.GetWallRelaxation() > 0.0 &&
        Ask("This change will remove wall relaxation", ITablePrompter::Buttons::OkCancel) ==
            ITablePrompter::Answer::Cancel)
        return Refuse("This change will remove wall relaxation", false) != 0;
    return true;
}

KervInputTable::UpdateAction DataTable::DoUpdateTableView(long hint)
{
    // The generated nodes deleted (a changed layer deletes the mesh) leave no row of them behind.
    return RebuildFor(hint, {1, 2, 3, 5, 7, 257, 42001, 42002, 42003, 42103, 42104, 42105, 42110, 48913, 50161,
                             205020, 42021, 42022});
}

int DataTable::HelpTopic() const
{
    // With nodes entered by hand the table also edits the wall and the soil zones, and opens their pages
    // in those modes; otherwise (generated nodes, whose wall and zones other tables edit) it shows nodes.
    const bool byHand = m_doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() == 0;
    switch (byHand ? m_doc.m_graphicalInputMode : CKervDoc::GraphicalInputMode::NodeLevels) {
    case CKervDoc::GraphicalInputMode::WallEI:
        return 196;
    case CKervDoc::GraphicalInputMode::SoilZones:
        return 163;
    default:
        return 167;
    }
}

// --- Node Levels -----------------------------------------------------------------------

void NodesTable::DefineTable()
{
    Header(1, 3, 0, 0, "Node");
    Header(1, 3, 1, 1, "Level\n" + Label(Dimension::Length));
    AddFloatField(12, 2, 'f', kLevelTooltip);
    SetUpNodeTable("Node Levels");
}

void NodesTable::LoadRec(int rec)
{
    const VekKervStage& stage = CurrentStage();
    if (rec >= 1 && rec <= stage.NumNodes())
        SetFieldValue(1, stage.m_vNodes[static_cast<size_t>(rec - 1)].m_dLevel * D(Dimension::Length));
}

void NodesTable::SaveRec(int rec)
{
    if (rec < 1)
        return;
    const int limit = m_doc.NextStageWithChange(StageDataKind::Nodes);
    // Levels alone: every stage's data at the new level moves with the node.
    MoveNodeTo(rec, StoredLength(FieldFloat(1)), -1);
    m_doc.PropagateStageData(StageDataKind::Nodes, m_doc.m_nCurrentStage, limit);
    AfterSave();
}

QString NodesTable::FieldName(int /*field*/) const
{
    return QStringLiteral("Level");
}

int NodesTable::ChangeKind() const
{
    return StageDataKind::Nodes;
}

bool NodesTable::CheckField(int /*field*/, bool /*show*/)
{
    return true;
}

KervInputTable::UpdateAction NodesTable::DoUpdateTableView(long hint)
{
    return RebuildFor(hint, {5, 7, 257, 42003, 42021, 42022, 42105, 48913, 50161});
}
