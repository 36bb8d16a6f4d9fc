/*
 * Holds an editable copy of the current stage's analysis settings in display units and writes it
 * back to the document. Load fills the copy through FromStage, Edit replaces it, and Apply
 * validates it, asks for the confirmations needed and calls Store, which converts back to model
 * units and passes the settings on to later stages. Load also works out the levels and flags for
 * softening, on which Enables and the softening texts depend. So Load has to run before the other
 * calls, and again when the current stage changes.
 */
#include "input/core/AnalysisDataForm.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"
#include "platform/util/Level.h"
#include "input/core/ShownNumber.h"
#include "platform/gui/core/RecordTable.h"
#include "platform/util/Dimension.h"

#include <cmath>
#include <utility>

using Pelix::Data::VekKervAnalysis;
using Pelix::Data::VekKervStage;
namespace Dimension = Pelix::Dimension;

namespace {

using Answer = IKervDocUIServices::Answer;
using Buttons = IKervDocUIServices::Buttons;
using Icon = IKervDocUIServices::Icon;

const QString kPercentRange = QStringLiteral("Please enter a number between 0 and 100.");
const QString kNegativeDepth = QStringLiteral("Softening depth must be a positive value.");
const QString kRelaxationQuestion = QStringLiteral(
    "Wall relaxation cannot be applied to a stage in which EI values have already been changed.  Those changes "
    "will be removed and wall relaxation applied.");

// The spring model needs more nodes than this in the stage.
constexpr int kSpringMinimumNodes = 5;

// A rule accepts a value when its refusal text is empty. The text itself is dropped, as the
// callers show their own message.
bool Accepted(const FieldRule& rule, double shown, const Pelix::Data::CUnit& units)
{
    return rule.Refusal(shown, units).isEmpty();
}
// Cuts a value to float precision: 0.1 becomes about 0.10000000149. Store uses it for the lengths,
// so a length read back can differ slightly from the one typed.
float Rounded(double value) { return static_cast<float>(value); }

} // namespace

// Besides naming the field in messages, this text is compared in ValidationMessage to choose the
// rule.
const QString AnalysisDataForm::kRelaxationField = QStringLiteral("Wall relaxation (%)");
const QString AnalysisDataForm::kRetentionField = QStringLiteral("Strength retention (%)");

AnalysisDataForm::AnalysisDataForm(CKervDoc& doc, QObject* sender) : m_doc(doc), m_pSender(sender) {}

// Read from the document at each call, not remembered by Load. The values held here belong to this
// stage only if Load ran after it became current.
int AnalysisDataForm::Stage() const { return m_doc.m_nCurrentStage; }

// Multiplies lengths and stresses by the display factors; Store divides by the same ones.
// Percentages and the Poisson ratio have no unit and are copied as they are. A new setting needs a
// line here, in ValuesChanged and in Store, or an edit of it is lost.
AnalysisDataValues AnalysisDataForm::FromStage() const
{
    const KervData& model = m_doc.ModelData();
    const VekKervAnalysis& a = model.m_stages[static_cast<size_t>(Stage())].m_Analysis;
    const double length = model.Units().Conversion(Dimension::Length);
    const double stress = model.Units().Conversion(Dimension::Stress);
    AnalysisDataValues v;
    v.m_nSoilModel = a.m_nAnalysisMethod;
    v.m_nInterface = a.m_nWallSoilInterface;
    v.m_dBoundaryLeft = a.m_dBoundaryDistLeft * length;
    v.m_dBoundaryRight = a.m_dBoundaryDistRight * length;
    // Any nonzero stored value counts as generated, and Store writes back exactly 1 or 0. The
    // integral bridge and peak season flags below are stricter: only a stored 1 counts as set.
    v.m_nYoungGenerated = a.m_nGenerate ? 1 : 0;
    v.m_dELeft = a.m_dELeft * stress;
    v.m_dERight = a.m_dERight * stress;
    // A modulus gradient is a stress per length.
    v.m_dEGradientLeft = a.m_dEGradientLeft * stress / length;
    v.m_dEGradientRight = a.m_dEGradientRight * stress / length;
    v.m_dWallRelaxation = a.m_dWallRelaxation;
    v.m_dPoisson = a.m_dPoissonRatio;
    v.m_dPlanLength = a.m_dPlanLength * length;
    v.m_bRedistribute = a.m_nRedistribute != 0;
    v.m_bIntegralBridge = a.m_cIntegralBridgeCalcs == 1;
    v.m_bMefp = a.m_nMefp != 0;
    v.m_nPeakWinter = a.m_cPeakWinter == 1 ? 1 : 0;
    v.m_bSeismic = model.IsStageSeismic(Stage());
    v.m_dSofteningDepthLeft = a.m_dSofteningDepthLeft * length;
    v.m_dSofteningDepthRight = a.m_dSofteningDepthRight * length;
    v.m_dRetentionLeft = a.m_dStrengthRetentionLeft;
    v.m_dRetentionRight = a.m_dStrengthRetentionRight;
    return v;
}

