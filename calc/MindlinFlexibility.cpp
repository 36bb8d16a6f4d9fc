#include "calc/MindlinFlexibility.h"

#include <array>

namespace {

using Type = MindlinInfluence::Type;

constexpr int BaseCount = 5;
constexpr int FarCount = 4;
constexpr double BaseOffsets[BaseCount] = {1.0, 3.0, 7.0, 15.0, 31.0}; // x of B1..B5 in units of J
constexpr double FarDepths[FarCount] = {0.125, 0.375, 0.625, 0.875};   // z of F1..F4 in units of zb

struct Point {
    double x = 0.0;
    double z = 0.0;
};

// A loaded panel: its position (x of a vertical panel, depth of a horizontal
// one), its extent (depth or x) and the divisor that spreads a unit load.
struct Panel {
    double position = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    double divisor = 1.0;

    Panel Mirrored() const { return {-position, -upper, -lower, divisor}; }
};

// Variable numbering: m soil nodes, then horizontal loads at B1..B5, F1..F4,
// at their mirrors, then vertical loads at the bottom node, B1..B5 and the
// mirrors of B1..B5.
class Layout
{
public:
    explicit Layout(int m) : m_m(m) {}
    int Base(int i) const { return m_m + i; }
    int Far(int i) const { return m_m + BaseCount + i; }
    int MirrorBase(int i) const { return m_m + 9 + i; }
    int MirrorFar(int i) const { return m_m + 9 + BaseCount + i; }
    int VerticalBottom() const { return m_m + 18; }
    int VerticalBase(int i) const { return m_m + 19 + i; }
    int VerticalMirrorBase(int i) const { return m_m + 24 + i; }
    int Size() const { return m_m + MindlinFlexibility::AuxiliaryCount; }

private:
    int m_m;
};

class Assembler
{
public:
    // Assembles into `system`, (m + 29) square.
    Assembler(const MindlinInfluence& influence, const std::vector<double>& depths, double bd,
              Eigen::Ref<Eigen::MatrixXd> system)
        : m_influence(influence)
        , m_depths(depths)
        , m_m(static_cast<int>(depths.size()))
        , m_at(m_m)
        , m_zb(depths.back())
        , m_J(std::min(0.1 * m_zb, bd / 16.0))
        , m_bd(bd)
        , m_a(system)
    {
        m_a.setZero();
        PlacePoints();
        PlacePanels();
    }

    // The lower triangle of the system, all that condensing reads.
    void Fill()
    {
        FillSoilNodeColumns();
        for (int i = 0; i < FarCount; ++i)
            FillFarColumns(i);
        for (int i = 0; i < BaseCount; ++i)
            FillBaseColumns(i);
        FillBottomVerticalColumn();
        for (int i = 0; i < BaseCount; ++i)
            FillBaseVerticalColumns(i);
    }

private:
    void PlacePoints()
    {
        m_points.resize(m_at.Size());
        for (int k = 0; k < m_m; ++k)
            m_points[k] = {0.0, m_depths[k]};
        for (int i = 0; i < BaseCount; ++i) {
            const Point b{BaseOffsets[i] * m_J, m_zb};
            m_points[m_at.Base(i)] = m_points[m_at.VerticalBase(i)] = b;
            m_points[m_at.MirrorBase(i)] = m_points[m_at.VerticalMirrorBase(i)] = {-b.x, b.z};
        }
        for (int i = 0; i < FarCount; ++i) {
            m_points[m_at.Far(i)] = {m_bd, FarDepths[i] * m_zb};
            m_points[m_at.MirrorFar(i)] = {-m_bd, FarDepths[i] * m_zb};
        }
        m_points[m_at.VerticalBottom()] = {0.0, m_zb};
    }

    void PlacePanels()
    {
        m_soilPanels.resize(m_m);
        for (int k = 0; k < m_m; ++k) {
            const bool bottom = k == m_m - 1;
            const double top = k == 0 ? 0.0 : (m_depths[k - 1] + m_depths[k]) / 2.0;
            const double below = bottom ? m_zb : (m_depths[k] + m_depths[k + 1]) / 2.0;
            m_soilPanels[k] = {0.0, top, below, (bottom ? 2.0 : 1.0) * (below - top)};
        }
        // The bottom node's horizontal load is shared with a strip of the base.
        m_bottomStrip = {m_zb, -m_J / 2.0, m_J / 2.0, 2.0 * m_J};
        m_bottomVertical = {m_zb, -m_J / 2.0, m_J / 2.0, m_J};
        for (int i = 0; i < FarCount; ++i) {
            const double z = FarDepths[i] * m_zb;
            m_farPanels[i] = {m_bd, z - m_zb / 8.0, z + m_zb / 8.0, m_zb / 4.0};
        }
        for (int i = 0; i < BaseCount; ++i) {
            const double x = BaseOffsets[i] * m_J;
            const double before = i == 0 ? 0.0 : BaseOffsets[i - 1] * m_J;
            const double start = (before + x) / 2.0;
            const double end = i == BaseCount - 1 ? x + (x - start) : (x + BaseOffsets[i + 1] * m_J) / 2.0;
            m_basePanels[i] = {m_zb, start, end, end - start};
        }
    }

