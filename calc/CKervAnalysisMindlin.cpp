// The Mindlin soil model: the soil flexibility of a side from Mindlin's
// half-space solution integrated over panels, with the rigid base and the far
// boundary held by condensed auxiliary loads.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/MindlinFlexibility.h"
#include "calc/MindlinInfluence.h"

MindlinInfluence CKervAnalysis::StageMindlin() const
{
    return MindlinInfluence(m_Stage.m_Analysis.m_dPoissonRatio, m_Stage.m_Analysis.m_dPlanLength);
}

double CKervAnalysis::kramnd(int type, double a, double b, double c, double upper, double lower)
{
    return StageMindlin().kramnd(type, a, b, c, upper, lower);
}

double CKervAnalysis::rnl(double a, double b, double c, double* R)
{
    return MindlinInfluence::rnl(a, b, c, R);
}

void CKervAnalysis::krvl3e(Matrix& soilStiffness)
{
    const int s = m_Stage.TopNode(m_nSide);
    soilStiffness.setZero();
    if (s >= m_nNodes)
        return; // no soil on this side
    double E;
    if (GeneratedModulus()) {
        krv3d2(s + 1);
        // One modulus for the side: a third of the way down the fitted line.
        E = (2.0 * m_dBestFitModulus[m_nSide] + m_dBestFitModulus[2 + m_nSide]) / 3.0;
        m_dBestFitModulus[m_nSide] = m_dBestFitModulus[2 + m_nSide] = E;
        if (static_cast<float>(E) < 1e-6f) {
            Fail(AnalysisStatus::NegativeModulus, QStringLiteral("Negative Youngs Modulus in best fit calculation"));
            return;
        }
    } else {
        E = SpecifiedModulusAt(Level(m_nNodes - 1));
    }

    const double formation = m_Stage.ExcavLevel(m_nSide);
    std::vector<double> depths;
    for (int k = s; k < m_nNodes; ++k)
        depths.push_back(formation - Level(k));
    const int size = m_nNodes - s;
    Matrix& flexibility = m_Work->soilFlexibility;
    auto block = flexibility.topLeftCorner(size, size);
    m_pCallback->BetweenSteps();
    m_Work->mindlin.Build(StageMindlin(), depths, m_vBoundaryDistance[m_nSide][s], block);
    m_pCallback->BetweenSteps();
    MindlinFlexibility::StiffenBottomNode(block);
    block /= E;
    if (GeneratedModulus())
        krv3d4(s + 1, flexibility);

    m_Work->soilInverter[m_nSide].Invert(block, soilStiffness.bottomRightCorner(size, size));
    m_pCallback->BetweenSteps();
}
