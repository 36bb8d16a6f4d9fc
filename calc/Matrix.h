#pragma once

#include <Eigen/Core>
#include <Eigen/LU>

namespace Pelix::Matrix {

// The engine's dense matrix of doubles: Eigen's dynamic, column-major matrix
// (element (r, c) at c * rows + r) in Eigen's aligned storage. Products,
// transposes, block views and resizing on assignment are Eigen's own.
template <int Kind>
class CMatrix : public Eigen::MatrixXd
{
public:
    using Base = Eigen::MatrixXd;

    CMatrix() = default;
    CMatrix(int rows, int cols, const double& fill) : Base(Base::Constant(rows, cols, fill)) {}

    template <typename Other>
    CMatrix(const Eigen::MatrixBase<Other>& other) : Base(other) {}

    template <typename Other>
    CMatrix& operator=(const Eigen::MatrixBase<Other>& other)
    {
        Base::operator=(other);
        return *this;
    }

    // Copies a rows x cols block, stored column by column with the given
    // column stride, into the top-left corner.
    void SetTopLeft(int rows, int cols, const double* data, Eigen::Index columnStride)
    {
        using Source = Eigen::Map<const Base, Eigen::Unaligned, Eigen::OuterStride<>>;
        topLeftCorner(rows, cols) = Source(data, rows, cols, Eigen::OuterStride<>(columnStride));
    }

    // A new matrix holding the top-left rows x cols corner.
    CMatrix TopLeftCopy(int rows, int cols) const { return CMatrix(topLeftCorner(rows, cols)); }
};

// Eigen cuts large products and triangular solves into blocks sized to the
// processor's caches, and the order of their additions follows the blocks:
// a wall of a few hundred nodes would give results differing in their last
// bits from one machine to the next. Fixing the sizes once (those of a
// common processor) before each analysis makes them alike everywhere.
void UseMachineIndependentBlocking();

// Replaces a square matrix by its inverse through a full-pivoting LU with
// Eigen's default zero-pivot threshold. Rows of the result that belong to
// zero pivots are 0, so a singular matrix inverts without failing; rank
// (when given) receives the rank the decomposition found. False, with the
// matrix unchanged, when the matrix is not square.
bool InvertFullPivoting(CMatrix<1>& matrix, Eigen::Index* rank = nullptr);

// The same inverse, bit for bit, keeping the decomposition and its work
// matrix from call to call: inverting matrices of one size again and again
// allocates nothing after the first.
class FullPivotingInverter
{
public:
    // Writes the inverse of source (square) into inverse (same size, may be
    // source itself); rank (when given) receives the rank found.
    void Invert(const Eigen::Ref<const Eigen::MatrixXd>& source, Eigen::Ref<Eigen::MatrixXd> inverse,
                Eigen::Index* rank = nullptr);

private:
    Eigen::FullPivLU<Eigen::MatrixXd> m_lu;
    Eigen::MatrixXd m_work;
};

} // namespace Pelix::Matrix
