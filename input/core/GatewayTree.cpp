/*
 * Builds and refreshes an in-memory tree of items that mirrors the document: input modules, the
 * branch of the current stage, and output items. A full build clears everything, adds "Input",
 * hangs the module items and the stage branch under it and puts the output folder after it. Later
 * changes arrive as update hints, which Refresh turns into relabelling, new bold marks or the
 * replacement of a branch. Items are owned by their parents, while m_items and the m_p... members
 * are plain pointers to them, so removals go through Delete, which clears those pointers first.
 * Texts, counts and visibility are read from the model at the moment of each call.
 */
#include "input/core/GatewayTree.h"

#include "app/KervDoc.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/util/Dimension.h"

#include <algorithm>

using Pelix::Data::VekKervStage;
namespace Item = GatewayStageItem;

namespace {

// The folders: label and the range of module kinds each holds.
struct GatewayFolder
{
    // Also used to recognise a folder that already exists, so it must stay equal to the text the
    // folder was inserted with.
    const char* m_label;
    // The kind at which AddModuleItems opens the folder.
    int m_nFirst;
    // Inclusive: this kind still goes into the folder.
    int m_nLast;
};

// The order matters, because AddModuleItems walks the rows with a running index. The second range
// lies inside the first, which is what nests "Partial factors" in "Global" when both are opened.
constexpr GatewayFolder kFolders[] = {
    {"Global", ModuleMaterials, ModuleCIRIAC580FactorSets},
    {"Partial factors", ModuleEurocode7FactorSets, ModuleCIRIAC580FactorSets},
    {"Output", ModuleTabularOutput, ModuleGraphicalOutput},
};
// Must match the number of rows in kFolders; it bounds the row index before each access.
constexpr int kFolderCount = 3;

// Module kinds that are the first of a Left/Right group.
bool IsGroup(int kind) { return kind == ModuleLayersLeft || kind == ModuleWaterLeft; }
// True for both sides. Such items are labelled "Left" or "Right", since the group above them
// carries the module's name.
bool IsGroupChild(int kind)
{
    return kind == ModuleLayersLeft || kind == ModuleLayersRight || kind == ModuleWaterLeft ||
           kind == ModuleWaterRight;
}
bool IsLeftChild(int kind) { return kind == ModuleLayersLeft || kind == ModuleWaterLeft; }

// A count of zero or less leaves the label bare: "Surcharges" with 3 gives "Surcharges (3)", with
// 0 just "Surcharges".
QString WithCount(const QString& label, int count)
{
    return count > 0 ? label + QString::asprintf(" (%i)", count) : label;
}

// Some item (strut, surcharge, wall load) is put in or taken out in the stage.
template <class Items> bool InOrOutIn(const Items& items, int stage)
{
    return std::any_of(items.begin(), items.end(),
                       [stage](const auto& item) { return item.GetStageIn() == stage || item.GetStageOut() == stage; });
}

// Writes the item before its children, indenting two spaces per depth. A bold water item two
// levels down becomes "    Water data [4000] *".
void DumpItem(const GatewayItem& item, int depth, QString& out)
{
    out += QString(depth * 2, QLatin1Char(' ')) + item.m_sText + QStringLiteral(" [%1]").arg(item.m_nData) +
           (item.m_bBold ? QStringLiteral(" *") : QString()) + QLatin1Char('\n');
    for (const auto& child : item.m_children)
        DumpItem(*child, depth + 1, out);
}

} // namespace

