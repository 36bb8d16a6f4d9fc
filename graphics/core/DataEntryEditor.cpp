/*
 * Edits node levels, wall EI, soil zones and water points of the current stage from mouse presses
 * on the data entry plot. The caller stores the mouse position first with SetMouse; a press then
 * picks the action by the document's input mode, the left button adding, deleting or selecting and
 * the right button opening a dialog. Distances are measured in display units, while the model
 * keeps its own units. Changes to the model all go through Commit, which settles the existing
 * results before the edit and informs the views after it. Selection flags are shared with the plot
 * and run parallel to the nodes.
 */
#include "graphics/core/DataEntryEditor.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "graphics/core/DataEntryPlot.h"
#include "input/core/InputDialogs.h"
#include "input/core/KervInputTable.h"
#include "input/core/ResultsDeletion.h"
#include "platform/gui/core/PlotMapping.h"

#include <algorithm>
#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;
using Mode = CKervDoc::GraphicalInputMode;
using UI = IKervDocUIServices;

namespace {

constexpr double c_farthest = 999.0;   // display units: nothing farther counts as near
constexpr double c_sameLevel = 0.01;   // display units: a press this close hits an existing level
const QString c_blank = QStringLiteral(" ");

// Index of the level nearest to target among count levels (top first): the
// upper of two equally near; -1 when none is nearer than c_farthest.
int Nearest(int count, const std::function<double(int)>& level, double target)
{
    int nearest = -1;
    double best = c_farthest;
    for (int i = 0; i < count; ++i) {
        const double distance = std::fabs(level(i) - target);
        // The strict comparison keeps the earlier index on a tie: with levels 10, 8, 6 and target
        // 9, both 10 and 8 are 1 away and index 0 wins. A NaN distance fails the test and is never
        // chosen.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// Where a level goes among levels top first: -1 when one lies within
// c_sameLevel of it, else the first lying below it (count when none does).
int InsertionPoint(int count, const std::function<double(int)>& level, double target)
{
    // All levels are checked for a match before a place is sought. With levels 10, 8, 6 a target
    // of 8.005 is refused here; a single pass would have stopped at 8 as the first level below it
    // and returned 1.
    for (int i = 0; i < count; ++i)
        if (std::fabs(level(i) - target) < c_sameLevel)
            return -1;
    // With levels 10, 8, 6 a target of 7 gives 2, and a target of 5 gives 3, the end of the list.
    for (int i = 0; i < count; ++i)
        if (level(i) < target)
            return i;
    return count;
}

// Compares exactly and point by point, so the same points in another order count as different;
// CommitWater sorts before it asks. A NaN level or pressure equals nothing, not even itself, and
// makes the two differ.
bool SameWater(const VekGroundWater& a, const VekGroundWater& b)
{
    if (a.m_dUnitWeight != b.m_dUnitWeight || a.m_vPoints.size() != b.m_vPoints.size())
        return false;
    for (std::size_t i = 0; i < a.m_vPoints.size(); ++i) {
        const auto& p = a.m_vPoints[i];
        const auto& q = b.m_vPoints[i];
        if (p.m_dLevel != q.m_dLevel || p.m_dPressure != q.m_dPressure)
            return false;
    }
    return true;
}

} // namespace

DataEntryEditor::DataEntryEditor(CKervDoc& doc, DataEntryPlot& plot, IInputDialogs& dialogs)
    : m_doc(doc), m_plot(plot), m_pDialogs(&dialogs)
{
}

void DataEntryEditor::SetMouse(double x, double level)
{
    m_dMouseX = x;
    m_dMouseLevel = level;
}

// Node generation setting 1 blocks mouse editing, as does a plot without a current stage. Both
// press handlers ask this first, and the methods below them rely on it.
bool DataEntryEditor::IsLocked() const
{
    return m_doc.ModelData().m_nodeGenParams.m_nNodeGeneration == 1 || m_plot.CurrentStage() == nullptr;
}

// Indexes the stage list without a range check, so it may be called only when there is a current
// stage.
VekKervStage& DataEntryEditor::Stage()
{
    return m_doc.ModelData().m_stages[static_cast<std::size_t>(m_doc.m_nCurrentStage)];
}

// Multiplying by the factor turns a stored value into a display value and dividing turns it back:
// with a factor of 2, a stored 5 is shown as 10.
double DataEntryEditor::Conv(int dimension) const { return m_doc.ModelData().Units().Conversion(dimension); }

// Works on the display level under the mouse, so the snap interval is in display units too.
// Inserting a node or water point must call this first, as both read m_fSnappedLevel.
void DataEntryEditor::Snap()
{
    m_fSnappedLevel = static_cast<float>(Pelix::PlotHit::Snap(m_dMouseLevel, m_plot.m_fSnapInterval));
}

int DataEntryEditor::NearestNode() const
{
    const VekKervStage* stage = m_plot.CurrentStage();
    if (!stage)
        return -1;
    const double conv = Conv(Dimension::Length);
    return Nearest(stage->NumNodes(), [&](int i) { return conv * stage->m_vNodes[static_cast<std::size_t>(i)].GetLevel(); },
                   m_dMouseLevel);
}

int DataEntryEditor::NearestWaterPoint(const VekGroundWater& water) const
{
    const double conv = Conv(Dimension::Length);
    return Nearest(water.NumPoints(), [&](int i) {
        const double level = water.m_vPoints[static_cast<std::size_t>(i)].m_dLevel;
        // A point without a finite level becomes infinitely far away, which is never below the
        // limit in Nearest, so it cannot be picked.
        return std::isfinite(level) ? conv * level : HUGE_VAL;
    }, m_dMouseLevel);
}

bool DataEntryEditor::ConfirmAndClearResults()
{
    return ConfirmAndDeleteAllResults(m_doc);
}

// The one path by which this editor changes the model. It returns false, with the edit not run,
// when the user keeps the results. The marks are set on the current stage only.
bool DataEntryEditor::Commit(int kind, std::initializer_list<int> marks, const std::function<void()>& edit)
{
    if (!ConfirmAndClearResults())
        return false;
    const int stage = m_doc.m_nCurrentStage;
    // Taken before the edit and the marks touch the stages, so the range handed to
    // PropagateStageData reflects the state before this change.
    const int limit = m_doc.NextStageWithChange(kind);
    edit();
    for (int mark : marks)
        Stage().SetChange(true, mark);
    m_doc.PropagateStageData(kind, stage, limit);
    m_doc.SetModifiedFlag();
    Broadcast();
    return true;
}

void DataEntryEditor::Broadcast()
{
    // The sender goes along so that a receiver can recognise an update it caused itself.
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::NodeDataChanged);
}

void DataEntryEditor::ClearSelection()
{
    // The flags are set to 0 but not removed, so their number still matches the nodes.
    std::fill(m_plot.m_aNodeSelected.begin(), m_plot.m_aNodeSelected.end(), 0);
    m_sSelectionFrom = m_sSelectionTo = c_blank;
}

int DataEntryEditor::FirstSelected() const
{
    const auto& flags = m_plot.m_aNodeSelected;
    const auto it = std::find(flags.begin(), flags.end(), 1);
    return it == flags.end() ? -1 : static_cast<int>(it - flags.begin());
}

// --- Left press ---------------------------------------------------------------------

void DataEntryEditor::OnLButtonDown(bool shift)
{
    if (IsLocked())
        return;
    // The selection methods index the flags by node number without checking the size, so the flags
    // are synchronised before any mode runs.
    m_plot.SyncSelection();
    switch (m_doc.m_graphicalInputMode) {
    case Mode::NodeLevels:
        shift ? DeleteNode() : InsertNode();
        break;
    case Mode::WallEI:
    case Mode::SoilZones:
        shift ? ExtendSelection() : SelectNode();
        break;
    case Mode::Water:
        AddOrDeleteWaterPoint(shift);
        break;
    case Mode::None:
        break;
    }
}

void DataEntryEditor::InsertNode()
{
    Snap();
    const double conv = Conv(Dimension::Length);
    const VekKervStage& current = Stage();
    // The place is found in the current stage and then used for every stage. With nodes at 10, 8
    // and 6, a snapped level of 9 gives 1; a level already taken gives -1 and the press does
    // nothing.
    const int j = InsertionPoint(current.NumNodes(), [&](int i) {
        return conv * current.m_vNodes[static_cast<std::size_t>(i)].GetLevel();
    }, m_fSnappedLevel);
    if (j < 0)
        return;
    const double level = m_fSnappedLevel / conv;
    Commit(StageDataKind::NodeLevels, {StageDataKind::WallData, StageDataKind::SoilZones}, [&] {
        // The new node takes the zones, EI and relaxation of the node it goes above (or of the last node).
        for (VekKervStage& stage : m_doc.ModelData().m_stages) {
            auto& nodes = stage.m_vNodes;
            // A stage with fewer nodes gets the new one at its end. With j = 3 and three nodes,
            // the copy is taken from index 2 and inserted at 3; an empty stage starts from a
            // default node.
            const std::size_t at = std::min(static_cast<std::size_t>(j), nodes.size());
            VekKervNode node = nodes.empty() ? VekKervNode() : nodes[std::min(at, nodes.size() - 1)];
            node.SetLevel(level);
            nodes.insert(nodes.begin() + static_cast<long>(at), node);
        }
        // The new node enters unselected, and the flags below it move down with their nodes.
        // Without this the selection would shift to neighbouring nodes.
        auto& flags = m_plot.m_aNodeSelected;
        flags.insert(flags.begin() + std::min(static_cast<long>(j), static_cast<long>(flags.size())), 0);
        // Node numbers have moved, so the struts are matched to the nodes again before the views
        // are told.
        m_doc.SyncStrutNodes(false);
    });
}

void DataEntryEditor::DeleteNode()
{
    const int r = NearestNode();
    if (r < 0)
        return;
    // Texts count nodes from 1, while the code counts from 0.
    m_sSelectionFrom = QString::number(r + 1);
    Commit(StageDataKind::NodeLevels, {StageDataKind::WallData, StageDataKind::SoilZones}, [&] {
        // The node goes from all stages by index, not by level; a stage too short to have that
        // index is left alone.
        for (VekKervStage& stage : m_doc.ModelData().m_stages)
            if (r < stage.NumNodes())
                stage.m_vNodes.erase(stage.m_vNodes.begin() + r);
        auto& flags = m_plot.m_aNodeSelected;
        if (r < static_cast<int>(flags.size()))
            flags.erase(flags.begin() + r);
        m_doc.SyncStrutNodes(false);
    });
}

// Starts a new selection. The old one is cleared first, so a press with no node near leaves
// nothing selected.
void DataEntryEditor::SelectNode()
{
    ClearSelection();
    const int r = NearestNode();
    if (r < 0)
        return;
    m_plot.m_aNodeSelected[static_cast<std::size_t>(r)] = 1;
    m_sSelectionFrom = QString::number(r + 1);
}

void DataEntryEditor::ExtendSelection()
{
    const int r = NearestNode();
    if (r < 0)
        return;
    const int selected = FirstSelected();
    // The range runs from the topmost selected node to the pressed one, in either direction. With
    // index 3 selected, a press at 6 flags 3 to 6 and the texts read 4 and 7. With nothing
    // selected, the pressed node is both ends.
    const int anchor = selected < 0 ? r : selected;
    const int first = std::min(anchor, r);
    const int last = std::max(anchor, r);
    for (int i = first; i <= last; ++i)
        m_plot.m_aNodeSelected[static_cast<std::size_t>(i)] = 1;
    m_sSelectionFrom = QString::number(first + 1);
    m_sSelectionTo = QString::number(last + 1);
}

void DataEntryEditor::AddOrDeleteWaterPoint(bool remove)
{
    // Left of the zero line is side 0; zero itself belongs to side 1.
    const int side = m_dMouseX < 0.0 ? 0 : 1;
    // A copy is edited, so leaving early or cancelling the dialog does not touch the document.
    VekGroundWater water = Stage().Water(side);
    if (remove) {
        const int p = NearestWaterPoint(water);
        if (p >= 0)
            water.m_vPoints.erase(water.m_vPoints.begin() + p);
        CommitWater(side, water);
        return;
    }
    Snap();
    const double conv = Conv(Dimension::Length);
    const int at = InsertionPoint(water.NumPoints(), [&](int i) {
        const double level = water.m_vPoints[static_cast<std::size_t>(i)].m_dLevel;
        // A point without a finite level counts as lying below everything: it never blocks a new
        // level as a duplicate, and the new point goes in front of it.
        return std::isfinite(level) ? conv * level : -HUGE_VAL;
    }, m_fSnappedLevel);
    if (at < 0)
        return;
    PiezoValues values;
    values.m_nAdd = 1;
    values.m_fLevel = m_fSnappedLevel;
    values.m_fPressure = 0.0f;
    values.m_fUnitWeight = static_cast<float>(FieldRules::ProposedWaterUnitWeight(water, m_doc.ModelData().Units()) *
                                              Conv(Dimension::UnitWeight));
    if (!m_pDialogs->RunPiezoDlg(values))
        return;
    // The level may have been changed in the dialog, so this place can be wrong for it; the sort
    // in CommitWater puts the points in order. The values come back in display units and are
    // divided into stored ones.
    water.m_vPoints.insert(water.m_vPoints.begin() + at,
                           VekGroundWater::Point(std::nan(""), values.m_fLevel / conv,
                                                 values.m_fPressure / Conv(Dimension::Stress)));
    // The unit weight belongs to the whole water profile of this side, not to the added point.
    water.SetUnitWeight(values.m_fUnitWeight / Conv(Dimension::UnitWeight));
    CommitWater(side, water);
}

void DataEntryEditor::CommitWater(int side, VekGroundWater water)
{
    // Sorting comes before the comparison because SameWater depends on the order. Water found
    // unchanged ends here, so the user is not asked about deleting results for nothing.
    water.Sort();
    if (SameWater(water, Stage().Water(side)))
        return;
    Commit(StageDataKind::WaterData, {StageDataKind::WaterData}, [&] { Stage().Water(side) = water; });
}

// --- Right press --------------------------------------------------------------------

void DataEntryEditor::OnRButtonDown()
{
    if (IsLocked())
        return;
    m_plot.SyncSelection();
    switch (m_doc.m_graphicalInputMode) {
    case Mode::NodeLevels:
        EditNodeLevel();
        break;
    case Mode::WallEI:
        EditWallEI();
        break;
    case Mode::SoilZones:
        EditSoilZone();
        break;
    case Mode::Water:
        EditWaterPoint();
        break;
    case Mode::None:
        break;
    }
}

void DataEntryEditor::EditNodeLevel()
{
    const int r = NearestNode();
    if (r < 0)
        return;
    const double conv = Conv(Dimension::Length);
    // Gives the level exactly as the dialog shows it, rounded to float. Comparing the answer with
    // this value rather than the stored double lets an untouched level count as unchanged and keep
    // its full precision.
    const auto shown = [&](int i) {
        return static_cast<float>(conv * Stage().m_vNodes[static_cast<std::size_t>(i)].GetLevel());
    };
    LevelValues values;
    values.m_sPrompt = QString::asprintf("Level of node %d %s", r + 1,
                                         qPrintable(m_doc.ModelData().Units().Label(Dimension::Length, true)));
    values.m_fLevel = shown(r);
    if (!m_pDialogs->RunLevelDlg(values))
        return;
    const float level = values.m_fLevel;
    if (level == shown(r))
        return;
    // Levels run downwards; a level equal to a neighbour's is accepted.
    if ((r > 0 && IsLevelAbove(level, shown(r - 1), conv)) ||
        (r + 1 < Stage().NumNodes() && IsLevelAbove(shown(r + 1), level, conv))) {
        m_doc.UI().MessageBox(QStringLiteral("Nodes should be in descending order."), UI::Buttons::Ok,
                              UI::Icon::Warning);
        return;
    }
    // Unlike inserting and deleting, the edit itself changes only the current stage's node; other
    // stages are left to the propagation in Commit.
    Commit(StageDataKind::NodeLevels, {}, [&] {
        Stage().m_vNodes[static_cast<std::size_t>(r)].SetLevel(level / conv);
        m_doc.SyncStrutNodes(false);
    });
}

void DataEntryEditor::EditWallEI()
{
    const int first = FirstSelected();
    if (first < 0)
        return;
    if (Stage().m_Analysis.GetWallRelaxation() > 0.0) {
        m_doc.UI().MessageBox(QStringLiteral("Wall relaxation in this stage has set the EI values -\nediting not available"),
                              UI::Buttons::Ok, UI::Icon::Information);
        return;
    }
    // Stage 0 offers no EI editing: the press ends without a dialog or message, and the selection
    // stays.
    if (m_doc.m_nCurrentStage == 0)
        return;
    const CUnit& units = m_doc.ModelData().Units();
    const double conv = Conv(Dimension::ProfileEI);
    EIValues values;
    values.m_sPrompt = QStringLiteral("EI value for selected nodes ") +
                       QString::asprintf("[%s%s ²%s]", qPrintable(units.Label(Dimension::Force, false)),
                                         qPrintable(units.Label(Dimension::Length, false)),
                                         qPrintable(units.Label(Dimension::PerRun, false)));
    // The dialog starts from the topmost selected node, though the others may hold different
    // values; accepting it gives all selected nodes the same EI.
    values.m_fEIValue = static_cast<float>(conv * Stage().m_vNodes[static_cast<std::size_t>(first)].GetEIVal());
    if (m_pDialogs->RunEIDlg(values)) {
        const double ei = values.m_fEIValue / conv;
        auto& nodes = Stage().m_vNodes;
        const auto& flags = m_plot.m_aNodeSelected;
        bool changes = false;
        // One selected node with a different EI is enough to commit. If none differs, the results
        // are left alone.
        for (std::size_t i = 0; i < nodes.size() && i < flags.size(); ++i)
            changes = changes || (flags[i] == 1 && nodes[i].GetEIVal() != ei);
        if (changes)
            Commit(StageDataKind::WallData, {StageDataKind::WallData}, [&] {
                for (std::size_t i = 0; i < nodes.size() && i < flags.size(); ++i)
                    if (flags[i] == 1)
                        nodes[i].SetEIVal(ei);
            });
    }
    // Reached after both OK and Cancel, so the next edit needs a new selection.
    ClearSelection();
}

void DataEntryEditor::EditSoilZone()
{
    const int first = FirstSelected();
    if (first < 0)
        return;
    // The side follows from where the right button was pressed, not from where the nodes were
    // selected.
    const int side = m_dMouseX < 0.0 ? 0 : 1;
    const auto& materials = m_doc.ModelData().m_materials;
    SoilValues values;
    values.m_sPrompt = side == 0 ? QStringLiteral("LEFT soil zone for selected node(s):")
                                 : QStringLiteral("RIGHT soil zone for selected node(s):");
    // With "None" in front, the list index equals the zone number: 0 is no soil and 1 is the first
    // material.
    values.m_entries << QStringLiteral("None");
    for (const auto& material : materials)
        values.m_entries << material.Name();
    values.m_nIndex = Stage().m_vNodes[static_cast<std::size_t>(first)].GetZone(side);
    if (m_pDialogs->RunSoilDlg(values)) {
        const int zone = values.m_nIndex;
        auto& nodes = Stage().m_vNodes;
        const auto& flags = m_plot.m_aNodeSelected;
        // With three materials, zones 0 to 3 are accepted. The dialog's index is checked before it
        // is stored in the nodes.
        if (zone < 0 || zone > static_cast<int>(materials.size())) {
            m_doc.UI().MessageBox(QStringLiteral("Invalid soil zone:changes ignored"), UI::Buttons::Ok,
                                  UI::Icon::Warning);
        } else {
            bool changes = false;
            for (std::size_t i = 0; i < nodes.size() && i < flags.size(); ++i)
                changes = changes || (flags[i] == 1 && nodes[i].GetZone(side) != zone);
            if (changes)
                Commit(StageDataKind::SoilZones, {StageDataKind::SoilZones}, [&] {
                    for (std::size_t i = 0; i < nodes.size() && i < flags.size(); ++i)
                        if (flags[i] == 1)
                            side == 0 ? nodes[i].SetLeftZone(zone) : nodes[i].SetRightZone(zone);
                });
        }
    }
    ClearSelection();
}

void DataEntryEditor::EditWaterPoint()
{
    const int side = m_dMouseX < 0.0 ? 0 : 1;
    VekGroundWater water = Stage().Water(side);
    const int p = NearestWaterPoint(water);
    if (p < 0)
        return;
    const double conv = Conv(Dimension::Length);
    const double convPressure = Conv(Dimension::Stress);
    const double convWeight = Conv(Dimension::UnitWeight);
    // Refers into the local copy. The vector must not grow or shrink while this reference is in
    // use.
    VekGroundWater::Point& point = water.m_vPoints[static_cast<std::size_t>(p)];
    PiezoValues values;
    values.m_nAdd = 0;
    values.m_fLevel = static_cast<float>(conv * point.m_dLevel);
    values.m_fPressure = static_cast<float>(convPressure * point.m_dPressure);
    values.m_fUnitWeight = static_cast<float>(convWeight * water.GetUnitWeight());
    // Keeps the rounded values as the dialog first showed them, to tell afterwards which ones the
    // user changed.
    const PiezoValues shown = values;
    if (!m_pDialogs->RunPiezoDlg(values))
        return;
    // Values left as shown keep their stored precision.
    if (values.m_fLevel != shown.m_fLevel || values.m_fPressure != shown.m_fPressure)
        point = VekGroundWater::Point(std::nan(""), values.m_fLevel / conv, values.m_fPressure / convPressure);
    if (values.m_fUnitWeight != shown.m_fUnitWeight)
        water.SetUnitWeight(values.m_fUnitWeight / convWeight);
    // A changed level can move the point past its neighbours; the sort in CommitWater restores the
    // order, so no check is needed here.
    CommitWater(side, water);
}
