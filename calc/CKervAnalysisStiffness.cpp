// Wall, strut and total stiffness of a stage.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"

#include <Eigen/LU>

#include <cmath>

using namespace Pelix::Data;

namespace {

using Matrix = CKervAnalysis::Matrix;

// Writes the first `columns` columns of a 3 x n band (row 1 diagonal, row 0
// the entry above, row 2 the entry below) as a full matrix into the top-left
// corner of full, which is zero elsewhere.
void ExpandBand(const Matrix& band, int columns, Eigen::Ref<Eigen::MatrixXd> full)
{
    full.setZero();
    for (int j = 0; j < columns; ++j) {
        full(j, j) = band(1, j);
        if (j >= 1)
            full(j - 1, j) = band(0, j);
        if (j < columns - 1)
            full(j + 1, j) = band(2, j);
    }
}

// product = A times the full form of a band over its first `columns`
// columns: three columns of A per column of the product, 0 beyond.
void TimesBand(const Matrix& A, const Matrix& band, int columns, Matrix& product)
{
    product.rightCols(product.cols() - columns).setZero();
    for (int j = 0; j < columns; ++j) {
        product.col(j) = A.col(j) * band(1, j);
        if (j >= 1)
            product.col(j) += A.col(j - 1) * band(0, j);
        if (j < columns - 1)
            product.col(j) += A.col(j + 1) * band(2, j);
    }
}

// Adds a 2 x 2 element block to the band form of a tridiagonal matrix.
void AddToBand(Matrix& band, int i, double ii, double ij, double ji, double jj)
{
    band(1, i) += ii;
    band(0, i + 1) += ij; // entry (i, i+1)
    band(2, i) += ji;     // entry (i+1, i)
    band(1, i + 1) += jj;
}

void AppendValues(std::vector<double>& to, const Matrix& m)
{
    to.insert(to.end(), m.data(), m.data() + m.size());
}

} // namespace

void CKervAnalysis::krvl3c(Matrix& wallStiffness, Matrix& momentTransfer, Matrix& rotationFlexibility,
                           Matrix& couplingBand, Matrix& rotationBand, Matrix& translationBand)
{
    const int n = m_nNodes;
    const int m = m_nWallNodes;
    couplingBand.fill(0.0);
    rotationBand.fill(0.0);
    translationBand.fill(0.0);
    for (int i = 0; i + 1 < m; ++i) {
        // Beam element between nodes i and i+1.
        const double L = m_vElementLength[i];
        const double a = 2.0 * m_vWallEI[i] / L; // 2EI/L
        const double b = 3.0 * a / L;            // 6EI/L^2
        const double c = 2.0 * b / L;            // 12EI/L^3
        AddToBand(translationBand, i, c, -c, -c, c);
        AddToBand(couplingBand, i, b, -b, b, -b);
        AddToBand(rotationBand, i, 2.0 * a, a, a, 2.0 * a);
    }
    // The struts' rotation terms join the diagonals of C and R (wall nodes only).
    Matrix& strutC = m_Work->strutCoupling;
    Matrix& strutR = m_Work->strutRotation;
    strutC = couplingBand;
    strutR = rotationBand;
    for (const VekKervStrut& strut : m_pModel->m_struts) {
        const double sinLA = strut.StrSinLA();
        const int p = strut.m_nNodeStrut - 1;
        if (std::abs(sinLA) < 1e-6 || !strut.IsActive(m_nStage) || p >= m)
            continue;
        strutR(1, p) += strut.m_dStiffness * sinLA * sinLA;
        strutC(1, p) += strut.m_dStiffness * sinLA * strut.StrCos();
    }
    // The matrices below follow from the bands alone: kept while the bands stay.
    std::vector<double> inputs{double(n), double(m)};
    for (const Matrix* band : {&translationBand, &strutC, &strutR})
        AppendValues(inputs, *band);
    if (&wallStiffness == &m_Work->wallStiffness && KeepKey(m_Work->wallKey, inputs))
        return;
    Matrix& block = m_Work->rotationBlock;
    block.resize(m, m);
    ExpandBand(strutR, m, block);
    rotationFlexibility.fill(0.0);
    m_Work->rotationInverter.Invert(block, rotationFlexibility.topLeftCorner(m, m));
    Matrix& product = m_Work->bandProduct;
    TimesBand(rotationFlexibility, strutC, m, product);
    momentTransfer = product.transpose();
    // Lateral stiffness with the rotations condensed out: T - C' R^-1 C.
    TimesBand(momentTransfer, strutC, m, product);
    ExpandBand(translationBand, m, wallStiffness);
    wallStiffness -= product;
}

