/*
 * Builds the stage tree and carries out the user's edits of the stage list on the document. The
 * static functions change the model without asking; the member functions put the questions, the
 * deletion of results and the checks before them, and the modified flag and the view update after
 * them. Struts, surcharges and wall loads refer to stages by index, so an insertion or removal in
 * the list must be followed by a shift of those references. The document's current stage is shared
 * state too and moves with the list. An edit that needs the results gone has to look at the stage
 * count again afterwards, because stages added by an analysis go with them.
 */
#include "input/core/StageOperations.h"

#include "app/KervDoc.h"
#include "app/NameRule.h"
#include "input/core/ResultsDeletion.h"
#include "platform/gui/core/CommandIds.h"

#include <algorithm>

using Pelix::Data::VekKervStage;
using Answer = IKervDocUIServices::Answer;
using Buttons = IKervDocUIServices::Buttons;
using Icon = IKervDocUIServices::Icon;
namespace Item = StageTreeItem;

namespace {

// An item counts for its stage in as well as its stage out, so a strut in from 1 and out at 4
// marks both stages in the tree. An empty list gives false.
template <class Items> bool InOrOutIn(const Items& items, int stage)
{
    return std::any_of(items.begin(), items.end(),
                       [stage](const auto& item) { return item.GetStageIn() == stage || item.GetStageOut() == stage; });
}

// Applies f to the installation and removal stage of every strut, surcharge and wall load.
template <class F> void ForEachStageReference(KervData& model, F f)
{
    // Generic because the three lists hold different item types. The flag tells f whether it gets
    // an installation (true) or a removal (false). References of -1 (none) are passed through f as
    // well, so f must leave them as they are.
    const auto each = [&f](auto& items) {
        for (auto& item : items) {
            item.SetStageIn(f(item.GetStageIn(), true));
            item.SetStageOut(f(item.GetStageOut(), false));
        }
    };
    each(model.m_struts);
    each(model.m_surcharges);
    each(model.m_wallLoads);
}

// The stage-data kind that "No change" resets for a code; 0 for none.
int ResettableKind(int code)
{
    // Struts, Mefp, IntegralBridge and SeismicMaterials fall to the default, which NoChange
    // answers with a message. A new code that can be reset needs a case here.
    switch (code) {
    case Item::SoilZones: return StageDataKind::SoilZones;
    case Item::Water: return StageDataKind::WaterData;
    case Item::Wall: return StageDataKind::WallData;
    case Item::AnalysisMethod: return StageDataKind::AnalysisMethod;
    case Item::Convergence: return StageDataKind::ConvergenceControl;
    case Item::SpringLengths: return StageDataKind::SpringLengths;
    default: return 0;
    }
}

// "Strut 1", "Surcharge 2", ... for every item of the list installed in the stage.
template <class Items> void AddInstalledIn(QStringList& names, const Items& items, const QString& kind, int stage)
{
    // Numbers count from 1 as the records of the input tables do: element 0 is "Strut 1".
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].GetStageIn() == stage)
            names << QStringLiteral("%1 %2").arg(kind).arg(k + 1);
}

// Tree puts this before the name and RenameStage cuts it off again, so both must use the same
// text. No space follows the colon: stage 2 named "Dig" reads "Stage 2:Dig".
QString StagePrefix(int stage) { return QString::asprintf("Stage %d:", stage); }

} // namespace

// The document is kept by reference and must outlive this object.
StageOperations::StageOperations(CKervDoc& doc, QObject* sender) : m_doc(doc), m_pSender(sender) {}

