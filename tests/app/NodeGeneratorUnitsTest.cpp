// A model typed in feet is the model typed in metres: every bundled example
// and regression model, its levels shown in feet and typed back as shown,
// meshes to the same nodes as the metric model, at the model's own element
// ratio and at a fine grading.
#include "app/CNodeGenerator.h"
#include "app/KervDoc.h"
#include "platform/util/Dimension.h"

#include "KervTestPaths.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <functional>

using namespace Pelix::Data;

namespace {

// Every shipped model with generated nodes (the regression abutment's nodes
// are typed in).
const char* const kModels[] = {
    "examples/models/Cantilever.json",
    "examples/models/ProppedWall.json",
    "examples/models/ProppedWall.kvd",
    "tests/app/models/MinimalCantilever.json",
    "tests/reports/models/PropRemovedWall.json",
    "tests/regression/ProppedWallMindlin.kvd",
    "tests/regression/ProppedWallSeismic.kvd",
    "tests/regression/ProppedWallSprings.kvd",
    "tests/regression/ProppedWallZenf.kvd",
};

// Every level the node generator reads, changed by f.
void ChangeLevels(KervData& model, const std::function<double(double)>& f)
{
    VekKervNodeGenParam& params = model.m_nodeGenParams;
    for (double* level : {&params.m_dTopLevel, &params.m_dRigidBoundaryLevel, &params.m_dCalculatedToeLevel,
                          &params.m_dUserToeLevel, &params.m_dToeRangeLevel})
        *level = f(*level);
    for (VekKervStage& stage : model.m_stages) {
        for (int side : {0, 1}) {
            for (VekLayer& layer : stage.Layers(side))
                layer.SetTopLevel(f(layer.GetTopLevel()));
            for (auto& point : stage.Water(side).m_vPoints)
                point.m_dLevel = f(point.m_dLevel);
        }
        for (VekLevelRelatedParameter& entry : stage.m_vWallEIProfile)
            entry.SetLevel(f(entry.GetLevel()));
    }
    for (VekKervStrut& strut : model.m_struts)
        strut.SetLevelStrut(f(strut.GetLevelStrut()));
    for (VekKervWallLoad& load : model.m_wallLoads) {
        load.m_dTopLevel = f(load.m_dTopLevel);
        load.m_dBaseLevel = f(load.m_dBaseLevel);
    }
}

// A level as a user of US units types it: shown in feet to twelve figures,
// stored in metres.
double TypedInFeet(double metres, const CUnit& us)
{
    const double perMetre = us.Conversion(Pelix::Dimension::Length);
    return QString::number(metres * perMetre, 'g', 12).toDouble() / perMetre;
}

// The generated node levels, top first; empty when the generator refuses.
std::vector<float> Mesh(KervData model)
{
    SilentDocUIServices ui;
    CNodeGenerator generator(&model, &model.Units(), 0, &ui);
    if (!generator.CheckFixedNodes() || !generator.Generate())
        return {};
    generator.BuildNodeLevels();
    return model.m_nodeLevels;
}

} // namespace

TEST(NodeGeneratorUnits, EveryShippedModelMeshesAlikeInMetresAndFeet)
{
    for (const char* file : kModels) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/") + file)) << file;
        KervData metric = doc.ModelData();
        ASSERT_EQ(metric.m_nodeGenParams.m_nNodeGeneration, 1) << file;
        metric.m_nodeGenParams.m_nMaxNodes = 1000;
        for (double ratio : {metric.m_nodeGenParams.m_dElementRatio, 1.1}) {
            SCOPED_TRACE(std::string(file) + " at ratio " + std::to_string(ratio));
            metric.m_nodeGenParams.m_dElementRatio = ratio;
            KervData feet = metric;
            feet.Units().SetSystem(CUnit::System::USCustomary);
            ChangeLevels(feet, [&](double level) { return TypedInFeet(level, feet.Units()); });
            const std::vector<float> a = Mesh(metric);
            const std::vector<float> b = Mesh(feet);
            ASSERT_FALSE(a.empty());
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(a[i], b[i], 1e-6) << "node " << i + 1;
        }
    }
}