void CKervAnalysis::StrutReference(int strut, double& displacement, double& rotation) const
{
    displacement = 0.0;
    rotation = 0.0;
    const VekKervStrut& s = m_pModel->m_struts[strut];
    if (s.m_nStageIn >= 2) {
        const VekKervNodeResult& r = StageResult(s.m_nStageIn - 1).m_vNodeResults[s.m_nNodeStrut - 1];
        displacement = r.m_fDisplacement;
        rotation = r.m_fRotation;
    }
}

void CKervAnalysis::StrutEffects(Matrix& rotationFlexibility, Matrix& momentTransfer, Matrix& wallStiffness,
                                 Matrix& couplingBand, Matrix& rotationBand, Matrix& translationBand)
{
    if (m_nStage > 0)
        krvl3c(wallStiffness, momentTransfer, rotationFlexibility, couplingBand, rotationBand, translationBand);
    const int m = m_nWallNodes;
    const double relaxation = m_Stage.m_Analysis.m_dWallRelaxation;
    if (relaxation > 1e-6) {
        const double f = relaxation / 100.0;
        for (int i = 0; i < m; ++i) {
            m_vNodalForce[i] -= f * m_vWallShear[i];
            m_vNodalMoment[i] -= f * m_vWallMoment[i];
            m_vWallShear[i] *= 1.0 - f;
            m_vWallMoment[i] *= 1.0 - f;
        }
    }
    const std::vector<VekKervStrut>& struts = m_pModel->m_struts;
    if (!struts.empty()) {
        for (size_t j = 0; j < struts.size(); ++j) {
            const VekKervStrut& strut = struts[j];
            const bool active = strut.m_nStageIn >= 0 && strut.m_nStageIn <= m_nStage &&
                                (strut.m_nStageOut > m_nStage || strut.m_nStageOut < 0);
            if (!active)
                continue;
            const int p = strut.m_nNodeStrut - 1;
            double u0 = 0.0, theta0 = 0.0;
            StrutReference(static_cast<int>(j), u0, theta0);
            const double S = strut.m_dStiffness * (strut.StrCos() * (m_vDisplacement[p] - u0) -
                                                   strut.StrSinLA() * (m_vRotation[p] - theta0)) +
                             strut.m_dPrestress;
            m_vNodalForce[p] += strut.StrCos() * S;
            if (std::abs(strut.StrSinLA()) > 1e-6)
                m_vNodalMoment[p] -= strut.StrSinLA() * S;
        }
        // Nodal moments become lateral forces through the moment transfer.
        m_vNodalForce.head(m) += momentTransfer.topLeftCorner(m, m) * m_vNodalMoment.head(m);
    }
    for (const VekKervWallLoad& load : m_pModel->m_wallLoads)
        if (load.LoadInStage(m_nStage))
            for (int j = 0; j < m_nNodes; ++j)
                m_vNodalForce[j] += load.GetNodeForce(j);
    for (int i = 0; i < m_nNodes; ++i) {
        const double left = m_NodeState[i][0][HorizontalForce];
        const double right = m_NodeState[i][1][HorizontalForce];
        m_vOutOfBalance[i] = left - right - m_vNodalForce[i];
        m_NodePair(i, 0) = left;
        m_NodePair(i, 1) = right;
        if (std::abs(m_vOutOfBalance[i]) > 1e-7)
            m_bOutOfBalance = true;
    }
}