std::vector<StageTreeNode> StageOperations::Tree() const
{
    const KervData& model = m_doc.ModelData();
    std::vector<StageTreeNode> tree;
    for (int i = 0; i < static_cast<int>(model.m_stages.size()); ++i) {
        const VekKervStage& stage = model.m_stages[static_cast<std::size_t>(i)];
        StageTreeNode root{i, StagePrefix(i) + stage.Name(), false, {}};
        const auto changed = [this, i](int kind) { return m_doc.StageDataChanged(i, kind); };
        // The order here is the order shown under the stage. Surcharges and struts are marked by
        // comparing stage numbers, the other kinds by asking the document, and the seismic item
        // carries a fixed mark.
        const StageTreeNode children[] = {
            {Item::Surcharges, "Apply/remove surcharges", InOrOutIn(model.m_surcharges, i), {}},
            {Item::Struts, "Insert/remove struts", InOrOutIn(model.m_struts, i), {}},
            {Item::SoilZones, "Soil zones", changed(StageDataKind::SoilZones), {}},
            {Item::Water, "Water data", changed(StageDataKind::WaterData), {}},
            {Item::Wall, "Wall data", changed(StageDataKind::WallData), {}},
            {Item::AnalysisMethod, "Analysis method", changed(StageDataKind::AnalysisMethod), {}},
            {Item::Convergence, "Convergence control", changed(StageDataKind::ConvergenceControl), {}},
            {Item::Mefp, "Minimum equivalent fluid pressure", changed(StageDataKind::MinimumFluidPressure), {}},
            {Item::SpringLengths, "Spring lengths", changed(StageDataKind::SpringLengths), {}},
            {Item::IntegralBridge, "Integral bridge analysis data", changed(StageDataKind::IntegralBridgeData), {}},
            {Item::SeismicMaterials, "Seismic material parameters", true, {}},
        };
        for (const StageTreeNode& child : children) {
            // Leaves out kinds that do not apply to the stage. Stage 0 gets no wall data item, and
            // spring lengths appear only under analysis method 2, so two stages of one model can
            // have different children. The item data, not the position, must therefore identify a
            // child.
            const bool present = [&] {
                switch (child.m_nData) {
                case Item::Wall: return i >= 1;
                case Item::Mefp: return stage.m_Analysis.m_nMefp != 0;
                case Item::SpringLengths: return stage.m_Analysis.m_nAnalysisMethod == 2;
                case Item::IntegralBridge: return stage.m_Analysis.m_cIntegralBridgeCalcs == 1;
                case Item::SeismicMaterials: return model.IsStageSeismic(i);
                default: return true;
                }
            }();
            if (present)
                root.m_children.push_back(child);
        }
        tree.push_back(std::move(root));
    }
    return tree;
}

// A kind opens by its command, except the seismic materials, which have command 0 and are opened
// by view title. An unknown code gives command 0 and an empty title.
StageEditor StageOperations::EditorFor(int code)
{
    switch (code) {
    case Item::Surcharges: return {ID_STAGE_SURCHARGES, {}};
    case Item::Struts: return {ID_STAGE_STRUTS, {}};
    case Item::SoilZones: return {ID_STAGE_SOIL_ZONES, {}};
    case Item::Water: return {ID_STAGE_WATER, {}};
    case Item::Wall: return {ID_STAGE_WALL, {}};
    case Item::AnalysisMethod: return {ID_ANALYSIS_DATA, {}};
    case Item::Convergence: return {ID_CONVERGENCE_CONTROL, {}};
    case Item::Mefp: return {ID_MEFP_PARAMETERS, {}};
    case Item::SpringLengths: return {ID_SPRING_LENGTHS, {}};
    case Item::IntegralBridge: return {ID_INTEGRAL_BRIDGE_DATA, {}};
    case Item::SeismicMaterials: return {0, QStringLiteral("Seismic material properties")};
    default: return {};
    }
}

// ------------------------------------------------------------ current stage

bool StageOperations::SelectStage(int stage)
{
    // When the document keeps its old stage, the status bar is left alone too, and the callers
    // stop before they open an editor or broadcast.
    if (!m_doc.SetCurrentStage(stage))
        return false;
    m_doc.UI().SetStatusStage(stage);
    return true;
}

void StageOperations::BroadcastStageSelected()
{
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageSelected);
}

void StageOperations::OpenStage(int stage, int code)
{
    // The stage has to be current before the editor opens: the opener is told the kind of data but
    // not the stage.
    if (!SelectStage(stage))
        return;
    BroadcastStageSelected();
    // A stage item comes with code 0 and opens nothing. The opener is tested because calling an
    // empty std::function throws.
    if (code >= 1000 && m_openEditor)
        m_openEditor(EditorFor(code));
}