// Compares addresses, not texts, and looks at direct children only. The -1 for no match also suits
// AddModuleItems, where it means "before the first child".
int GatewayItem::IndexOf(const GatewayItem* child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

GatewayTree::GatewayTree() = default;
GatewayTree::~GatewayTree() = default;

// Dereferences the document without a test, so everything that reads the model needs a document
// set first. SetDocument and Refresh check for it.
const KervData& GatewayTree::Model() const { return m_pDoc->ModelData(); }

bool GatewayTree::StabilityOnly() const { return Model().m_nodeGenParams.m_bStabilityCheckOnly != 0; }

// Either kind of finished analysis is enough.
bool GatewayTree::ResultsExist() const { return Model().TolvanAnalysisDone(false) || Model().FullAnalysisDone(false); }

int GatewayTree::CurrentStage() const { return m_pDoc->m_nCurrentStage; }

// An empty result has a second use: ModuleShown takes it to mean that the kind gets no item. Both
// sides of a pair return the same text, which becomes the label of their group.
QString GatewayTree::ModuleLabel(int kind)
{
    switch (kind) {
    case ModuleTitles: return QStringLiteral("Titles");
    case ModuleUnits: return QStringLiteral("Units");
    case ModuleSpecification: return QStringLiteral("Specification");
    case ModuleMaterials: return QStringLiteral("Material properties");
    case ModuleLayersLeft:
    case ModuleLayersRight: return QStringLiteral("Material layers");
    case ModuleNodes: return QStringLiteral("Node levels");
    case ModuleStruts: return QStringLiteral("Strut properties");
    case ModuleSurcharges: return QStringLiteral("Surcharges");
    case ModuleWallLoads: return QStringLiteral("Wall loads");
    case ModuleWaterLeft:
    case ModuleWaterRight: return QStringLiteral("Water data");
    case ModuleEurocode7FactorSets: return QStringLiteral("Eurocode 7");
    case ModuleAASHTOFactorSets: return QStringLiteral("AASHTO");
    case ModuleDirectKpFactorSets: return QStringLiteral("Direct Kp");
    case ModuleCIRIAC580FactorSets: return QStringLiteral("Ciria C580");
    case ModuleTabularOutput: return QStringLiteral("Tabular output");
    case ModuleResultsSummary: return QStringLiteral("Results summary");
    case ModuleGraphicalOutput: return QStringLiteral("Graphical output");
    default: return {};
    }
}

// Layers and water appear as modules only in a stability check; otherwise node levels take their
// place and this data is reached through the stage branch. Tabular output falls to the default
// case, so it is shown even without results.
bool GatewayTree::ModuleShown(int kind) const
{
    switch (kind) {
    case ModuleLayersLeft:
    case ModuleLayersRight:
    case ModuleWaterLeft:
    case ModuleWaterRight: return StabilityOnly();
    case ModuleNodes: return !StabilityOnly();
    // With exactly one result set there is no summary item.
    case ModuleResultsSummary: return ResultsExist() && Model().m_setResults.size() != 1;
    case ModuleGraphicalOutput: return ResultsExist();
    default: return !ModuleLabel(kind).isEmpty();
    }
}

QString GatewayTree::ModuleText(int kind) const
{
    const int count = Model().NumRecord(static_cast<EModuleID>(kind), 0);
    if (IsGroupChild(kind))
        return WithCount(IsLeftChild(kind) ? QStringLiteral("Left") : QStringLiteral("Right"), count);
    return WithCount(ModuleLabel(kind), count);
}

// ------------------------------------------------------------------ items

GatewayItem* GatewayTree::Insert(GatewayItem& parent, int index, const QString& text, int data)
{
    // The child is held by unique_ptr, so the returned pointer stays valid when the parent's
    // vector grows or shifts. It becomes invalid when the item or one of its ancestors is deleted.
    auto item = std::make_unique<GatewayItem>();
    item->m_sText = text;
    item->m_nData = data;
    item->m_pParent = &parent;
    // A new item asks to be shown at the next sync.
    item->m_bMakeVisible = true;
    // An index outside the list is brought to the nearest end, so the insert position is always
    // valid.
    index = std::clamp(index, 0, static_cast<int>(parent.m_children.size()));
    GatewayItem* raw = item.get();
    parent.m_children.insert(parent.m_children.begin() + index, std::move(item));
    return raw;
}

// Works from the leaves up, because deleting an item destroys its whole subtree and pointers to
// the children would dangle as well.
void GatewayTree::Forget(const GatewayItem* item)
{
    for (const auto& child : item->m_children)
        Forget(child.get());
    // m_items is keyed by kind, so the item has to be searched by value. erase returns the next
    // iterator, which keeps the loop valid after a removal.
    for (auto it = m_items.begin(); it != m_items.end();)
        it = it->second == item ? m_items.erase(it) : std::next(it);
    // A new member that remembers an item must be added to this list and to Clear, or it would
    // keep pointing at a destroyed item.
    for (GatewayItem** member : {&m_pInput, &m_pStageRoot, &m_pWater, &m_pWaterLeft, &m_pWaterRight, &m_pWall,
                                 &m_pSoilZones, &m_pAnalysis, &m_pConvergence, &m_pSurcharges, &m_pWallLoads,
                                 &m_pStruts})
        if (*member == item)
            *member = nullptr;
}

// Accepts null, so callers can pass a remembered pointer without testing it. The item must have a
// parent, which rules out m_root.
void GatewayTree::Delete(GatewayItem* item)
{
    if (!item)
        return;
    // Must come before the erase below, which destroys the item and its children.
    Forget(item);
    GatewayItem& parent = *item->m_pParent;
    parent.m_children.erase(parent.m_children.begin() + parent.IndexOf(item));
}

void GatewayTree::SetBold(GatewayItem* item, bool bold, bool makeVisible)
{
    if (!item)
        return;
    item->m_bBold = bold;
    // The request to be shown is only raised here and not withdrawn; makeVisible = false leaves an
    // earlier request standing.
    item->m_bMakeVisible = item->m_bMakeVisible || makeVisible;
}

// Drops all items at once, so the remembered pointers are simply reset together instead of being
// looked up one by one through Forget.
void GatewayTree::Clear()
{
    m_root.m_children.clear();
    m_items.clear();
    m_pInput = m_pStageRoot = m_pWater = m_pWaterLeft = m_pWaterRight = m_pWall = nullptr;
    m_pSoilZones = m_pAnalysis = m_pConvergence = m_pSurcharges = m_pWallLoads = m_pStruts = nullptr;
}

void GatewayTree::SetDocument(CKervDoc* doc)
{
    m_pDoc = doc;
    // Done even for a null document, which leaves an empty tree.
    Clear();
    if (m_pDoc)
        BuildWholeTree();
}

// ------------------------------------------------------------------ building

void GatewayTree::BuildWholeTree()
{
    // Without this a rebuild would find the old kinds in m_items and skip them.
    Clear();
    m_pInput = Insert(m_root, 0, QStringLiteral("Input"), 0);
    int row = 0;
    // Starts at the first folder row and before the first child of "Input". The call advances row
    // as folders are opened.
    AddModuleItems(row, *m_pInput, ModuleTitles, ModuleCIRIAC580FactorSets, -1);
    // The stage branch is appended after the modules, so it has to follow them. A stability check
    // has no stage branch.
    if (!StabilityOnly())
        AddStageItems();
    UpdateOutputItems();
}

// after: the index of the child that new items follow (-1: before the first).
void GatewayTree::AddModuleItems(int& row, GatewayItem& parent, int first, int last, int after)
{
    // Kinds already in the tree are kept and serve as anchors for new ones, so the same loop both
    // builds and completes a branch. In a full build, materials opens "Global" (row 0 to 1), the
    // recursion reaches Eurocode 7 and opens "Partial factors" inside it (row 1 to 2), and the
    // outer loops then pass over the kinds placed there.
    for (int k = first; k <= last;) {
        // In a stability check "Global" is not opened, so row still stands at 0 when the factor
        // sets are reached. Stepping to row 1 lets "Partial factors" open directly under the
        // parent.
        if (k == ModuleEurocode7FactorSets && StabilityOnly() && row < kFolderCount &&
            kFolders[row].m_nFirst != ModuleEurocode7FactorSets)
            ++row;
        const bool opensHere = k == ModuleEurocode7FactorSets || k == ModuleTabularOutput ||
                               (k == ModuleMaterials && !StabilityOnly());
        // row is advanced before the recursion, so the same kind does not match this folder again
        // inside it or after it.
        if (row < kFolderCount && k == kFolders[row].m_nFirst && opensHere) {
            const QString label = QString::fromLatin1(kFolders[row].m_label);
            const int at = after + 1;
            // An existing folder in the expected place with the same label is reused, so
            // refreshing the output does not create a second "Output".
            GatewayItem* folder = at < static_cast<int>(parent.m_children.size()) &&
                                          parent.m_children[static_cast<std::size_t>(at)]->m_sText == label
                                      ? parent.m_children[static_cast<std::size_t>(at)].get()
                                      : Insert(parent, at, label, 0);
            const int folderLast = kFolders[row].m_nLast;
            ++row;
            AddModuleItems(row, *folder, k, folderLast, -1);
            // Nothing was placed, so the folder goes and the insert position stays as it was.
            if (folder->m_children.empty())
                Delete(folder);
            else
                after = parent.IndexOf(folder);
            continue; // the same kind, now found in the folder
        }
        if (!ModuleShown(k)) {
            ++k;
            continue;
        }
        // The kind has an item already. If it sits under another parent, such as a folder just
        // filled, it says nothing about positions here and after is left alone.
        if (const auto found = m_items.find(k); found != m_items.end()) {
            if (found->second->m_pParent == &parent)
                after = parent.IndexOf(found->second);
            ++k;
            continue;
        }
        if (IsGroup(k)) {
            // The group carries data 0 and is not put in m_items; only its two sides can be found
            // by kind. This relies on the right kind being the left kind plus one, and k += 2
            // passes over both.
            GatewayItem* group = Insert(parent, after + 1, ModuleLabel(k), 0);
            m_items[k] = Insert(*group, 0, ModuleText(k), k);
            m_items[k + 1] = Insert(*group, 1, ModuleText(k + 1), k + 1);
            after = parent.IndexOf(group);
            k += 2;
            continue;
        }
        GatewayItem* item = Insert(parent, after + 1, ModuleText(k), k);
        m_items[k] = item;
        after = parent.IndexOf(item);
        ++k;
    }
}

void GatewayTree::UpdateOutputItems()
{
    if (!m_pInput)
        return;
    // Row 2 of kFolders is "Output"; the two input folders are passed over. The folder goes
    // directly after "Input". This call only adds missing items, so outdated ones must be removed
    // first with DeleteOutputFolder.
    int row = 2;
    AddModuleItems(row, m_root, ModuleTabularOutput, ModuleGraphicalOutput, m_root.IndexOf(m_pInput));
}

// Surcharges, wall loads and struts are marked when something goes in or out at stage n itself;
// the other data is compared by the document.
bool GatewayTree::StageItemBold(int code, int n) const
{
    const KervData& model = Model();
    switch (code) {
    case Item::Surcharges: return InOrOutIn(model.m_surcharges, n);
    case Item::WallLoads: return InOrOutIn(model.m_wallLoads, n);
    case Item::Struts: return InOrOutIn(model.m_struts, n);
    case Item::SoilZones: return m_pDoc->StageDataChanged(n, StageDataKind::SoilZones);
    case Item::Water: return m_pDoc->StageDataChanged(n, StageDataKind::WaterData);
    case Item::WaterLeft: return m_pDoc->GroundWaterChanged(n, true);
    case Item::WaterRight: return m_pDoc->GroundWaterChanged(n, false);
    case Item::Wall: return m_pDoc->StageDataChanged(n, StageDataKind::WallData);
    case Item::AnalysisMethod: return m_pDoc->StageDataChanged(n, StageDataKind::AnalysisMethod);
    case Item::Convergence: return m_pDoc->StageDataChanged(n, StageDataKind::ConvergenceControl);
    case Item::Mefp: return m_pDoc->StageDataChanged(n, StageDataKind::MinimumFluidPressure);
    case Item::SpringLengths: return m_pDoc->StageDataChanged(n, StageDataKind::SpringLengths);
    // The integral-bridge and curve kinds are never reported as changed, so
    // these three marks are never bold. The curve items ask for each other's
    // kind (17 for the K* curves, 16 for the stiffness curves), as the marks
    // have always been kept; it makes no difference while neither is reported.
    case Item::IntegralBridge: return m_pDoc->StageDataChanged(n, StageDataKind::IntegralBridgeData);
    case Item::KdCurves: return m_pDoc->StageDataChanged(n, StageDataKind::StiffnessCurves);
    case Item::StiffnessCurves: return m_pDoc->StageDataChanged(n, StageDataKind::KdCurves);
    case Item::SeismicOptions:
    // These two items exist only for a seismic stage and are bold whenever they exist.
    case Item::SeismicMaterials: return true;
    default: return false;
    }
}

QString GatewayTree::WaterText(bool left, int stage) const
{
    // The stage is not range-checked here; callers do it.
    const VekKervStage& s = Model().m_stages[static_cast<std::size_t>(stage)];
    const int count = (left ? s.m_LeftWater : s.m_RightWater).NumPoints();
    const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
    // Unlike the module labels there is no space before the count: "Left(3)" here, "Left (3)"
    // there.
    return count != 0 ? side + QString::asprintf("(%d)", count) : side;
}

int GatewayTree::WallCount(int stage) const
{
    const KervData& model = Model();
    const VekKervStage& s = model.m_stages[static_cast<std::size_t>(stage)];
    // With automatic node generation the wall is described by the points of the EI profile, so
    // these are counted instead of nodes.
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() == 1)
        return static_cast<int>(s.m_vWallEIProfile.size());
    // Nodes down to the first one without wall stiffness.
    const float threshold =
        static_cast<float>(static_cast<float>(model.Units().Conversion(Pelix::Dimension::ProfileEI)) * 1e-6f);
    int count = 0;
    // Stops at the first node below the threshold, even if stiffer nodes follow. With a conversion
    // of 1 the threshold is 0.000001, and EI values 5, 5, 0, 5 give a count of 2.
    while (count < s.NumNodes() && !(s.m_vNodes[static_cast<std::size_t>(count)].GetEIVal() < threshold))
        ++count;
    return count;
}