bool CKervAnalysis::InvertTotalStiffness(const Matrix& stiffness, int first, Matrix& totalFlexibility)
{
    const int size = m_nNodes - first;
    const auto block = stiffness.bottomRightCorner(size, size);
    if (!block.allFinite()) {
        FailWithCause(AnalysisStatus::WallInversion,
                      QStringLiteral("The total stiffness holds an infinite or undefined value: "
                                     "check spring lengths, boundary distances and node levels"));
        return false;
    }
    // Nodes with no stiffness at all take no part; the others must be held.
    const Eigen::Index held = (block.cwiseAbs().rowwise().sum().array() > 0.0).count();
    Eigen::Index rank = 0;
    m_Work->totalInverter.Invert(block, totalFlexibility.bottomRightCorner(size, size), &rank);
    if (rank < held) {
        totalFlexibility.setZero();
        FailWithCause(AnalysisStatus::WallInversion,
                      QString::asprintf("The wall is a mechanism: the total stiffness of %d nodes has rank %d, "
                                        "so the wall or part of it can move without resistance",
                                        static_cast<int>(held), static_cast<int>(rank)));
        return false;
    }
    return true;
}

bool CKervAnalysis::SpringDiagonalFlexibility(Matrix& totalFlexibility, const Matrix& stiffness, int first)
{
    for (int i = first; i < m_nNodes; ++i) {
        const double k = stiffness(i, i);
        if (!std::isfinite(k) || k <= 0.0) {
            FailWithCause(AnalysisStatus::WallInversion,
                          QString::asprintf("Soil spring stiffness at node %d is zero or undefined: "
                                            "check its Young's modulus, spring length and node levels",
                                            i + 1));
            return false;
        }
        totalFlexibility(i, i) = 1.0 / k;
    }
    return true;
}

void CKervAnalysis::krvl3a(Matrix& totalFlexibility, const Matrix& leftSoil, const Matrix& rightSoil,
                           const Matrix& wallStiffness)
{
    const int n = m_nNodes;
    const bool springs = UsesSprings();
    Matrix& K = m_Work->totalStiffness;
    if (springs) {
        K.setZero();
        for (int i = 0; i < n; ++i)
            K(i, i) = m_NodeState[i][0][SpringStiffness] + m_NodeState[i][1][SpringStiffness];
    } else {
        K = leftSoil + rightSoil;
    }
    int first = 0;
    if (m_nStage == 0) {
        first = std::min(m_Stage.TopNode(1), m_Stage.TopNode(0));
    } else {
        const int m = m_nWallNodes;
        K.topLeftCorner(m, m) += wallStiffness.topLeftCorner(m, m);
    }
    for (const VekKervStrut& strut : m_pModel->m_struts)
        if (strut.IsActive(m_nStage)) {
            const int p = strut.m_nNodeStrut - 1;
            K(p, p) += strut.m_dStiffness * strut.StrCos() * strut.StrCos();
        }
    totalFlexibility.fill(0.0);
    if (springs && m_nStage == 0) {
        SpringDiagonalFlexibility(totalFlexibility, K, first);
        return;
    }
    InvertTotalStiffness(K, first, totalFlexibility);
}

// The wall matrices come from StrutEffects, which built them for the stage.
void CKervAnalysis::WallMatrix(Matrix& totalFlexibility, Matrix& zenfWork, Matrix& zenfNodeWork, Matrix& leftSoil,
                               Matrix& rightSoil, Matrix& wallStiffness, Matrix&, Matrix&, Matrix&, Matrix&,
                               Matrix&)
{
    if (!UsesSprings()) {
        const bool zenf = m_Stage.m_Analysis.m_nAnalysisMethod == SoilModelZenf;
        Matrix* soil[2] = {&leftSoil, &rightSoil};
        for (int side = 0; side < 2; ++side) {
            m_nSide = side;
            // A side's stiffness follows from its inputs alone: kept while they stay.
            std::vector<double>& key = m_Work->soilKey[side];
            const std::vector<double> inputs = SoilStiffnessInputs();
            if (m_Work->soilKeyTarget[side] == soil[side] && KeepKey(key, inputs))
                continue;
            m_Work->soilKeyTarget[side] = nullptr;
            if (zenf)
                krvl3d(*soil[side], zenfWork, zenfNodeWork);
            else
                krvl3e(*soil[side]);
            if (m_nStatus != AnalysisStatus::Success)
                return;
            key = inputs;
            m_Work->soilKeyTarget[side] = soil[side];
        }
    }
    krvl3a(totalFlexibility, leftSoil, rightSoil, wallStiffness);
}