void StageOperations::ChangeStage(std::optional<int> stage, int code)
{
    if (stage && code < 1000)
        return;
    // Without a stage, the broadcast below is all that happens. With one, the editor opens before
    // the broadcast, the reverse of OpenStage.
    if (stage) {
        if (!SelectStage(*stage))
            return;
        if (m_openEditor)
            m_openEditor(EditorFor(code));
    }
    BroadcastStageSelected();
}

// ------------------------------------------------------------ no change

void StageOperations::NoChange(int stage, int code)
{
    // Stage items and surcharges return silently, while the other kinds that cannot be reset get
    // the message below.
    if (code == Item::Surcharges || code < 1000)
        return;
    const int kind = ResettableKind(code);
    if (kind == 0) {
        m_doc.UI().MessageBox(QStringLiteral("Not available for this item!"));
        return;
    }
    // Data already equal to the previous stage's needs no reset, so neither question is asked and
    // the results stay.
    if (!m_doc.StageDataChanged(stage, kind))
        return;
    if (m_doc.UI().MessageBox(QStringLiteral("Set item data to same as\nprevious stage?"), Buttons::OkCancel,
                              Icon::Question, Answer::Ok) != Answer::Ok)
        return;
    // The stage's data changes: results of the old data go (after a question).
    if (!ConfirmAndDeleteAllResults(m_doc))
        return;
    auto& stages = m_doc.ModelData().m_stages;
    // The stage's own mark must be cleared before the search below, which starts at this stage and
    // would otherwise stop there at once.
    stages[static_cast<std::size_t>(stage)].SetChange(false, kind);
    int limit = static_cast<int>(stages.size());
    // Finds the next stage with data of its own, where the inherited run ends. With six stages, a
    // reset of stage 2 and a change in stage 4, limit becomes 4 and the call below gets 1 and 4.
    // Without a later change it stays 6.
    for (int s = stage; s < limit; ++s)
        if (stages[static_cast<std::size_t>(s)].IsChanged(kind)) {
            limit = s;
            break;
        }
    // Stage 0 has no predecessor, so it is passed as its own source.
    m_doc.PropagateStageData(kind, stage > 0 ? stage - 1 : 0, limit);
    m_doc.UpdateViewsAndGateway(nullptr, kind);
    m_doc.SetModifiedFlag();
}

// ------------------------------------------------------------ add, delete

bool StageOperations::ConfirmResultsDeletion()
{
    // Asks without deleting. AddStage still has the title and the preceding stage to check, and
    // deletes the results itself once these are valid. An empty question means there is nothing to
    // confirm.
    const QString question = ResultsDeletionQuestion(m_doc.ModelData());
    return question.isEmpty() ||
           m_doc.UI().MessageBox(question, Buttons::OkCancel, Icon::Warning, Answer::Ok) == Answer::Ok;
}

void StageOperations::ShiftStageReferencesForInsert(KervData& model, int inserted)
{
    // With inserted 2, references 1, 2 and 3 become 1, 3 and 4. A -1 lies below every index and
    // stays.
    ForEachStageReference(model, [inserted](int stage, bool) { return stage >= inserted ? stage + 1 : stage; });
}

void StageOperations::ShiftStageReferencesForDelete(KervData& model, int deleted)
{
    // The count is that of the list after the erase, which must already have happened. Deleting
    // stage 3 of 0 to 4 leaves 4: a removal in 4 becomes 3, a removal in 3 stays 3 and an
    // installation in 3 becomes -1. Deleting stage 4 instead turns a removal in it into -1, as 4
    // is not below 4.
    const int count = static_cast<int>(model.m_stages.size());
    ForEachStageReference(model, [deleted, count](int stage, bool installation) {
        if (stage > deleted)
            return stage - 1;
        if (stage < deleted)
            return stage;
        // Reached only for references to the deleted stage itself.
        if (installation)
            return -1;
        // A removal keeps its place in the sequence: the stage that now
        // follows the deleted one's predecessor; with none, nothing is left
        // to remove it from.
        return deleted < count ? deleted : -1;
    });
}