    double Value(Type type, int receiver, const Panel& panel) const
    {
        const Point& p = m_points[receiver];
        return m_influence.kramnd(type, p.z, p.x, panel.position, panel.upper, panel.lower) / panel.divisor;
    }

    // The mirror of a variable's point (the same variable for the bottom node).
    int MirrorOf(int row) const
    {
        for (int i = 0; i < BaseCount; ++i) {
            if (row == m_at.Base(i)) return m_at.MirrorBase(i);
            if (row == m_at.MirrorBase(i)) return m_at.Base(i);
            if (row == m_at.VerticalBase(i)) return m_at.VerticalMirrorBase(i);
            if (row == m_at.VerticalMirrorBase(i)) return m_at.VerticalBase(i);
        }
        for (int i = 0; i < FarCount; ++i) {
            if (row == m_at.Far(i)) return m_at.MirrorFar(i);
            if (row == m_at.MirrorFar(i)) return m_at.Far(i);
        }
        return row;
    }

    // Lower part of a mirrored source's column from its source's column: the
    // value at the receiver's mirror, negated for a vertical receiver (the
    // loads here are horizontal).
    void FillMirrorColumn(int source, int mirror)
    {
        for (int r = mirror; r < m_at.Size(); ++r) {
            const double v = m_a(MirrorOf(r), source);
            m_a(r, mirror) = r >= m_at.VerticalBottom() ? -v : v;
        }
    }

    // Edge e of the soil panels: the top of panel e, the base below the last.
    double SoilPanelEdge(int e) const { return e < m_m ? m_soilPanels[e].lower : m_soilPanels[m_m - 1].upper; }

    // The values at a receiver of the soil panels 0..count-1 from their
    // edges, each edge evaluated once.
    void FillSoilPanelsRow(Type type, int receiver, int count)
    {
        const Point& p = m_points[receiver];
        for (int e = 0; e <= count; ++e)
            m_edges[e] = m_influence.Edge(type, p.z, p.x, 0.0, SoilPanelEdge(e));
        for (int k = 0; k < count; ++k)
            m_a(receiver, k) = m_influence.FromEdges(m_edges[k], m_edges[k + 1]) / m_soilPanels[k].divisor;
    }

    void FillSoilNodeColumns()
    {
        m_edges.resize(m_m + 1);
        for (int r = 0; r < m_m; ++r)
            FillSoilPanelsRow(Type::VerticalPanelHH, r, r + 1);
        for (int i = 0; i < BaseCount + FarCount; ++i)
            FillSoilPanelsRow(Type::VerticalPanelHH, m_at.Base(i), m_m);
        for (int i = 0; i < BaseCount; ++i)
            FillSoilPanelsRow(Type::VerticalPanelVH, m_at.VerticalBase(i), m_m);
        const int k = m_m - 1;
        m_a(k, k) += Value(Type::HorizontalPanelHH, k, m_bottomStrip);
        for (int i = 0; i < BaseCount + FarCount; ++i)
            m_a(m_at.Base(i), k) += Value(Type::HorizontalPanelHH, m_at.Base(i), m_bottomStrip);
        for (int i = 0; i < BaseCount; ++i)
            m_a(m_at.VerticalBase(i), k) += Value(Type::HorizontalPanelVH, m_at.VerticalBase(i), m_bottomStrip);
        // A load on the wall plane acts alike on both sides of it.
        for (int c = 0; c < m_m; ++c) {
            for (int i = 0; i < BaseCount + FarCount; ++i)
                m_a(m_at.MirrorBase(i), c) = m_a(m_at.Base(i), c);
            for (int i = 0; i < BaseCount; ++i)
                m_a(m_at.VerticalMirrorBase(i), c) = -m_a(m_at.VerticalBase(i), c);
        }
    }

    void FillFarColumns(int i)
    {
        const int c = m_at.Far(i);
        const Panel& panel = m_farPanels[i];
        for (int r = c; r < m_at.Far(FarCount); ++r)
            m_a(r, c) = Value(Type::VerticalPanelHH, r, panel);
        for (int r = m_at.MirrorBase(0); r < m_at.VerticalBottom(); ++r)
            m_a(r, c) = Value(Type::VerticalPanelHH, r, panel);
        for (int r = m_at.VerticalBottom(); r < m_at.Size(); ++r)
            m_a(r, c) = Value(Type::VerticalPanelVH, r, panel);
        FillMirrorColumn(c, m_at.MirrorFar(i));
    }

