/*
 * Builds a small two-stage model and plays mouse input on it, so a test can act and then compare
 * plain values. The constructor fills the model, subscribes to the notifier and draws, in that
 * order. Gestures set the edit mode, then pass the editor its events; the readers turn a stage's
 * zones or water points into vectors.
 */
#include "TolvanInputFixture.h"

#include "platform/gui/core/PlotRecorder.h"

using namespace Pelix::Data;

TolvanInputFixture::TolvanInputFixture()
{
    KervData& model = Model();
    for (const char* name : {"Clay", "Sand", "Gravel"}) {
        model.m_materials.emplace_back();
        model.m_materials.back().SetName(QString::fromUtf8(name));
    }
    // Both sides start alike, so an edit that reaches the wrong side shows up in the tops or
    // materials.
    for (int side = 0; side < 2; ++side)
        Stage(0).Layers(side) = {VekLayer(10.0, 1), VekLayer(5.0, 2), VekLayer(0.0, 3)};
    // Copied after the zones are filled, so stage 1 has them too; its name and water are set on
    // the copy alone.
    model.m_stages.push_back(Stage(0));
    Stage(1).SetName(QStringLiteral("Dig"));
    Stage(1).m_LeftWater.m_vPoints = {VekGroundWater::Point(0.0, 5.0, 0.0), VekGroundWater::Point(0.0, 3.0, 20000.0)};
    doc.m_nCurrentStage = 1;
    // Connected after the setup, so the list starts with hints sent from here on.
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [this](QObject*, long hint, QObject*) { hints.append(hint); });
    Draw();
}

std::vector<double> TolvanInputFixture::Tops(int stage, int side)
{
    std::vector<double> tops;
    for (const VekLayer& zone : Stage(stage).Layers(side))
        tops.push_back(zone.GetTopLevel());
    return tops;
}

std::vector<int> TolvanInputFixture::Materials(int stage, int side)
{
    std::vector<int> materials;
    for (const VekLayer& zone : Stage(stage).Layers(side))
        materials.push_back(zone.GetMaterial());
    return materials;
}

std::vector<double> TolvanInputFixture::WaterLevels(int stage, int side)
{
    std::vector<double> levels;
    for (const VekGroundWater::Point& p : Stage(stage).Water(side).m_vPoints)
        levels.push_back(p.m_dLevel);
    return levels;
}

void TolvanInputFixture::Draw()
{
    Pelix::PlotRecorder recorder(96.0);
    plot.Draw(recorder, QRectF(0, 0, 700, 900), 96.0);
}

void TolvanInputFixture::AddResults()
{
    Model().m_setResults.resize(1);
    Model().m_setResults[0].m_vResults.resize(2);
    VekKervWallLoad seismic;
    seismic.m_bGenerated = true;
    Model().m_wallLoads.push_back(seismic);
}

bool TolvanInputFixture::HasResults() const
{
    // Needs both results and a wall load, so deleting either one makes it false.
    return doc.ModelData().FullAnalysisDone(false) && !doc.ModelData().m_wallLoads.empty();
}

void TolvanInputFixture::Drag(QPointF from, QPointF to, TolvanInputEditMode mode)
{
    editor.m_nEditMode = mode;
    // A move with the button up comes before the press; the second move, between press and
    // release, passes true as its third argument.
    editor.OnMouseMove(from, true, false, false);
    editor.OnLButtonDown(from, true, false);
    editor.OnMouseMove(to, true, true, false);
    editor.OnLButtonUp(to, true);
}

void TolvanInputFixture::Click(QPointF at, TolvanInputEditMode mode, bool shift)
{
    editor.m_nEditMode = mode;
    editor.OnMouseMove(at, true, false, shift);
    editor.OnLButtonDown(at, true, shift);
    editor.OnLButtonUp(at, true);
}

void TolvanInputFixture::RightClick(QPointF at, TolvanInputEditMode mode)
{
    editor.m_nEditMode = mode;
    editor.OnMouseMove(at, true, false, false);
    editor.OnRButtonDown(at, true);
}