int StageOperations::InsertStageCopy(KervData& model, int preceding, const QString& title)
{
    // Taken by value, since the copy is altered before it goes in. The index must be valid;
    // AddStage checks it.
    VekKervStage stage = model.m_stages[static_cast<std::size_t>(preceding)];
    // The relaxation is held for the stage and for each node, and both have to be cleared for the
    // new stage to start without any.
    stage.m_Analysis.m_dWallRelaxation = 0.0;
    for (auto& node : stage.m_vNodes)
        node.SetWallRelax(0.0);
    stage.SetName(title);
    const int added = preceding + 1;
    model.m_stages.insert(model.m_stages.begin() + added, std::move(stage));
    // A stage appended at the end moves no other, so the references stay. After stage 3 of four,
    // added is 4 and the size 5, and 5 < 5 skips the shift; after stage 1, 3 < 5 runs it.
    if (added + 1 < static_cast<int>(model.m_stages.size()))
        ShiftStageReferencesForInsert(model, added);
    return added;
}

bool StageOperations::RemoveStage(CKervDoc& doc, int stage)
{
    KervData& model = doc.ModelData();
    // Erased first because the shift of references reads the new stage count. The index must be
    // valid here; DeleteStage has checked it.
    model.m_stages.erase(model.m_stages.begin() + stage);
    ShiftStageReferencesForDelete(model, stage);
    // With stage 3 shown, deleting 1 or 3 shows 2, and deleting 4 changes nothing. Stage 0 keeps
    // its number even when it is the one deleted, and then stands for the former stage 1.
    if (doc.m_nCurrentStage < stage || doc.m_nCurrentStage == 0)
        return false;
    --doc.m_nCurrentStage;
    return true;
}

QString StageOperations::AddedStageRefusal(int stage, const QString& name, int own)
{
    // With own 4, stage 3 passes, while stage 4 is refused with a text that names stages 0 to 3.
    if (stage < own)
        return {};
    return QStringLiteral("Stage %1 (%2) was added by the integral-bridge analysis: an edit deletes the results and "
                          "the stages the analysis added with them (the model's own stages are 0 to %3)")
        .arg(QString::number(stage), name, QString::number(own - 1));
}

bool StageOperations::RefuseAddedStage(int stage, const QString& name)
{
    // The present stage count is taken as the number of own stages, so this works only after the
    // results were deleted. The name comes from the caller, who must read it before that.
    const QString refusal = AddedStageRefusal(stage, name, static_cast<int>(m_doc.ModelData().m_stages.size()));
    if (refusal.isEmpty())
        return false;
    m_doc.UI().MessageBox(refusal);
    // Needed although the edit is refused: deleting the results has already shortened the list
    // that the view shows.
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageListChanged);
    return true;
}

bool StageOperations::RefuseName(const QString& name)
{
    const QString refusal = NameRule::Refusal(name);
    if (refusal.isEmpty())
        return false;
    m_doc.UI().MessageBox(QStringLiteral("Stage name ") + refusal);
    return true;
}

