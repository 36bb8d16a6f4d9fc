/*
 * Holds an edited copy of one stage's seismic settings and writes it back on request. Load copies
 * the document's current stage into m_values, Edit replaces the copy, and Apply compares it with
 * the stage, gets consent to delete results, stores it and, where a point load lacks a node at its
 * level, may regenerate the nodes. The copy stays tied to m_nStage, the stage loaded last, even if
 * the document moves to another one. Accelerations are multiplied by Factor on the way in and
 * divided by it on the way out.
 */
#include "input/core/SeismicForm.h"

#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"
#include "input/core/ShownNumber.h"
#include "platform/data/FactorParam.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>

using namespace Pelix::VekGlobal;
using Pelix::Data::VekKervSeismic;
using Pelix::Data::VekKervStage;

namespace {

constexpr int kFirstSeismicLoadType = 6;
constexpr int kLastSeismicLoadType = 41;

} // namespace

SeismicForm::SeismicForm(CKervDoc& doc, QObject* sender) : m_doc(doc), m_pSender(sender) {}

double SeismicForm::Factor() const { return m_doc.ModelData().Units().Conversion(Pelix::Dimension::Acceleration); }

QString SeismicForm::AccelerationLabel(const char* format) const
{
    return QString::fromUtf8(format).arg(m_doc.ModelData().Units().Label(Pelix::Dimension::Acceleration));
}

QStringList SeismicForm::LoadTypes() const
{
    const FactorSetType code = m_doc.ModelData().m_nodeGenParams.GetFactorSetType();
    QStringList types;
    if (code == FactorSetNone)
        return types;
    for (int id = kFirstSeismicLoadType; id <= kLastSeismicLoadType; ++id)
        if (FactorParam::IsActive(static_cast<FactorType>(id), code))
            types << FactorParam::Description(static_cast<FactorType>(id));
    return types;
}

bool SeismicForm::ReloadsOn(long hint)
{
    // ResultsInvalidated is not in the list, so the broadcast that Apply causes by deleting
    // results does not call for a reload, which would replace m_values before Store has written
    // them.
    return hint == UpdateHint::Relayout || hint == UpdateHint::StageSelected || hint == UpdateHint::StagePrevious ||
           hint == UpdateHint::StageNext || hint == UpdateHint::StageListChanged || hint == UpdateHint::UnitsChanged;
}

SeismicValues SeismicForm::FromStage() const
{
    const VekKervSeismic& s = m_doc.ModelData().m_stages[static_cast<size_t>(m_nStage)].m_Seismic;
    SeismicValues v;
    v.m_nMethod = s.m_nMethod;
    v.m_bUseMOPassive = s.m_cUseMOPassive != 0;
    v.m_dAg = s.m_dAg * Factor();
    v.m_dG = s.m_dG * Factor();
    v.m_dKvKhRatio = s.m_dKvKhRatio;
    v.m_dSoilS = s.m_dSoilS;
    v.m_nSoilLoadMethod = s.m_nSoilLoadMethod;
    v.m_dSoilBasePercent = s.m_dSoilBasePercent;
    v.m_dSoilFraction = s.m_dSoilFraction;
    v.m_nWaterLoadMethod = s.m_nWaterLoadMethod;
    v.m_dWaterFraction = s.m_dWaterFraction;
    v.m_sLoadType = FactorParam::Description(static_cast<FactorType>(s.m_nLoadFactorType));
    return v;
}

bool SeismicForm::ValuesChanged() const
{
    using V = SeismicValues;
    const SeismicValues stored = FromStage();
    // Without a design code LoadTypes is empty and Store leaves the type alone, so a difference
    // there must not count as a change.
    const bool loadTypeChanged = Enables().m_bLoadType && m_values.m_sLoadType != stored.m_sLoadType;
    return loadTypeChanged || m_values.m_bUseMOPassive != stored.m_bUseMOPassive ||
           AnyFieldChanged(m_values, stored, {&V::m_nMethod, &V::m_nSoilLoadMethod, &V::m_nWaterLoadMethod}) ||
           AnyFieldChanged(m_values, stored,
                           {&V::m_dAg, &V::m_dG, &V::m_dKvKhRatio, &V::m_dSoilS, &V::m_dSoilBasePercent,
                            &V::m_dSoilFraction, &V::m_dWaterFraction});
}