QString GatewayTree::WallText(int stage) const
{
    const int count = WallCount(stage);
    return count >= 1 ? QString::asprintf("Wall data (%d)", count) : QStringLiteral("Wall data");
}

void GatewayTree::AddStageItems()
{
    // Appends a new branch each time it runs, so an old one has to be deleted first. Without
    // "Input" or with a stage number outside the list it adds nothing.
    const int n = CurrentStage();
    if (!m_pInput || n < 0 || n >= static_cast<int>(Model().m_stages.size()))
        return;
    const VekKervStage& stage = Model().m_stages[static_cast<std::size_t>(n)];
    const bool seismic = Model().IsStageSeismic(n);
    const bool bridge = stage.m_Analysis.m_cIntegralBridgeCalcs == 1;
    // The item data is the stage number, not an item code, so ActionFor must recognise this item
    // by its address.
    m_pStageRoot = Insert(*m_pInput, static_cast<int>(m_pInput->m_children.size()),
                          QString::asprintf("Data for Stage %d", n), n);
    struct Row
    {
        int m_nCode;
        // Null means that the text is computed by WallText, because it includes a count.
        const char* m_text;
        bool m_bPresent;
        // Where to remember the item for later refreshes; null for rows that keep no pointer.
        GatewayItem** m_ppMember;
    };
    // The order of the rows is the order in the tree. Wall data is missing in stage 0, and spring
    // lengths appear only with analysis method 2.
    const Row rows[] = {
        {Item::Surcharges, "Apply/remove surcharges", true, &m_pSurcharges},
        {Item::WallLoads, "Apply/remove wall loads", true, &m_pWallLoads},
        {Item::Struts, "Insert/remove struts", true, &m_pStruts},
        {Item::SoilZones, "Soil zones", true, &m_pSoilZones},
        {Item::Water, "Water data", true, &m_pWater},
        {Item::Wall, nullptr, n >= 1, &m_pWall},
        {Item::AnalysisMethod, "Analysis method", true, &m_pAnalysis},
        {Item::Convergence, "Convergence control", true, &m_pConvergence},
        {Item::Mefp, "Minimum equivalent fluid pressure", stage.m_Analysis.m_nMefp != 0, nullptr},
        {Item::SpringLengths, "Spring lengths", stage.m_Analysis.m_nAnalysisMethod == 2, nullptr},
        {Item::IntegralBridge, "Integral bridge analysis data", bridge, nullptr},
        {Item::KdCurves, "K* curves", bridge, nullptr},
        {Item::StiffnessCurves, "Stiffness curves", bridge, nullptr},
        {Item::SeismicOptions, "Seismic analysis options", seismic, nullptr},
        {Item::SeismicMaterials, "Seismic material properties", seismic, nullptr},
    };
    for (const Row& row : rows) {
        if (!row.m_bPresent)
            continue;
        const QString text = row.m_text ? QString::fromLatin1(row.m_text) : WallText(n);
        GatewayItem* item = Insert(*m_pStageRoot, static_cast<int>(m_pStageRoot->m_children.size()), text, row.m_nCode);
        SetBold(item, StageItemBold(row.m_nCode, n));
        if (row.m_ppMember)
            *row.m_ppMember = item;
        if (row.m_nCode == Item::Water) {
            m_pWaterLeft = Insert(*item, 0, WaterText(true, n), Item::WaterLeft);
            SetBold(m_pWaterLeft, StageItemBold(Item::WaterLeft, n));
            m_pWaterRight = Insert(*item, 1, WaterText(false, n), Item::WaterRight);
            SetBold(m_pWaterRight, StageItemBold(Item::WaterRight, n));
        }
    }
}