bool StageOperations::AddStage(const TitleAsker& askTitle)
{
    KervData& model = m_doc.ModelData();
    // Relies on the model having at least one stage, which DeleteStage keeps up by refusing to
    // delete the only one.
    const VekKervStage& first = model.m_stages.front();
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() == 1 && m_doc.m_nCurrentStage == 0 &&
        (first.m_vLeftLayers.empty() || first.m_vRightLayers.empty())) {
        m_doc.UI().MessageBox(QStringLiteral("Enter soil zones for Stage 0 first"));
        return false;
    }
    // Both questions come before the title is asked for, but the results stay until the input has
    // been checked, so a cancelled or invalid entry costs no results.
    if (!m_doc.ConfirmDiscardTypedRecords() || !ConfirmResultsDeletion())
        return false;
    QString title;
    // Preset to the stage shown, so the asker can offer it and leave it unchanged. A missing asker
    // counts as a cancel.
    int preceding = m_doc.m_nCurrentStage;
    if (!askTitle || !askTitle(title, preceding))
        return false;
    const int count = static_cast<int>(model.m_stages.size());
    if (preceding < 0 || preceding >= count) {
        m_doc.UI().MessageBox(QStringLiteral(
            "Stage not added as invalid stage number has been specified for the preceding stage."));
        return false;
    }
    if (RefuseName(title))
        return false;
    // Deleting the results takes away the stages an integral-bridge analysis added.
    const QString name = model.m_stages[static_cast<std::size_t>(preceding)].Name();
    // The last step that can be declined lies above. The name was read beforehand because the
    // preceding stage may itself disappear here.
    DeleteAllResults(m_doc);
    if (RefuseAddedStage(preceding, name))
        return false;
    const int added = InsertStageCopy(model, preceding, title);
    // The records typed were given up above: the new stage is shown without a question.
    m_doc.m_nCurrentStage = added;
    m_doc.UI().SetStatusStage(added);
    m_doc.SetModifiedFlag();
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageListChanged);
    return true;
}

bool StageOperations::DeleteStage(int stage)
{
    KervData& model = m_doc.ModelData();
    const int count = static_cast<int>(model.m_stages.size());
    if (stage < 0 || stage >= count)
        return false;
    if (count == 1) {
        m_doc.UI().MessageBox(QStringLiteral("Can't delete the only stage!"));
        return false;
    }
    if (m_doc.UI().MessageBox(DeleteStageQuestion(stage), Buttons::OkCancel, Icon::Question, Answer::Ok) != Answer::Ok)
        return false;
    const QString name = model.m_stages[static_cast<std::size_t>(stage)].Name();
    // The order matters: each step runs only if the one before let it, and RefuseAddedStage needs
    // the results gone. The name is read above, while the stage surely exists.
    if (!m_doc.ConfirmDiscardTypedRecords() || !ConfirmAndDeleteAllResults(m_doc) || RefuseAddedStage(stage, name))
        return false;
    // The status bar needs a new number only when the shown stage moved.
    if (RemoveStage(m_doc, stage))
        m_doc.UI().SetStatusStage(m_doc.m_nCurrentStage);
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageListChanged);
    m_doc.SetModifiedFlag();
    return true;
}

QString StageOperations::DeleteStageQuestion(int stage) const
{
    const KervData& model = m_doc.ModelData();
    // Lists installations alone: an item merely removed in this stage is given another removal
    // stage or none, and stays installed.
    QStringList installed;
    AddInstalledIn(installed, model.m_struts, QStringLiteral("Strut"), stage);
    AddInstalledIn(installed, model.m_surcharges, QStringLiteral("Surcharge"), stage);
    AddInstalledIn(installed, model.m_wallLoads, QStringLiteral("Wall load"), stage);
    QString question = QString::asprintf("Delete stage %d?", stage);
    if (!installed.isEmpty())
        question += QStringLiteral("\n\nInstalled in this stage, these lose their stage and are never installed "
                                   "unless given another: %1.")
                        .arg(installed.join(QStringLiteral(", ")));
    return question;
}

// ------------------------------------------------------------ rename

std::optional<QString> StageOperations::RenameStage(int stage, const QString& text)
{
    auto& stages = m_doc.ModelData().m_stages;
    if (stage < 0 || stage >= static_cast<int>(stages.size()) || text.isEmpty())
        return std::nullopt;
    const QString prefix = StagePrefix(stage);
    // Accepts the label with or without its prefix: for stage 2, "Dig" and "Stage 2:Dig" both give
    // the label "Stage 2:Dig" and the name "Dig". The name rule is applied to the part after the
    // prefix.
    const QString label = text.contains(prefix) ? text : prefix + text;
    const QString name = label.mid(label.indexOf(prefix) + prefix.size());
    if (RefuseName(name))
        return std::nullopt;
    stages[static_cast<std::size_t>(stage)].SetName(name);
    m_doc.SetModifiedFlag();
    return label;
}