bool AnalysisDataForm::ValuesChanged() const
{
    using V = AnalysisDataValues;
    // Compares with a fresh reading of the stage instead of trusting m_bChanged, which Edit sets
    // even for equal values. A number changed and then changed back therefore counts as no change.
    // Both sides go through the same conversion, so untouched fields agree.
    const AnalysisDataValues stored = FromStage();
    return AnyFieldChanged(m_values, stored,
                           {&V::m_nSoilModel, &V::m_nInterface, &V::m_nYoungGenerated, &V::m_nPeakWinter}) ||
           AnyFieldChanged(m_values, stored,
                           {&V::m_bRedistribute, &V::m_bIntegralBridge, &V::m_bMefp, &V::m_bSeismic}) ||
           AnyFieldChanged(m_values, stored,
                           {&V::m_dBoundaryLeft, &V::m_dBoundaryRight, &V::m_dELeft, &V::m_dERight,
                            &V::m_dEGradientLeft, &V::m_dEGradientRight, &V::m_dWallRelaxation, &V::m_dPoisson,
                            &V::m_dPlanLength, &V::m_dSofteningDepthLeft, &V::m_dSofteningDepthRight,
                            &V::m_dRetentionLeft, &V::m_dRetentionRight});
}

void AnalysisDataForm::Load()
{
    const KervData& model = m_doc.ModelData();
    const VekKervStage& stage = model.m_stages[static_cast<size_t>(Stage())];
    m_values = FromStage();
    // These starting levels last only for stage 0, because UpdateSoftening replaces them with the
    // excavation levels in later stages. They stay at 0 when there are neither usable nodes nor
    // layers on both sides. Levels are kept in model units.
    m_dLevelLeft = m_dLevelRight = 0.0;
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0 && !stage.m_vNodes.empty()) {
        m_dLevelLeft = m_dLevelRight = stage.m_vNodes.front().GetLevel();
    } else if (!stage.m_vLeftLayers.empty() && !stage.m_vRightLayers.empty()) {
        m_dLevelLeft = stage.m_vLeftLayers.front().GetTopLevel();
        m_dLevelRight = stage.m_vRightLayers.front().GetTopLevel();
    }
    UpdateSoftening();
    m_bChanged = false;
}

void AnalysisDataForm::Edit(const AnalysisDataValues& values)
{
    m_values = values;
    // Set without comparing, so Apply and Undo become available after any edit. The softening
    // flags need no update here, as they do not depend on the edited values.
    m_bChanged = true;
}