// ------------------------------------------------------------------ refresh

void GatewayTree::RelabelModule(int kind)
{
    // The kind must be in m_items: the index operator would otherwise create a null entry, which
    // is then dereferenced. Callers test with count first.
    m_items[kind]->m_sText = ModuleText(kind);
}

// Wall loads have two items: the stage item takes the bold mark, the module item the new count.
void GatewayTree::RelabelWallLoads(int stage)
{
    SetBold(m_pWallLoads, StageItemBold(Item::WallLoads, stage));
    if (m_items.count(ModuleWallLoads))
        RelabelModule(ModuleWallLoads);
}

void GatewayTree::RelabelStageWater(bool left, int stage)
{
    GatewayItem* item = left ? m_pWaterLeft : m_pWaterRight;
    if (!item || stage < 0 || stage >= static_cast<int>(Model().m_stages.size()))
        return;
    item->m_sText = WaterText(left, stage);
    // Passing false updates the mark without asking for the item to be scrolled into view.
    SetBold(item, StageItemBold(left ? Item::WaterLeft : Item::WaterRight, stage), false);
}

void GatewayTree::RelabelStageWall(int stage)
{
    // Stage 0 has no wall item, so a leftover one is removed. It comes back when AddStageItems
    // builds a later stage.
    if (stage < 1) {
        Delete(m_pWall);
        return;
    }
    if (!m_pWall || stage >= static_cast<int>(Model().m_stages.size()))
        return;
    m_pWall->m_sText = WallText(stage);
    SetBold(m_pWall, StageItemBold(Item::Wall, stage));
}