void SeismicForm::Load()
{
    m_nStage = m_doc.m_nCurrentStage;
    m_values = FromStage();
    m_bChanged = false;
}

void SeismicForm::Edit(const SeismicValues& values)
{
    m_values = values;
    m_bChanged = true;
}

SeismicEnables SeismicForm::Enables() const
{
    // Follows the edited values, not the stage's, so fields open and close while the user is still
    // choosing; the load type depends on the model's design code instead.
    SeismicEnables e;
    e.m_bSoilFraction = m_values.m_nSoilLoadMethod == 1;
    e.m_bSoilBasePercent = m_values.m_nSoilLoadMethod == 0;
    e.m_bWaterFraction = m_values.m_nWaterLoadMethod == 1;
    e.m_bMOPassive = m_values.m_nMethod == 0;
    e.m_bLoadType = m_doc.ModelData().m_nodeGenParams.GetFactorSetType() != FactorSetNone;
    e.m_bApplyUndo = m_bChanged;
    return e;
}

QString SeismicForm::TopPercentText() const
{
    // The two percentages average 100: a base of 60 gives "% at base to 140.00% at top".
    return QString::asprintf("%% at base to %.2f%% at top", 200.0 - m_values.m_dSoilBasePercent);
}

bool SeismicForm::HasNodeAt(double level) const
{
    const auto& nodes = m_doc.ModelData().m_stages[static_cast<size_t>(m_nStage)].m_vNodes;
    return std::any_of(nodes.begin(), nodes.end(),
                       [level](const auto& node) { return Pelix::SameLevel(node.GetLevel(), level); });
}

bool SeismicForm::HasSoilPointLoadNode() const
{
    const KervData& model = m_doc.ModelData();
    // True here means that no node has to be made, not that one was found.
    if (model.m_stages[static_cast<size_t>(m_nStage)].m_vNodes.empty() ||
        model.m_nodeGenParams.IsNodeGenerationAutomatic() != 1)
        return true;
    const double left = model.GetExcavLevel(m_nStage, true);
    const double right = model.GetExcavLevel(m_nStage, false);
    // The sides are sorted by level, so either may be the deeper one. With excavations at 10 and 4
    // and a fraction of 0.5, the node is looked for at 4 + 0.5 x 6 = 7.
    const double top = std::max(left, right);
    const double bottom = std::min(left, right);
    // The soil load acts at f x the retained height above the lower excavation.
    return HasNodeAt(bottom + m_values.m_dSoilFraction * (top - bottom));
}