    void FillBaseColumns(int i)
    {
        const int c = m_at.Base(i);
        const Panel& panel = m_basePanels[i];
        for (int r = c; r < m_at.MirrorFar(0); ++r)
            m_a(r, c) = Value(Type::HorizontalPanelHH, r, panel);
        for (int r = m_at.VerticalBottom(); r < m_at.Size(); ++r)
            m_a(r, c) = r == m_at.VerticalBase(i) ? 0.0 : Value(Type::HorizontalPanelVH, r, panel);
        FillMirrorColumn(c, m_at.MirrorBase(i));
    }

    void FillBottomVerticalColumn()
    {
        const int c = m_at.VerticalBottom();
        m_a(c, c) = Value(Type::HorizontalPanelVV, c, m_bottomVertical);
        for (int i = 0; i < BaseCount; ++i) {
            const double v = Value(Type::HorizontalPanelVV, m_at.VerticalBase(i), m_bottomVertical);
            m_a(m_at.VerticalBase(i), c) = v;
            m_a(m_at.VerticalMirrorBase(i), c) = v;
        }
    }

    void FillBaseVerticalColumns(int i)
    {
        const int c = m_at.VerticalBase(i);
        const Panel& panel = m_basePanels[i];
        for (int k = i; k < BaseCount; ++k) {
            const double v = Value(Type::HorizontalPanelVV, m_at.VerticalBase(k), panel);
            m_a(m_at.VerticalBase(k), c) = v;
            m_a(m_at.VerticalMirrorBase(k), m_at.VerticalMirrorBase(i)) = v;
        }
        for (int k = 0; k < BaseCount; ++k)
            m_a(m_at.VerticalMirrorBase(k), c) = Value(Type::HorizontalPanelVV, m_at.VerticalMirrorBase(k), panel);
    }

    const MindlinInfluence& m_influence;
    const std::vector<double>& m_depths;
    int m_m;
    Layout m_at;
    double m_zb;
    double m_J;
    double m_bd;
    Eigen::Ref<Eigen::MatrixXd> m_a;
    std::vector<Point> m_points;
    std::vector<Panel> m_soilPanels;
    std::vector<MindlinInfluence::EdgeValues> m_edges;
    Panel m_bottomStrip;
    Panel m_bottomVertical;
    std::array<Panel, FarCount> m_farPanels;
    std::array<Panel, BaseCount> m_basePanels;
};

} // namespace

void MindlinFlexibility::Build(const MindlinInfluence& influence, const std::vector<double>& depths,
                               double boundaryDistance, Eigen::Ref<Eigen::MatrixXd> flexibility)
{
    const int m = static_cast<int>(depths.size());
    const int size = m + AuxiliaryCount;
    m_system.resize(static_cast<size_t>(size) * size);
    Eigen::Map<Eigen::MatrixXd> system(m_system.data(), size, size);
    Assembler(influence, depths, boundaryDistance, system).Fill();
    Condense(system, AuxiliaryCount, m_row);
    flexibility.topLeftCorner(m, m) = system.topLeftCorner(m, m);
}

void MindlinFlexibility::Condense(Eigen::Ref<Eigen::MatrixXd> a, int count, std::vector<double>& row)
{
    const int n = static_cast<int>(a.rows());
    row.resize(n);
    for (int e = n - 1; e >= n - count; --e) {
        const double pivot = a(e, e);
        // Row e stays as it is while it is eliminated: read it from a copy,
        // so that each column's update runs down contiguous memory.
        for (int i = 0; i < e; ++i)
            row[i] = a(e, i);
        for (int j = 0; j < e; ++j) {
            double* column = &a(0, j);
            const double rj = row[j];
            for (int i = j; i < e; ++i)
                column[i] -= row[i] * rj / pivot;
        }
    }
    const int kept = n - count;
    auto result = a.topLeftCorner(kept, kept);
    result.triangularView<Eigen::StrictlyUpper>() = result.transpose();
}

void MindlinFlexibility::StiffenBottomNode(Eigen::Ref<Eigen::MatrixXd> flexibility)
{
    const Eigen::Index m = flexibility.rows();
    if (m < 2)
        return;
    // Uncoupled, as the ZENF model holds it: a diagonal this small beside the
    // coupling to the node above would make the flexibility indefinite and
    // the bottom node's stiffness negative.
    flexibility.row(m - 1).setZero();
    flexibility.col(m - 1).setZero();
    flexibility(m - 1, m - 1) = 0.001 * flexibility(m - 2, m - 2);
}