void GatewayTree::MarkStageSoilZones(int stage) { SetBold(m_pSoilZones, StageItemBold(Item::SoilZones, stage)); }

// Delete also clears the pointers to the branch's children, so later refreshes skip them until the
// branch is built again.
void GatewayTree::DeleteStageRoot() { Delete(m_pStageRoot); }

void GatewayTree::DeleteOutputFolder()
{
    // The output folder is found by its position, directly after "Input". IndexOf gives -1 when
    // there is no input item, and then nothing is deleted.
    const int input = m_root.IndexOf(m_pInput);
    if (input >= 0 && input + 1 < static_cast<int>(m_root.m_children.size()))
        Delete(m_root.m_children[static_cast<std::size_t>(input + 1)].get());
    for (int kind : {ModuleTabularOutput, ModuleResultsSummary, ModuleGraphicalOutput})
        m_items.erase(kind);
}

void GatewayTree::Refresh(long hint)
{
    if (!m_pDoc)
        return;
    // Handled before anything else, as a full rebuild makes all finer updates unnecessary.
    if (hint == UpdateHint::Relayout) {
        BuildWholeTree();
        return;
    }
    const int n = CurrentStage();
    const int mode = static_cast<int>(m_pDoc->m_graphicalInputMode);
    // Set to the module whose record count the hint may have changed; 0 means none.
    int kind = 0;
    switch (hint) {
    case UpdateHint::WaterLeftChanged: kind = ModuleWaterLeft; break;
    case UpdateHint::WaterRightChanged: kind = ModuleWaterRight; break;
    case UpdateHint::NodeDataChanged:
        if (mode >= 0 && mode <= 2) {
            RelabelStageWall(n);
            MarkStageSoilZones(n);
        }
        RelabelStageWall(n);
        kind = ModuleNodes;
        break;
    case UpdateHint::NodesGenerated:
    case UpdateHint::NodesDeleted:
    case 205136: // the node-generation module
        RelabelStageWall(n);
        kind = ModuleNodes;
        break;
    case 205010: // the nodes module
        kind = ModuleNodes;
        break;
    case UpdateHint::StabilityResults:
    case 205100: // the results module
        kind = ModuleTabularOutput;
        break;
    case UpdateHint::AnalysisDone:
        RelabelWallLoads(n); // with the seismic loads the analysis generated
        [[fallthrough]];
    case UpdateHint::StrutsChanged:
        SetBold(m_pStruts, StageItemBold(Item::Struts, n));
        kind = ModuleStruts;
        break;
    case UpdateHint::MaterialsChanged: kind = ModuleMaterials; break;
    case UpdateHint::SurchargesChanged:
        SetBold(m_pSurcharges, StageItemBold(Item::Surcharges, n));
        kind = ModuleSurcharges;
        break;
    case UpdateHint::WallLoadsChanged: RelabelWallLoads(n); return;
    default: break;
    }
    // A module that has an item is relabelled and the hint is finished. If the kind has no item,
    // control goes on to the stage branch: a left water hint relabels the module in a stability
    // check, but the stage's water item in a full analysis.
    if (kind != 0 && m_items.count(kind)) {
        RelabelModule(kind);
        if (kind == ModuleTabularOutput)
            UpdateOutputItems();
        return;
    }
    switch (hint) {
    case StageDataKind::AnalysisMethod:
    case UpdateHint::ResultSetShown:
    case UpdateHint::StageListChanged:
    case UpdateHint::StageSelected:
    case UpdateHint::StagePrevious:
    case UpdateHint::StageNext:
    case UpdateHint::NodesDeleted:
        // Which rows exist depends on the stage and its analysis method, so the branch is replaced
        // as a whole. Deleting comes first because AddStageItems does not look for an old branch.
        DeleteStageRoot();
        if (!StabilityOnly())
            AddStageItems();
        UpdateOutputItems();
        break;
    default: break;
    }
    if (hint == UpdateHint::NodesGenerated || hint == UpdateHint::NodesDeleted) {
        MarkStageSoilZones(n);
        RelabelStageWall(n);
    }
    const bool waterMode = hint == UpdateHint::NodeDataChanged && mode == static_cast<int>(CKervDoc::GraphicalInputMode::Water);
    if (hint == UpdateHint::WaterLeftChanged || waterMode)
        RelabelStageWater(true, n);
    if (hint == UpdateHint::WaterRightChanged || waterMode)
        RelabelStageWater(false, n);
    if (hint == UpdateHint::NodeDataChanged)
        return;
    if (hint == StageDataKind::WallData || hint == UpdateHint::EIProfileChanged)
        RelabelStageWall(n);
    if (hint == StageDataKind::ConvergenceControl)
        SetBold(m_pConvergence, StageItemBold(Item::Convergence, n));
    if (hint == UpdateHint::DeleteResults || hint == UpdateHint::ResultsInvalidated) {
        // Deleting and adding again is how the items that need results disappear, since
        // UpdateOutputItems removes nothing. What returns is decided by the results the model
        // reports at this moment.
        DeleteOutputFolder();
        UpdateOutputItems();
        RelabelWallLoads(n); // the generated seismic loads went with the results
    }
}