bool SeismicForm::HasWaterPointLoadNode() const
{
    const KervData& model = m_doc.ModelData();
    const VekKervStage& stage = model.m_stages[static_cast<size_t>(m_nStage)];
    if (stage.m_vNodes.empty() || model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        return true;
    const double bottom = std::min(model.GetExcavLevel(m_nStage, true), model.GetExcavLevel(m_nStage, false));
    // The side with the higher top level supplies the water, side 0 on a tie. Without water points
    // the level is put 1.0 below the excavation, so that the next test returns true.
    const int side = stage.TopLevel(0) >= stage.TopLevel(1) ? 0 : 1;
    const double water = stage.Water(side).NumPoints() > 0 ? stage.TopWaterLevel(side) : bottom - 1.0;
    if (Pelix::AtOrBelowLevel(water, bottom))
        return true;
    // Without a pervious material the answer is true whatever the nodes. Otherwise, with the
    // excavation at 4, water at 9 and a fraction of 0.4, a node is needed at 4 + 0.4 x 5 = 6.
    const bool anyPervious = std::any_of(model.m_materials.begin(), model.m_materials.end(),
                                         [](const auto& m) { return m.m_Seismic.m_cPervious != 0; });
    // The water load acts at f' x the water height above the lower excavation.
    return HasNodeAt(bottom + stage.m_Seismic.m_dWaterFraction * (water - bottom)) || !anyPervious;
}

bool SeismicForm::Apply()
{
    // The stage list may have become shorter since Load. This test must come before ValuesChanged,
    // which indexes m_stages with m_nStage.
    if (m_nStage >= static_cast<int>(m_doc.ModelData().m_stages.size())) {
        Load();
        return false;
    }
    if (!ValuesChanged()) {
        Load();
        return true;
    }
    // A cancel also drops the edits, as Load copies the stage's values over them.
    if (!ConfirmAndDeleteAllResults(m_doc)) {
        Load();
        return false;
    }
    Store();
    KervData& model = m_doc.ModelData();
    if (!m_bLoadsChanged)
        return true;
    model.DeleteSeismicLoads();
    const bool soil = HasSoilPointLoadNode();
    const bool water = HasWaterPointLoadNode();
    const VekKervSeismic& s = model.m_stages[static_cast<size_t>(m_nStage)].m_Seismic;
    // Nodes are regenerated only if generation is automatic, the stage has nodes, at least one
    // load is a point load and one of the two node tests failed. The tests follow Store because
    // the water one reads its fraction from the stage.
    if ((soil && water) || model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0 ||
        (s.m_nSoilLoadMethod != 1 && s.m_nWaterLoadMethod != 1) ||
        model.m_stages[static_cast<size_t>(m_nStage)].m_vNodes.empty())
        return true;
    m_doc.UI().MessageBox("Nodes are being regenerated to create a node at the correct level for the seismic point load.");
    m_doc.GenerateNodes();
    return true;
}

void SeismicForm::Store()
{
    KervData& model = m_doc.ModelData();
    // The stage data search starts at the current stage: aim it at the form's stage.
    const int current = m_doc.m_nCurrentStage;
    // The search runs before the stage is written, so it works on the old data, and the document's
    // current stage is put back right after it.
    m_doc.m_nCurrentStage = m_nStage;
    const int limit = m_doc.NextStageWithChange(StageDataKind::AnalysisMethod);
    m_doc.m_nCurrentStage = current;
    VekKervSeismic& s = model.m_stages[static_cast<size_t>(m_nStage)].m_Seismic;
    const double ag = m_values.m_dAg / Factor();
    const double g = m_values.m_dG / Factor();
    // Has to be worked out before the assignments below overwrite the old values. The
    // accelerations are compared as float, the precision they are stored with, since converting to
    // display units and back can alter the last digits of a double. Changes to m_dKvKhRatio,
    // m_dSoilS, m_dSoilBasePercent, the passive option or the load type do not set the flag.
    m_bLoadsChanged = m_bLoadsChanged || s.m_nMethod != m_values.m_nMethod ||
                      static_cast<float>(s.m_dAg) != static_cast<float>(ag) ||
                      static_cast<float>(s.m_dG) != static_cast<float>(g) ||
                      s.m_nSoilLoadMethod != m_values.m_nSoilLoadMethod ||
                      s.m_nWaterLoadMethod != m_values.m_nWaterLoadMethod ||
                      s.m_dSoilFraction != m_values.m_dSoilFraction || s.m_dWaterFraction != m_values.m_dWaterFraction;
    s.m_nMethod = m_values.m_nMethod;
    s.m_cUseMOPassive = m_values.m_bUseMOPassive ? 1 : 0;
    s.m_dAg = static_cast<float>(ag);
    s.m_dG = static_cast<float>(g);
    s.m_dKvKhRatio = m_values.m_dKvKhRatio;
    s.m_dSoilS = m_values.m_dSoilS;
    s.m_nSoilLoadMethod = m_values.m_nSoilLoadMethod;
    s.m_dSoilBasePercent = m_values.m_dSoilBasePercent;
    s.m_dSoilFraction = m_values.m_dSoilFraction;
    s.m_nWaterLoadMethod = m_values.m_nWaterLoadMethod;
    s.m_dWaterFraction = m_values.m_dWaterFraction;
    if (Enables().m_bLoadType) {
        // An unknown description gives -1, which fails the range test, so the stage keeps its
        // type.
        const FactorType type = FactorParam::StringToID(m_values.m_sLoadType, static_cast<FactorType>(-1));
        if (type >= kFirstSeismicLoadType && type <= kLastSeismicLoadType)
            s.m_nLoadFactorType = type;
    }
    m_bChanged = false;
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        m_doc.PropagateStageData(StageDataKind::AnalysisMethod, m_nStage, limit);
    m_doc.SetModifiedFlag();
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageData(StageDataKind::AnalysisMethod));
}
