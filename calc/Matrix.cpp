#include "calc/Matrix.h"

namespace Pelix::Matrix {

void UseMachineIndependentBlocking()
{
    // A 48 KiB first-level data cache, 1.25 MiB second level, 32 MiB third.
    Eigen::setCpuCacheSizes(48 * 1024, 1280 * 1024, 32 * 1024 * 1024);
}

bool InvertFullPivoting(CMatrix<1>& matrix, Eigen::Index* rank)
{
    if (static_cast<int>(matrix.rows()) != static_cast<int>(matrix.cols()))
        return false;
    FullPivotingInverter().Invert(matrix, matrix, rank);
    return true;
}

// Eigen's solve of L U x = P b for the identity, with x permuted by Q; rows
// of zero pivots are 0.
void FullPivotingInverter::Invert(const Eigen::Ref<const Eigen::MatrixXd>& source,
                                  Eigen::Ref<Eigen::MatrixXd> inverse, Eigen::Index* rank)
{
    m_lu.compute(source);
    const Eigen::Index n = source.rows();
    const Eigen::Index pivots = m_lu.rank();
    if (rank)
        *rank = pivots;
    if (pivots == 0) {
        inverse.setZero();
        return;
    }
    m_work.setZero(n, n);
    const auto& p = m_lu.permutationP().indices();
    for (Eigen::Index i = 0; i < n; ++i)
        m_work(p[i], i) = 1.0;
    const Eigen::MatrixXd& lu = m_lu.matrixLU();
    lu.topLeftCorner(n, n).triangularView<Eigen::UnitLower>().solveInPlace(m_work.topRows(n));
    lu.topLeftCorner(pivots, pivots).triangularView<Eigen::Upper>().solveInPlace(m_work.topRows(pivots));
    const auto& q = m_lu.permutationQ().indices();
    for (Eigen::Index i = 0; i < pivots; ++i)
        inverse.row(q[i]) = m_work.row(i);
    for (Eigen::Index i = pivots; i < n; ++i)
        inverse.row(q[i]).setZero();
}

} // namespace Pelix::Matrix