// ------------------------------------------------------------------ actions

GatewayAction GatewayTree::ActionFor(const GatewayItem& item) const
{
    using Kind = GatewayAction::Kind;
    const auto command = [](int id) { return GatewayAction{Kind::Command, id, 0, {}}; };
    const auto stageView = [](const char* title) {
        return GatewayAction{Kind::StageView, 0, 0, QString::fromLatin1(title)};
    };
    // Compared by address and before the switch, because the stage number held as data may equal a
    // module kind.
    if (&item == m_pStageRoot)
        return {Kind::StatusStage, 0, item.m_nData, {}};
    switch (item.m_nData) {
    case ModuleTitles: return command(ID_DATA_TITLES);
    case ModuleUnits: return command(ID_GLOBAL_UNITS);
    case ModuleSpecification: return command(ID_SPECIFICATION);
    case ModuleMaterials: return command(ID_MATERIALS);
    case ModuleLayersLeft:
    case ModuleLayersRight: return command(ID_STAGE_SOIL_ZONES);
    case ModuleNodes: return command(ID_LEVELS_AT_NODES);
    case ModuleStruts: return command(ID_GLOBAL_STRUTS);
    case ModuleSurcharges: return command(ID_GLOBAL_SURCHARGES);
    case ModuleWallLoads:
    case Item::WallLoads: return command(ID_WALL_LOADS);
    // Module and stage items open the same water page: 0 for left, 1 for right.
    case ModuleWaterLeft:
    case Item::WaterLeft: return {Kind::WaterPage, 0, 0, {}};
    case ModuleWaterRight:
    case Item::WaterRight: return {Kind::WaterPage, 0, 1, {}};
    case ModuleEurocode7FactorSets:
    case ModuleAASHTOFactorSets:
    case ModuleDirectKpFactorSets:
    case ModuleCIRIAC580FactorSets:
        // Numbers the code families from 1, so Eurocode 7 gives 1.
        return {Kind::FactorFamily, ID_PARTIAL_FACTORS, item.m_nData - ModuleEurocode7FactorSets + 1, {}};
    case ModuleTabularOutput: return command(ID_EXAMINE_RESULTS);
    case ModuleResultsSummary: return command(ID_RESULTS_SUMMARY);
    case ModuleGraphicalOutput: return command(ID_VIEW_DATAANDRESULTS);
    case Item::Surcharges: return command(ID_STAGE_SURCHARGES);
    case Item::Struts: return command(ID_STAGE_STRUTS);
    case Item::SoilZones: return command(ID_STAGE_SOIL_ZONES);
    case Item::Water: return command(ID_STAGE_WATER);
    case Item::Wall: return command(ID_STAGE_WALL);
    case Item::AnalysisMethod: return command(ID_ANALYSIS_DATA);
    case Item::Convergence: return command(ID_CONVERGENCE_CONTROL);
    case Item::Mefp: return command(ID_MEFP_PARAMETERS);
    case Item::IntegralBridge: return command(ID_INTEGRAL_BRIDGE_DATA);
    // The title names the view to open and may differ from the item's text, which is "K* curves"
    // here.
    case Item::KdCurves: return stageView("Kp Curves");
    case Item::StiffnessCurves: return stageView("Stiffness Curves");
    case Item::SpringLengths: return command(ID_SPRING_LENGTHS);
    case Item::SeismicMaterials: return stageView("Seismic material properties");
    case Item::SeismicOptions: return stageView("Seismic analysis options");
    // Data that no case lists gives Kind::None, so a double click does nothing.
    default: return {};
    }
}

std::vector<int> GatewayTree::ContextCommandsFor(const GatewayItem& item)
{
    // The graphical output shows the full analysis or the stability check.
    if (item.m_nData == ModuleGraphicalOutput)
        return {ID_FULL_GRAPHICAL_OUTPUT, ID_STABILITY_GRAPHICAL_OUTPUT};
    return {};
}

QString GatewayTree::Dump() const
{
    QString out;
    // The invisible root is left out; its children start at depth 0.
    for (const auto& item : m_root.m_children)
        DumpItem(*item, 0, out);
    return out;
}
