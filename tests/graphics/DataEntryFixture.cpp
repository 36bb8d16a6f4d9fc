/*
 * Builds a small model with known values and plays mouse presses into its data-entry editor, so
 * that tests can compare exact numbers. The constructor fills the document and then starts
 * listening to its notifier; from then on broadcast hints collect until they are taken. A press
 * first sets the mouse position and then calls the button handler, which works from that position.
 */
#include "DataEntryFixture.h"

using namespace Pelix::Data;

DataEntryModel::DataEntryModel(std::vector<double> levels)
{
    KervData& m = Model();
    m.m_nodeGenParams.m_nNodeGeneration = 0;
    m.m_materials.clear();
    const char* names[] = {"Clay", "Silt"};
    for (int i = 0; i < 2; ++i) {
        VekKervMaterial material;
        material.SetName(names[i]);
        material.m_dUnitWeight = 19000.0;
        material.m_nDrain_Undrain = i + 1;
        m.m_materials.push_back(material);
    }
    m.m_stages.resize(3);
    for (std::size_t s = 0; s < m.m_stages.size(); ++s) {
        VekKervStage& stage = m.m_stages[s];
        stage.SetName(QString("Stage %1").arg(s));
        const int n = static_cast<int>(levels.size());
        for (int i = 0; i < n; ++i) {
            // For four nodes this gives 0, 1, 1, 2 from the top.
            const int left = i == 0 ? 0 : (i < n - 1 ? 1 : 2);
            // The upper half gets zone 1; an odd count puts the middle node in zone 2.
            const int right = i < n / 2 ? 1 : 2;
            stage.m_vNodes.emplace_back(levels[static_cast<std::size_t>(i)], i < n - 1 ? 1e5 : 0.0, left, right);
        }
        stage.m_LeftWater.m_vPoints = {VekGroundWater::Point(std::nan(""), 6.0, 0.0),
                                       VekGroundWater::Point(std::nan(""), 2.0, 40000.0)};
    }
    doc.m_nCurrentStage = 1;
    doc.m_graphicalInputMode = CKervDoc::GraphicalInputMode::NodeLevels;
    // Comes after the filling, so that a modified flag seen in a test stems from an edit.
    doc.SetModifiedFlag(false);
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, &receiver,
                     [this](QObject*, long hint, QObject*) { hints << hint; });
}

std::vector<double> DataEntryModel::Levels(int s)
{
    std::vector<double> levels;
    for (const VekKervNode& node : Stage(s).m_vNodes)
        levels.push_back(node.GetLevel());
    return levels;
}

void DataEntryModel::AddResults()
{
    // One empty set is enough, since HasResults looks just at whether the list is empty.
    Model().m_setResults.resize(1);
    Model().m_setResults[0].m_vResults.resize(1);
}

void DataEntryModel::Press(double x, double level, bool shift)
{
    editor.SetMouse(x, level);
    editor.OnLButtonDown(shift);
}

void DataEntryModel::RightPress(double x, double level)
{
    editor.SetMouse(x, level);
    editor.OnRButtonDown();
}

QList<long> DataEntryModel::TakeHints()
{
    QList<long> taken = hints;
    hints.clear();
    return taken;
}

Pelix::Data::VekSurcharge SurchargeStrip(int side, double offset, double width, double pressure)
{
    Pelix::Data::VekSurcharge s;
    s.m_nStageIn = 0;
    s.m_nStageOut = -1;
    s.m_nLoadSide = side;
    s.m_dOffsetLoad = offset;
    s.m_dWidthLoad = width;
    s.m_dLevelLoad = 10.0;
    s.m_dVertLoadIntensity = pressure;
    return s;
}
