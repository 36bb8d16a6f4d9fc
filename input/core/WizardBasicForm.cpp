#include "input/core/WizardBasicForm.h"

#include "app/KervDoc.h"
#include "platform/util/Dimension.h"

#include <algorithm>

using Pelix::Data::VekKervMaterial;
using Pelix::Data::VekLayer;
namespace Dimension = Pelix::Dimension;

WizardBasicForm::WizardBasicForm(CKervDoc& doc) : m_doc(doc) {}

void WizardBasicForm::Load()
{
    const KervData& model = m_doc.ModelData();
    const auto& params = model.m_nodeGenParams;
    const double length = model.Units().Conversion(Dimension::Length);
    m_values.m_fTopLevel = static_cast<float>(params.m_dTopLevel * length);
    m_values.m_fRigidBoundaryLevel = static_cast<float>(params.m_dRigidBoundaryLevel * length);
    m_values.m_nGeneration = params.IsNodeGenerationAutomatic() != 0 ? 0 : 1;
    m_values.m_nToeChoice = params.m_bOverrideToeLevel ? 1 : 0;
    m_values.m_fToeLevel = static_cast<float>(params.m_dUserToeLevel * length);
    Edit(m_values);
}

void WizardBasicForm::Edit(const WizardBasicValues& values)
{
    m_values = values;
    if (m_values.m_nGeneration == 1)
        m_values.m_nToeChoice = 1;
}

WizardBasicEnables WizardBasicForm::Enables() const
{
    WizardBasicEnables e;
    const bool staged = m_values.m_nProblemType == 1;
    const bool manual = m_values.m_nGeneration == 1;
    e.m_bGeneration = e.m_bEnterManually = staged;
    e.m_bFromStability = staged && !manual;
    e.m_bToeLevel = staged && (manual || m_values.m_nToeChoice == 1);
    e.m_bDeleteMaterial = !m_doc.ModelData().m_materials.empty();
    return e;
}

QString WizardBasicForm::Refusal() const
{
    if (!(m_values.m_fRigidBoundaryLevel < m_values.m_fTopLevel))
        return QStringLiteral("The level of the rigid boundary must be below the level of the top node.");
    if (m_doc.ModelData().m_materials.empty())
        return QStringLiteral("Add a material first: the model needs at least one.");
    return {};
}

QString WizardBasicForm::LevelLabel(const QString& text) const
{
    return text + m_doc.ModelData().Units().Label(Dimension::Length, true);
}

QStringList WizardBasicForm::MaterialNames() const
{
    QStringList names;
    for (const VekKervMaterial& material : m_doc.ModelData().m_materials)
        names << material.Name();
    return names;
}

void WizardBasicForm::AddMaterial(const VekKervMaterial& material)
{
    m_doc.ModelData().m_materials.push_back(material);
}

const VekKervMaterial* WizardBasicForm::MaterialAt(int position) const
{
    const auto& materials = m_doc.ModelData().m_materials;
    return position >= 0 && position < static_cast<int>(materials.size()) ? &materials[position] : nullptr;
}

void WizardBasicForm::ReplaceMaterial(int position, const VekKervMaterial& material)
{
    if (MaterialAt(position))
        m_doc.ModelData().m_materials[position] = material;
}

bool WizardBasicForm::DeleteMaterials(std::vector<int> selected)
{
    auto& materials = m_doc.ModelData().m_materials;
    std::erase_if(selected, [&](int i) { return i < 0 || i >= static_cast<int>(materials.size()); });
    if (selected.empty()) {
        m_doc.UI().MessageBox("Select material(s) to delete first");
        return false;
    }
    // From the last to the first, so that the positions still to go stay put.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (int i : selected) {
        materials.erase(materials.begin() + i);
        RenumberInitialLayers(i + 1);
    }
    return true;
}

void WizardBasicForm::RenumberInitialLayers(int removed)
{
    auto& stages = m_doc.ModelData().m_stages;
    if (stages.empty())
        return;
    for (int side = 0; side < 2; ++side)
        for (VekLayer& layer : stages.front().Layers(side)) {
            const int material = layer.GetMaterial();
            if (material == removed)
                layer.SetMaterial(0);
            else if (material > removed)
                layer.SetMaterial(material - 1);
        }
}
