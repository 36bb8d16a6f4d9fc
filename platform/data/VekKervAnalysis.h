#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// The analysis settings of a stage (soil model, elastic parameters,
// boundary distances, wall relaxation and passive softening).
class VekKervAnalysis : public Cloneable<VekKervAnalysis>
{
public:
    // SoilModel: 0 ZENF, 1 Mindlin, 2 springs.
    int GetAnalysisMethod() const { return m_nAnalysisMethod; }
    void SetAnalysisMethod(int model) { m_nAnalysisMethod = model; }
    // Non-zero when the Young's modulus profile is generated.
    int GetGenerate() const { return m_nGenerate; }
    bool GetIntegralBridgeCalcs() const { return m_cIntegralBridgeCalcs == 1; }
    void SetIntegralBridgeCalcs(bool on) { m_cIntegralBridgeCalcs = on ? 1 : 0; }
    int GetMefp() const { return m_nMefp; }
    double GetWallRelaxation() const { return m_dWallRelaxation; }

    // Multiplies the force-bearing values (moduli and their gradients) by f.
    void ScaleForceValues(double f)
    {
        m_dELeft *= f;
        m_dERight *= f;
        m_dEGradientLeft *= f;
        m_dEGradientRight *= f;
    }

    int m_nRedistribute = 0;               // redistribute pressures
    int m_nMefp = 0;                       // minimum equivalent fluid pressure on
    int m_nAnalysisMethod = 1;             // SoilModel
    int m_nWallSoilInterface = 0;          // 0 free, 1 fixed
    double m_dPoissonRatio = 0.3;          // global Poisson's ratio
    double m_dPlanLength = 100.0;          // wall plan length, m
    int m_nGenerate = 1;                   // Young's modulus: 0 specified, else generated
    double m_dELeft = 0.0;                 // Young's modulus at the bottom node, Pa
    double m_dERight = 0.0;
    double m_dEGradientLeft = 0.0;         // Pa/m
    double m_dEGradientRight = 0.0;
    double m_dBoundaryDistLeft = 0.0;      // m
    double m_dBoundaryDistRight = 0.0;
    double m_dWallRelaxation = 0.0;        // percent
    double m_dSofteningDepthLeft = 0.0;    // depth below excavation level to the softening surface, m
    double m_dSofteningDepthRight = 0.0;
    double m_dStrengthRetentionLeft = 100.0;   // percent
    double m_dStrengthRetentionRight = 100.0;
    unsigned char m_cIntegralBridgeCalcs = 0;  // 1: the integral-bridge analysis starts at this stage
    unsigned char m_cPeakWinter = 0;           // integral-bridge final stage: 1 peak winter, 0 peak summer

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("Redistribute", s.m_nRedistribute);
        io.Int("Mefp", s.m_nMefp);
        io.Int("AnalysisMethod", s.m_nAnalysisMethod);
        io.Int("WallSoilInterface", s.m_nWallSoilInterface);
        io.Double("PoissonRatio", s.m_dPoissonRatio);
        io.Double("PlanLength", s.m_dPlanLength, "m");
        io.Int("Generate", s.m_nGenerate);
        io.Double("ELeft", s.m_dELeft, "Pa");
        io.Double("ERight", s.m_dERight, "Pa");
        io.Double("EGradientLeft", s.m_dEGradientLeft, "Pa/m");
        io.Double("EGradientRight", s.m_dEGradientRight, "Pa/m");
        io.Double("BoundaryDistLeft", s.m_dBoundaryDistLeft, "m");
        io.Double("BoundaryDistRight", s.m_dBoundaryDistRight, "m");
        io.Double("WallRelaxation", s.m_dWallRelaxation);
        io.Double("SofteningDepthLeft", s.m_dSofteningDepthLeft, "m");
        io.Double("SofteningDepthRight", s.m_dSofteningDepthRight, "m");
        io.Double("StrengthRetentionLeft", s.m_dStrengthRetentionLeft);
        io.Double("StrengthRetentionRight", s.m_dStrengthRetentionRight);
        io.Byte("IntegralBridgeCalcs", s.m_cIntegralBridgeCalcs);
        io.Byte("PeakWinter", s.m_cPeakWinter);
    }
    PELIX_DATA_RECORD(VekKervAnalysis)
};

} // namespace Pelix::Data