// Needs two things: an excavation on this side in some stage up to the current one, and a material
// there that is not ruled out by its drainage setting. In the manual node case it reads
// m_dLevelLeft or m_dLevelRight, so UpdateSoftening sets those first.
bool AnalysisDataForm::SideMaySoften(bool left) const
{
    const KervData& model = m_doc.ModelData();
    const int n = Stage();
    // One drop between neighbouring stages is enough. With levels 10, 10 and 7 in stages 0 to 2,
    // the step to stage 2 counts, and a later refill does not cancel it.
    bool dropped = false;
    // The side softens only after an excavation on it.
    for (int i = 1; i <= n && !dropped; ++i)
        dropped = Pelix::BelowLevel(model.GetExcavLevel(i, left), model.GetExcavLevel(i - 1, left));
    if (!dropped)
        return false;
    const VekKervStage& stage = model.m_stages[static_cast<size_t>(n)];
    int material = 0;
    // With automatic nodes the material comes from the first layer that has one; otherwise from
    // the zone, on this side, of the node found below the excavation level. Zero means that none
    // was found.
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() == 1) {
        for (const auto& layer : left ? stage.m_vLeftLayers : stage.m_vRightLayers)
            if (layer.GetMaterial() != 0) {
                material = layer.GetMaterial();
                break;
            }
    } else {
        const int node = model.FindNodeBelow(left ? m_dLevelLeft : m_dLevelRight);
        if (node >= 0 && node < stage.NumNodes())
            material = left ? stage.m_vNodes[static_cast<size_t>(node)].GetLeftZone()
                            : stage.m_vNodes[static_cast<size_t>(node)].GetRightZone();
    }
    // Material numbers start at 1, so material 3 is at index 2. A number outside the list does not
    // prevent softening; only a known material whose drainage value is 1 does.
    const bool known = material > 0 && material <= static_cast<int>(model.m_materials.size());
    return !(known && model.m_materials[static_cast<size_t>(material - 1)].GetDrain_Undrain() == 1);
}

void AnalysisDataForm::UpdateSoftening()
{
    m_bSoftenLeft = m_bSoftenRight = false;
    // Stage 0 has no earlier stage to compare with, so neither side softens and the levels set by
    // Load remain.
    if (Stage() == 0)
        return;
    const KervData& model = m_doc.ModelData();
    m_dLevelLeft = model.GetExcavLevel(Stage(), true);
    m_dLevelRight = model.GetExcavLevel(Stage(), false);
    m_bSoftenLeft = SideMaySoften(true);
    m_bSoftenRight = SideMaySoften(false);
}

AnalysisDataEnables AnalysisDataForm::Enables() const
{
    const KervData& model = m_doc.ModelData();
    const int n = Stage();
    const int soil = m_values.m_nSoilModel;
    AnalysisDataEnables e;
    // More than 5 nodes are needed, so 6 is the smallest count that enables springs.
    // SpringUnavailableReason uses the same limit and has to stay in step.
    e.m_bSpring = model.m_stages[static_cast<size_t>(n)].NumNodes() > kSpringMinimumNodes;
    e.m_bWallRelaxation = n >= 2;
    // Softening starts at stage 2 like wall relaxation, even though the flag for a side can
    // already be true in stage 1.
    e.m_bSofteningLeft = n >= 2 && m_bSoftenLeft;
    e.m_bSofteningRight = n >= 2 && m_bSoftenRight;
    e.m_bYoungOption = soil != 2;
    // Every soil model analyses with the boundary distances.
    e.m_bBoundary = true;
    e.m_bPoissonAndPlanLength = soil == 1;
    e.m_bInterface = soil == 0;
    // Young's moduli can be entered only while they are not generated, and their gradients only
    // with soil model 0 as well.
    e.m_bEValues = m_values.m_nYoungGenerated == 0;
    e.m_bEGradients = e.m_bEValues && soil == 0;
    e.m_bPeakSeason = m_values.m_bIntegralBridge;
    // Only the last stage can be seismic: of 4 stages, that is stage 3. Apply relies on this flag
    // to clear the option elsewhere.
    e.m_bSeismic = n + 1 == static_cast<int>(model.m_stages.size());
    e.m_bApplyUndo = m_bChanged;
    return e;
}

