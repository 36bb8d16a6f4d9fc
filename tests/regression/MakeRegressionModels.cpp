// Writes the regression corpus: small models that together use every soil
// model, a seismic stage, an integral-bridge run and two factor sets, each
// saved with the results of this build.
//
//   kerv_regression_models OUTPUT_DIR
//
// Run through scripts/regenerate-regression, which first says what changed.
#include "app/KervDoc.h"
#include "calc/CKervAnalysis.h"
#include "tests/calc/IntegralBridgeTestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <functional>

namespace {

const QString kExample = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd");

void UseSoilModel(KervData& model, int method)
{
    for (auto& stage : model.m_stages)
        stage.m_Analysis.m_nAnalysisMethod = method;
}

// The example's last stage shaken with a horizontal coefficient of 0.1.
void MakeLastStageSeismic(KervData& model)
{
    for (auto& material : model.m_materials) {
        material.InitialiseSeismic();
        material.m_Seismic.m_cKhCalculated = 0;
        material.m_Seismic.m_dKh = 0.1;
    }
    model.m_stages.back().m_Seismic.m_cDoSeismic = 1;
}

// The abutment of the engine's tests, dry, behind a granular backfill, so that
// the generated stages take K* from d'/H' (PD 6694-1 9.4.3): dense (Dr 0.8),
// 18 kN/m3 after 120 years, softening along the program's own Lumo curve.
// The front's densified zone starts 2 m deep, clear of the toe: with the
// engine's 5 m it would reach below the toe, where the summer passive limit
// of the unloaded front is K0 and the toe has nothing to bear on.
void MakeAbutment(KervData& model)
{
    model = ibtest::Abutment(true, true).model;
    // Saved files keep material names; the abutment's fill is one granular soil.
    for (std::size_t m = 0; m < model.m_materials.size(); ++m)
        if (model.m_materials[m].Name().isEmpty())
            model.m_materials[m].SetName(m == 0 ? QStringLiteral("Granular backfill")
                                                : QStringLiteral("Granular backfill %1").arg(m + 1));
    Pelix::Data::VekKervMaterial& backfill = model.m_materials[0];
    backfill.m_nIBStiffnessCurve = 2; // the first stiffness curve, Lumo's
    backfill.m_dIBRelativeDensity = 0.8;
    backfill.m_dIBUnitWeight = 18000.0;
    model.m_integralBridgeData.m_dInitialHfront = 2.0;
    for (auto& stage : model.m_stages)
        for (int side : {0, 1})
            stage.Water(side).m_vPoints.emplace_back(0.0, -20.0, 0.0);
}

bool Failed(const KervData& model)
{
    for (const auto& set : model.m_setResults)
        for (const auto& result : set.m_vResults)
            if (result.m_nError != 0)
                return true;
    return model.m_setResults.empty();
}

bool Write(const QDir& out, const QString& name, const std::function<void(KervData&)>& change)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    if (!doc.OnOpenDocument(kExample))
        return false;
    change(doc.ModelData());
    doc.Reanalyse();
    const QString path = out.filePath(name);
    const bool ok = !Failed(doc.ModelData()) && doc.OnSaveDocument(path);
    std::printf("%s: %s\n", qPrintable(name), ok ? "written" : "FAILED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kerv_regression_models OUTPUT_DIR\n");
        return 2;
    }
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = Write(out, "ProppedWallMindlin.kvd", [](KervData&) {});
    ok &= Write(out, "ProppedWallSprings.kvd", [](KervData& m) { UseSoilModel(m, CKervAnalysis::SoilModelSprings); });
    ok &= Write(out, "ProppedWallZenf.kvd", [](KervData& m) { UseSoilModel(m, CKervAnalysis::SoilModelZenf); });
    ok &= Write(out, "ProppedWallSeismic.kvd", MakeLastStageSeismic);
    ok &= Write(out, "IntegralBridgeAbutment.kvd", MakeAbutment);
    return ok ? 0 : 1;
}
