/*
 * Holds what the new-model wizard collects and writes it into the document at the end. Titles and
 * page values stay in this object until Finish, while SetUnits changes the model's units at once
 * and rescales the page values to match. Finish depends on its order: StoreProblem fills the node
 * generation parameters that AddManualNodes then reads, and the first stage must exist before
 * nodes are added to it.
 */
#include "input/core/NewModelWizardForm.h"

#include "app/KervDoc.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <functional>

using Pelix::Data::CUnit;
using Pelix::Data::VekKervNode;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekLayer;
namespace Dimension = Pelix::Dimension;

// m_titles is a copy, so editing it leaves the model's titles alone until Finish.
NewModelWizardForm::NewModelWizardForm(CKervDoc& doc)
    : m_doc(doc), m_titles(doc.ModelData().Titles()), m_basic(doc), m_stage(doc)
{
    m_basic.Load();
}

NewModelWizardForm::UnitSystem NewModelWizardForm::Units() const
{
    // A unit set that equals neither standard system falls through to OtherUnits.
    for (UnitSystem system : {MetricUnits, USCustomaryUnits}) {
        CUnit units;
        units.SetSystem(system == MetricUnits ? CUnit::System::Metric : CUnit::System::USCustomary);
        if (units == m_doc.ModelData().Units())
            return system;
    }
    return OtherUnits;
}

void NewModelWizardForm::SetUnits(UnitSystem system)
{
    if (system == OtherUnits || system == Units())
        return;
    // This must be a copy: SetSystem changes the units in place, and a reference would make every
    // ratio below 1.
    const CUnit before = m_doc.ModelData().Units();
    m_doc.ModelData().Units().SetSystem(system == MetricUnits ? CUnit::System::Metric : CUnit::System::USCustomary);
    const CUnit& after = m_doc.ModelData().Units();
    // What the pages hold so far stays: the same quantities, shown in the new units.
    const auto ratio = [&](int dimension) { return after.Conversion(dimension) / before.Conversion(dimension); };
    // If the length factor goes from 1 to 3.28, a shown level of 10 becomes 32.8.
    const double length = ratio(Dimension::Length);
    const double stress = ratio(Dimension::Stress);
    const auto reexpress = [](float& shown, double factor) { shown = static_cast<float>(shown * factor); };
    WizardBasicValues basic = m_basic.Values();
    for (float* level : {&basic.m_fTopLevel, &basic.m_fRigidBoundaryLevel, &basic.m_fToeLevel})
        reexpress(*level, length);
    m_basic.Edit(basic);
    WizardStageValues stage = m_stage.Values();
    for (float* distance : {&stage.m_fPlanLength, &stage.m_fBoundaryLeft, &stage.m_fBoundaryRight})
        reexpress(*distance, length);
    for (float* modulus : {&stage.m_fELeft, &stage.m_fERight})
        reexpress(*modulus, stress);
    // A modulus gradient is a stress per length.
    for (float* gradient : {&stage.m_fEGradientLeft, &stage.m_fEGradientRight})
        reexpress(*gradient, stress / length);
    m_stage.Edit(stage);
}

int NewModelWizardForm::NextPage(int page) const
{
    // Page 1 then leads to 3 instead of 2. After the levels page the result is -1, meaning there
    // is no next page.
    if (page == BasicPage && m_basic.SkipsStageDefaults())
        return LevelsPage;
    return page < LevelsPage ? page + 1 : -1;
}

void NewModelWizardForm::Finish()
{
    m_doc.ModelData().SetTitle(m_titles);
    StoreProblem();
    KervData& model = m_doc.ModelData();
    // The stage page's values are written even when that page was skipped.
    model.m_nodeGenParams.m_StageDefaults = m_stage.Analysis();
    // Stages that already exist are kept, with any initial layers entered while the wizard ran.
    if (model.m_stages.empty())
        model.m_stages.resize(1);
    model.m_stages.front().m_Analysis = m_stage.Analysis();
    if (model.m_nodeGenParams.m_nNodeGeneration == 0)
        AddManualNodes();
    m_doc.SetModifiedFlag();
}

void NewModelWizardForm::StoreProblem()
{
    KervData& model = m_doc.ModelData();
    auto& params = model.m_nodeGenParams;
    const WizardBasicValues& v = m_basic.Values();
    const double length = model.Units().Conversion(Dimension::Length);
    // Display values are divided by the length factor and rounded to float: 32.8 shown at a factor
    // of 3.28 is stored as 10.
    const auto stored = [length](float shown) { return static_cast<double>(static_cast<float>(shown / length)); };
    params.m_bStabilityCheckOnly = v.m_nProblemType == 0 ? 1 : 0;
    params.m_dTopLevel = stored(v.m_fTopLevel);
    params.m_dRigidBoundaryLevel = stored(v.m_fRigidBoundaryLevel);
    // The page's choice and the stored flag run opposite ways: choice 0 stores 1 (generated), any
    // other stores 0, which makes Finish add the nodes.
    params.m_nNodeGeneration = v.m_nGeneration == 0 ? 1 : 0;
    params.m_bOverrideToeLevel = v.m_nToeChoice != 0 ? 1 : 0;
    // The toe level is stored whether or not it is overridden; m_bOverrideToeLevel decides if
    // AddManualNodes uses it.
    params.m_dUserToeLevel = params.m_dToeRangeLevel = stored(v.m_fToeLevel);
    m_doc.m_fProblemTop = static_cast<float>(params.m_dTopLevel);
    m_doc.m_fProblemBottom = static_cast<float>(params.m_dRigidBoundaryLevel);
}

namespace {

// The material of the soil just below level: that of the lowest layer whose
// top is at or above it (layers from the top down); 0 for none.
int MaterialBelow(const std::vector<VekLayer>& layers, double level)
{
    // The last match wins, which relies on the top-down order. With tops at 10, 6 and 2, level 4
    // gives the second layer's material, and so does level 6, as a boundary belongs to the layer
    // beneath it.
    int material = 0;
    for (const VekLayer& layer : layers)
        if (Pelix::AtOrAboveLevel(layer.GetTopLevel(), level))
            material = layer.GetMaterial();
    return material;
}

} // namespace

void NewModelWizardForm::AddManualNodes()
{
    KervData& model = m_doc.ModelData();
    const auto& params = model.m_nodeGenParams;
    VekKervStage& initial = model.m_stages.front();
    std::vector<double> levels{params.m_dTopLevel, params.m_dRigidBoundaryLevel};
    if (params.m_bOverrideToeLevel)
        levels.push_back(params.m_dUserToeLevel);
    // A soil boundary between the top and the rigid boundary gets a node, as generated nodes do.
    for (int side : {0, 1})
        for (const VekLayer& layer : initial.Layers(side))
            if (Pelix::BelowLevel(layer.GetTopLevel(), params.m_dTopLevel) &&
                Pelix::AboveLevel(layer.GetTopLevel(), params.m_dRigidBoundaryLevel))
                levels.push_back(layer.GetTopLevel());
    // Nodes run from the top down, one per level, with the soil of the layers on each side.
    std::sort(levels.begin(), levels.end(), std::greater<>());
    // unique compares neighbours only, so it needs the sort above. A boundary at 6 on both sides
    // gives 10, 6, 6, 0 and leaves 10, 6, 0.
    levels.erase(std::unique(levels.begin(), levels.end(), Pelix::SameLevel), levels.end());
    for (double level : levels)
        initial.m_vNodes.emplace_back(level, 0.0, MaterialBelow(initial.Layers(0), level),
                                      MaterialBelow(initial.Layers(1), level));
}
