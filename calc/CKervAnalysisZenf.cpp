// The ZENF soil model: the soil flexibility of a side from the precomputed
// finite-element matrices of the ZENF matrix files, and the modulus line
// that both continuum models fit through the node moduli.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/SoilModulusLine.h"
#include "calc/ZenfMatrixFile.h"
#include "calc/ZenfNodeFlexibility.h"

#include <cmath>

namespace {

// Folder of the matrix files: the one set, else the installed data folder.
QString ZenfMatrixFolder()
{
    return CKervAnalysis::DataFileDir.isEmpty() ? QStringLiteral(KERV_INSTALLED_DATA_DIR)
                                                : CKervAnalysis::DataFileDir;
}

} // namespace

double CKervAnalysis::NodeModulus(int node) const
{
    const int material = MaterialIndex(node, m_nSide);
    if (material < 0)
        return 0.0;
    // Inside the densified backfill, the modulus its soil state gave.
    if (InDensifiedZone(node, m_nSide)) {
        const Pelix::Data::VekKervNodeResult* r = FilledNodeResult(node);
        return r ? (m_nSide == 0 ? r->m_dIBELeft : r->m_dIBERight) : 0.0;
    }
    return MaterialModulusAt(material, Level(node));
}

SoilColumn CKervAnalysis::CurrentSideSoil() const
{
    SoilColumn soil;
    soil.formationLevel = m_Stage.ExcavLevel(m_nSide);
    for (int j = 0; j < m_nNodes; ++j) {
        soil.level.push_back(Level(j));
        soil.tributary.push_back(m_vTributary[j]);
        soil.modulus.push_back(NodeModulus(j));
    }
    return soil;
}

// Everything a side's soil stiffness is built from, for either continuum model.
std::vector<double> CKervAnalysis::SoilStiffnessInputs() const
{
    const auto& a = m_Stage.m_Analysis;
    const int top = m_Stage.TopNode(m_nSide);
    std::vector<double> inputs{double(a.m_nAnalysisMethod), double(m_nNodes), double(top), double(a.m_nGenerate),
                               m_Stage.ExcavLevel(m_nSide), a.m_dPoissonRatio, a.m_dPlanLength,
                               double(a.m_nWallSoilInterface), a.m_dELeft, a.m_dERight, a.m_dEGradientLeft,
                               a.m_dEGradientRight,
                               top >= 0 && top < m_nNodes ? m_vBoundaryDistance[m_nSide][top] : 0.0};
    for (int j = 0; j < m_nNodes; ++j) {
        inputs.push_back(Level(j));
        inputs.push_back(m_vTributary[j]);
        inputs.push_back(NodeModulus(j));
        inputs.push_back(InDensifiedZone(j, m_nSide) ? 1.0 : 0.0);
    }
    return inputs;
}

const CKervAnalysis::ZenfGrid* CKervAnalysis::ZenfFile(const QString& path, bool withGradient)
{
    for (const ZenfGrid& grid : m_Work->zenfFiles)
        if (grid.path == path && grid.withGradient == withGradient)
            return &grid;
    ZenfGrid grid{path, withGradient, {}, {}};
    if (ZenfMatrixFile::Read(path, withGradient, grid.m0, grid.m1) != ZenfMatrixFile::ReadResult::Ok)
        return nullptr;
    m_Work->zenfFiles.push_back(std::move(grid));
    return &m_Work->zenfFiles.back();
}

bool CKervAnalysis::GeneratedModulus() const
{
    return m_Stage.m_Analysis.m_nGenerate != 0;
}

double CKervAnalysis::SpecifiedModulusAt(double level) const
{
    const auto& a = m_Stage.m_Analysis;
    const double atBoundary = m_nSide == 0 ? a.m_dELeft : a.m_dERight;
    const double gradient = m_nSide == 0 ? a.m_dEGradientLeft : a.m_dEGradientRight;
    // The side's modulus at the rigid boundary, less the gradient up to the level.
    return atBoundary + gradient * (Level(m_nNodes - 1) - level);
}

void CKervAnalysis::krv3d2(int firstNode)
{
    const SoilModulusLine line = SoilModulusLine::BestFit(CurrentSideSoil(), std::min(firstNode, m_nNodes - 1));
    m_dBestFitModulus[m_nSide] = line.top;
    m_dBestFitModulus[2 + m_nSide] = line.bottom;
}