QString AnalysisDataForm::SpringUnavailableReason() const
{
    const int nodes = m_doc.ModelData().m_stages[static_cast<size_t>(Stage())].NumNodes();
    if (nodes > kSpringMinimumNodes)
        return {};
    const QString reason = QStringLiteral("Springs need more than %1 nodes; this stage has %2.").arg(kSpringMinimumNodes).arg(nodes);
    // The hint to generate nodes is added only when generation is automatic, as otherwise the user
    // enters the nodes.
    if (m_doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        return reason + QStringLiteral(" Generate the nodes first.");
    return reason;
}

QString AnalysisDataForm::BoundaryDistanceNote() const
{
    if (m_values.m_nSoilModel != 2)
        return QStringLiteral("The boundary distances bound the soil on each side of the wall.");
    if (Stage() == 0)
        return QStringLiteral("Springs: this stage takes each node's spring lengths from the Spring lengths table; "
                              "from stage 1 on every node's spring length is the boundary distance.");
    return QStringLiteral("Springs: the boundary distance is the spring length of every node on that side.");
}

QString AnalysisDataForm::LengthLabel(const QString& text) const
{
    return text + m_doc.ModelData().Units().Label(Dimension::Length, true);
}

QString AnalysisDataForm::ExcavationLevelText(bool left) const
{
    const auto& units = m_doc.ModelData().Units();
    const double level = (left ? m_dLevelLeft : m_dLevelRight) * units.Conversion(Dimension::Length);
    return QString::asprintf("%.2f", level) + units.Label(Dimension::Length);
}

// True when there is a softened zone to describe: a stage after the first with nodes, a nonzero
// depth on at least one side, and at least one excavation level that differs from the top node.
bool AnalysisDataForm::SofteningShown() const
{
    const VekKervStage& stage = m_doc.ModelData().m_stages[static_cast<size_t>(Stage())];
    if (Stage() < 1 || stage.m_vNodes.empty())
        return false;
    if (m_values.m_dSofteningDepthLeft == 0.0 && m_values.m_dSofteningDepthRight == 0.0)
        return false;
    const double top = stage.m_vNodes.front().GetLevel();
    return m_dLevelLeft != top || m_dLevelRight != top;
}

QString AnalysisDataForm::SofteningWarning() const
{
    const bool negative = m_values.m_dSofteningDepthLeft < 0.0 || m_values.m_dSofteningDepthRight < 0.0;
    // A negative depth gives a warning only while the zone is shown; ValidationMessage checks the
    // depths in any case when the user applies.
    return SofteningShown() && negative ? kNegativeDepth : QString();
}

int AnalysisDataForm::SofteningNodes(bool left) const
{
    const KervData& model = m_doc.ModelData();
    const double level = left ? m_dLevelLeft : m_dLevelRight;
    // The depth is held in display units and the levels in model units, so it is converted before
    // the subtraction. With a factor of 3, a shown depth of 6 becomes 2.
    const double depth = (left ? m_values.m_dSofteningDepthLeft : m_values.m_dSofteningDepthRight) /
                         model.Units().Conversion(Dimension::Length);
    const int top = model.FindNodeBelow(level);
    // Counts by index difference: if the excavation level gives node 4 and the bottom of the zone
    // gives node 7, the result is 3. A top index of 0 or less gives -1, which SofteningNodesText
    // shows as blank.
    return top > 0 ? model.FindNodeBelow(level - depth) - top : -1;
}

QString AnalysisDataForm::SofteningNodesText(bool left) const
{
    if (!SofteningShown() || !SofteningWarning().isEmpty())
        return {};
    const int nodes = SofteningNodes(left);
    return nodes >= 0 ? QString::number(nodes) : QString();
}

// Returns the first refusal in table order, or an empty string when the values are accepted.
QString AnalysisDataForm::ModulusRefusal() const
{
    const bool generated = m_values.m_nYoungGenerated != 0;
    const std::pair<const FieldRule*, double> fields[] = {
        {&FieldRules::StageERigidBoundary, m_values.m_dELeft},
        {&FieldRules::StageERigidBoundary, m_values.m_dERight},
        {&FieldRules::StageEGradient, m_values.m_dEGradientLeft},
        {&FieldRules::StageEGradient, m_values.m_dEGradientRight},
    };
    for (const auto& [rule, value] : fields) {
        // Comparing the rule's address tells moduli from gradients. UnreadModulus can exempt a
        // modulus according to the generated option; gradients are checked regardless.
        if (rule == &FieldRules::StageERigidBoundary && FieldRules::UnreadModulus(generated, value))
            continue;
        const QString refusal = rule->Refusal(value, m_doc.ModelData().Units());
        if (!refusal.isEmpty())
            return refusal + QLatin1Char('.');
    }
    return {};
}

// Reports only the first problem found, and an empty string means that the values may be stored.
// Each number is judged as shown, in display units.
QString AnalysisDataForm::ValidationMessage() const
{
    const Pelix::Data::CUnit& units = m_doc.ModelData().Units();
    const std::pair<double, QString> percents[] = {{m_values.m_dWallRelaxation, kRelaxationField},
                                                   {m_values.m_dRetentionLeft, kRetentionField + " Left"},
                                                   {m_values.m_dRetentionRight, kRetentionField + " Right"}};
    // The three percentages share one message, so the field name is put with it. Only the exact
    // relaxation name selects the relaxation rule; the two retention names carry a side and take
    // the other.
    for (const auto& [value, field] : percents)
        if (!Accepted(field == kRelaxationField ? FieldRules::WallRelaxation : FieldRules::StrengthRetention, value, units))
            return Pelix::RecordTable::NamedText(field, kPercentRange);
    if (!Accepted(FieldRules::SofteningDepth, m_values.m_dSofteningDepthLeft, units) ||
        !Accepted(FieldRules::SofteningDepth, m_values.m_dSofteningDepthRight, units))
        return kNegativeDepth;
    if (const QString refusal = ModulusRefusal(); !refusal.isEmpty())
        return refusal;
    // The Poisson ratio matters only for soil model 1, the same condition under which Enables
    // offers it, so a leftover value does not block the other models.
    if (m_values.m_nSoilModel == 1)
        if (const QString refusal = FieldRules::MindlinPoissonRefusal(m_values.m_dPoisson); !refusal.isEmpty())
            return refusal;
    return FieldRules::BoundaryDistancesRefusal(m_values.m_dBoundaryLeft, m_values.m_dBoundaryRight,
                                                m_doc.ModelData().Units());
}

bool AnalysisDataForm::ConfirmRelaxation() const
{
    const VekKervStage& stage = m_doc.ModelData().m_stages[static_cast<size_t>(Stage())];
    // A relaxation below 1e-10 in size counts as none. The question appears only when there is
    // relaxation and the wall data changed in this stage: 20 % on a stage with unchanged wall data
    // passes without asking.
    if (std::fabs(m_values.m_dWallRelaxation) < 1e-10 || !stage.IsChanged(StageDataKind::WallData))
        return true;
    return m_doc.UI().MessageBox(kRelaxationQuestion, Buttons::OkCancel, Icon::Warning, Answer::Ok) == Answer::Ok;
}

// Returns true when the stage holds the values, including when nothing had changed. The checks run
// from harmless to destructive, so results are not deleted for values that would then be refused.
bool AnalysisDataForm::Apply()
{
    // Comes before the comparison, so clearing a seismic option still stored on a stage that is no
    // longer the last counts as a change.
    if (!Enables().m_bSeismic)
        m_values.m_bSeismic = false;
    if (!ValuesChanged()) {
        // Nothing to store, so the results stay; reloading also clears m_bChanged.
        Load();
        return true;
    }
    const QString invalid = ValidationMessage();
    if (!invalid.isEmpty()) {
        m_doc.UI().MessageBox(invalid, Buttons::Ok, Icon::Warning);
        // The edited values are kept here and after a declined relaxation, so the user can correct
        // them and apply again.
        return false;
    }
    if (!ConfirmRelaxation())
        return false;
    if (!ConfirmAndDeleteAllResults(m_doc)) {
        // When the results are not deleted, the edits are dropped and the form returns to the
        // stored values, since changed settings would no longer match those results.
        Load();
        return false;
    }
    Store();
    return true;
}

void AnalysisDataForm::Store()
{
    KervData& model = m_doc.ModelData();
    const int n = Stage();
    // Determined before the stage is overwritten, so that it reflects which stages shared the old
    // settings.
    const int limit = m_doc.NextStageWithChange(StageDataKind::AnalysisMethod);
    VekKervStage& stage = model.m_stages[static_cast<size_t>(n)];
    VekKervAnalysis& a = stage.m_Analysis;
    const double length = model.Units().Conversion(Dimension::Length);
    const double stress = model.Units().Conversion(Dimension::Stress);
    a.m_nAnalysisMethod = m_values.m_nSoilModel;
    a.m_nWallSoilInterface = m_values.m_nInterface;
    a.m_dBoundaryDistLeft = Rounded(m_values.m_dBoundaryLeft / length);
    a.m_dBoundaryDistRight = Rounded(m_values.m_dBoundaryRight / length);
    a.m_nGenerate = m_values.m_nYoungGenerated == 1 ? 1 : 0;
    a.m_dELeft = m_values.m_dELeft / stress;
    a.m_dERight = m_values.m_dERight / stress;
    // The inverse of the conversion in FromStage. With a length factor of 2 and a stress factor of
    // 10, a stored 6 is shown as 6 * 10 / 2 = 30 and comes back as 30 * 2 / 10 = 6.
    a.m_dEGradientLeft = m_values.m_dEGradientLeft * length / stress;
    a.m_dEGradientRight = m_values.m_dEGradientRight * length / stress;
    a.m_dWallRelaxation = m_values.m_dWallRelaxation;
    a.m_dPoissonRatio = m_values.m_dPoisson;
    a.m_dPlanLength = Rounded(m_values.m_dPlanLength / length);
    a.m_nRedistribute = m_values.m_bRedistribute ? 1 : 0;
    a.m_cIntegralBridgeCalcs = m_values.m_bIntegralBridge ? 1 : 0;
    a.m_nMefp = m_values.m_bMefp ? 1 : 0;
    a.m_cPeakWinter = m_values.m_nPeakWinter == 1 ? 1 : 0;
    a.m_dSofteningDepthLeft = Rounded(m_values.m_dSofteningDepthLeft / length);
    a.m_dSofteningDepthRight = Rounded(m_values.m_dSofteningDepthRight / length);
    a.m_dStrengthRetentionLeft = m_values.m_dRetentionLeft;
    a.m_dStrengthRetentionRight = m_values.m_dRetentionRight;
    // Gives the stage one entry per material when the option is on. The list only grows, so
    // existing entries are kept, also when the option is switched off.
    if (a.m_nMefp && stage.m_vMefp.size() < model.m_materials.size())
        stage.m_vMefp.resize(model.m_materials.size());
    // Must precede SetDoSeismic, as it depends on the old state. Materials are initialised only
    // when the stage turns seismic, so applying again leaves their seismic values alone.
    if (m_values.m_bSeismic && !stage.IsSeismic())
        for (auto& material : model.m_materials)
            material.InitialiseSeismic();
    stage.m_Seismic.SetDoSeismic(m_values.m_bSeismic);
    // Cleared before the views are told, so one that asks for Enables during the update finds
    // Apply and Undo off.
    m_bChanged = false;
    // The stages that shared these settings follow, however the nodes are made.
    m_doc.PropagateStageData(StageDataKind::AnalysisMethod, n, limit);
    m_doc.SetModifiedFlag();
    // Comes last, so the views read the new settings in this stage and in those that follow it.
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageData(StageDataKind::AnalysisMethod));
}
