/*
 * Builds a small in-memory document for input tests and offers helpers that put it into particular
 * states. The constructor fills materials first, then stages whose nodes and layers refer to those
 * materials by number, and finally clears the modified flag. The helpers change that same document
 * in place, so their effects add up within a test. The wizard helper instead works on the document
 * of the form it is given.
 */
#include "InputTestModel.h"

#include "input/core/LayerTable.h"

#include <gtest/gtest.h>

using namespace Pelix::Data;

InputTestModel::InputTestModel()
{
    KervData& m = Model();
    m.m_nodeGenParams.m_nNodeGeneration = 0;
    m.m_materials.clear();
    // Each material gets distinct values, so a mix-up shows: M3 has stiffness 3e7, unit weight
    // 19300 and phi 28.
    for (int i = 1; i <= 5; ++i) {
        VekKervMaterial material;
        material.SetName(QString("M%1").arg(i));
        material.m_dEref = 1e7 * i;
        material.m_dUnitWeight = 19000.0 + 100.0 * i;
        material.m_dKref = 0.5;
        material.m_dPhi = 25.0 + i;
        material.m_dWallSoilfric_Ratio = 0.5;
        material.m_dCw_C_Ratio = 0.5;
        material.m_dKratio = 0.5;
        material.m_dKa = material.CalculateKh(true, 1.0);
        material.m_dKp = material.CalculateKh(false, 1.0);
        material.m_dKac = material.CalculateKac(1, 1.0);
        material.m_dKpc = material.CalculateKpc(1, 1.0);
        material.InitialiseSeismic();
        m.m_materials.push_back(material);
    }
    m.m_stages.resize(3);
    for (size_t s = 0; s < m.m_stages.size(); ++s) {
        VekKervStage& stage = m.m_stages[s];
        stage.SetName(QString("Stage %1").arg(s));
        // Nodes and layers each use all of materials 1 to 5 between them, so a change to any
        // material number touches both.
        stage.m_vNodes = {VekKervNode(10.0, 1e5, 0, 1), VekKervNode(8.0, 1e5, 2, 2), VekKervNode(5.0, 1e5, 3, 4),
                          VekKervNode(0.0, 0.0, 5, 5)};
        stage.m_vLeftLayers = {VekLayer(8.0, 2), VekLayer(5.0, 3), VekLayer(2.0, 5)};
        stage.m_vRightLayers = {VekLayer(10.0, 1), VekLayer(5.0, 4)};
        stage.m_vWallEIProfile = {VekLevelRelatedParameter(2e5, 10.0), VekLevelRelatedParameter(1e5, 0.0)};
        stage.m_Analysis.m_dBoundaryDistLeft = stage.m_Analysis.m_dBoundaryDistRight = 20.0;
    }
    m.m_stages[1].m_Analysis.m_nMefp = 1;
    m.m_stages[1].m_vMefp.resize(5);
    // Indexes are zero-based: this is M4, with reference 5; M5 below gets reference 2.
    m.m_materials[3].m_nDrain_Undrain = 2;
    m.m_materials[3].m_nEffParamRef = 5;
    m.m_materials[4].m_nDrain_Undrain = 2;
    m.m_materials[4].m_nEffParamRef = 2;
    doc.m_nCurrentStage = 1;
    // Comes last so that a flag set later stems from the test's own edit.
    doc.SetModifiedFlag(false);
}

void InputTestModel::AddResults()
{
    Model().m_setResults.resize(1);
    Model().m_setResults[0].m_vResults.resize(1);
}

void InputTestModel::UseUSCustomaryUnits()
{
    Model().Units().SetSystem(CUnit::System::USCustomary);
}

Pelix::Data::VekKervStrut& InputTestModel::OneStrut()
{
    Pelix::Data::VekKervStrut strut;
    strut.m_nStageIn = 1;
    strut.m_nNodeStrut = 2;
    // Replaces the whole list; the returned reference dangles once the vector reallocates or is
    // assigned again.
    Model().m_struts = {strut};
    return Model().m_struts.front();
}

Pelix::Data::VekKervWallLoad& InputTestModel::OneWallLoad()
{
    Pelix::Data::VekKervWallLoad load;
    load.m_nStageIn = 1;
    Model().m_wallLoads = {load};
    return Model().m_wallLoads.front();
}

void FinishOneLayerWizard(NewModelWizardForm& form, IKervDocUIServices& ui, const MaterialWizardValues& soil,
                          const WizardStageValues& stage)
{
    KervData& model = form.Document().ModelData();
    MaterialWizardForm material(model.Units(), ui);
    // A failed ASSERT returns from this function only, so the caller carries on with an unfinished
    // wizard.
    ASSERT_TRUE(material.Accept(soil));
    form.Basic().AddMaterial(material.Material());
    form.Stage().Edit(stage);
    form.Stage().StoreDefaults();
    for (int side = 0; side < 2; ++side) {
        // Built after the stage edit because it takes its level range from the form.
        CInitialSoilLevelsTable layers(side, form.LowestLevel(), form.HighestLevel());
        layers.SetModel(&model);
        layers.Rebuild();
        ASSERT_TRUE(layers.SetCellText(1, 1, "0"));
        ASSERT_TRUE(layers.SetCellText(1, 2, soil.m_sDescription));
    }
    form.Finish();
}

std::vector<double> Levels(const Pelix::Data::VekKervStage& stage)
{
    std::vector<double> levels;
    for (const auto& node : stage.m_vNodes)
        levels.push_back(node.m_dLevel);
    return levels;
}