void CKervAnalysis::krv3d4(int firstNode, Matrix& flexibility)
{
    const int first = firstNode - 1; // one-based
    const int size = m_nNodes - first;
    const SoilModulusLine line{m_dBestFitModulus[m_nSide], m_dBestFitModulus[2 + m_nSide]};
    line.CorrectFlexibility(flexibility.topLeftCorner(size, size), CurrentSideSoil(), first);
}

void CKervAnalysis::krv3d1(int topSoilNode, Matrix& zenfWork)
{
    if (GeneratedModulus()) {
        krv3d2(topSoilNode);
    } else {
        m_dBestFitModulus[2 + m_nSide] = SpecifiedModulusAt(Level(m_nNodes - 1));
        m_dBestFitModulus[m_nSide] = SpecifiedModulusAt(m_Stage.ExcavLevel(m_nSide));
    }
    const float top = static_cast<float>(m_dBestFitModulus[m_nSide]);
    const float bottom = static_cast<float>(m_dBestFitModulus[2 + m_nSide]);
    if (top < 1e-6f || bottom < 1e-6f) {
        m_bContinue = false;
        m_nStatus = AnalysisStatus::NegativeModulus;
        krvl4c(0, 0, 0);
        m_pCallback->ShowError(QStringLiteral("Negative Youngs Modulus in best fit calculation\r\n"
                                              "Calculation terminating"));
        return;
    }
    krv3d3(zenfWork);
}

void CKervAnalysis::krv3d3(Matrix& zenfWork)
{
    const bool friction = m_Stage.m_Analysis.m_nWallSoilInterface != 0;
    const QString path = ZenfMatrixFolder() + QStringLiteral("/kerv") + (friction ? "sx.ssm" : "sf.ssm");
    const double top = m_dBestFitModulus[m_nSide];
    const double rise = m_dBestFitModulus[2 + m_nSide] - top;
    const bool withGradient = std::abs(rise) >= 0.1;
    const ZenfGrid* grid = ZenfFile(path, withGradient);
    if (!grid) {
        Fail(AnalysisStatus::ZenfFileOpen, QStringLiteral("Failure to open ZENF matrix file"));
        return;
    }
    // Stiffness on the grid for the modulus line, inverted to its flexibility.
    Matrix s = top * grid->m0;
    if (withGradient)
        s += rise * grid->m1;
    m_Work->gridInverter.Invert(s, zenfWork.topLeftCorner(m_nZenfSize, m_nZenfSize));
}


void CKervAnalysis::krvl3d(Matrix& soilStiffness, Matrix& zenfWork, Matrix& zenfNodeWork)
{
    const int s = m_Stage.TopNode(m_nSide);
    zenfNodeWork.setZero();
    soilStiffness.setZero();
    if (s >= m_nNodes)
        return; // no soil on this side
    krv3d1(s, zenfWork);
    if (m_nStatus != 0)
        return;

    const int size = m_nNodes - s;
    std::vector<double> levels(m_nNodes);
    for (int j = 0; j < m_nNodes; ++j)
        levels[j] = Level(j);
    zenfNodeWork.topLeftCorner(size, size) =
        ZenfNodeFlexibility::Build(zenfWork.topLeftCorner(m_nZenfSize, m_nZenfSize), levels, s,
                                   m_Stage.ExcavLevel(m_nSide));
    if (GeneratedModulus())
        krv3d4(s + 1, zenfNodeWork);

    m_Work->soilInverter[m_nSide].Invert(zenfNodeWork.topLeftCorner(size, size),
                                         soilStiffness.bottomRightCorner(size, size));

    // The soil beyond the boundary distance as springs of the node moduli.
    const double bd = m_vBoundaryDistance[m_nSide][s];
    if (std::abs(bd) < 1e-6)
        return;
    for (int j = s; j < m_nNodes; ++j) {
        const double E =
            GeneratedModulus() || InDensifiedZone(j, m_nSide) ? NodeModulus(j) : SpecifiedModulusAt(Level(j));
        soilStiffness(j, j) += E * m_vTributary[j] / bd;
    }
}
