#pragma once

// Mindlin's solution for a point load inside an elastic half-space,
// integrated in closed form over a rectangular panel of uniform pressure.
// Depths are measured downward from the surface; the panel spans y from
// -B/2 to B/2 (B the wall plan length) and, for a vertical panel, a depth
// range at a horizontal position x, for a horizontal panel an x range at a
// depth. Values are for a unit Young's modulus.
class MindlinInfluence
{
public:
    // Influence types: displacement component caused by a load component on
    // a panel orientation (h horizontal along x, v vertical).
    enum Type {
        VerticalPanelHH = 3,   // horizontal displacement, horizontal load
        VerticalPanelVH = 4,   // vertical displacement, horizontal load
        HorizontalPanelHH = 5,
        HorizontalPanelVH = 6,
        VerticalPanelHV = 9,   // horizontal displacement, vertical load
        VerticalPanelVV = 10,  // vertical displacement, vertical load
        HorizontalPanelHV = 11,
        HorizontalPanelVV = 12
    };

    // Corner terms of one panel corner: distances to the source and to its
    // image, their guarded logarithms, the image angle and the factor g.
    struct CornerTerms {
        double R1 = 0.0;
        double R2 = 0.0;
        double log1 = 0.0;
        double log2 = 0.0;
        double angle = 0.0;
        double g = 0.0;
    };

    MindlinInfluence(double poisson, double planLength);

    // Displacement at depth a, horizontal position b, of the given type, for a
    // unit pressure over the panel at position c (x of a vertical panel, depth
    // of a horizontal one) spanning lower..upper (depth or x).
    double kramnd(int type, double a, double b, double c, double upper, double lower) const;

    // Corner values of one panel edge p at both plan edges (y = -B/2 and
    // B/2). Panels that share an edge share these: kramnd is FromEdges of
    // its lower and upper edge.
    struct EdgeValues {
        double atStart = 0.0;
        double atEnd = 0.0;
    };
    EdgeValues Edge(int type, double a, double b, double c, double p) const;
    double FromEdges(const EdgeValues& lower, const EdgeValues& upper) const;

    // ln(R + a), guarded where R + a vanishes by cancellation (R the length of
    // (a, b, c)): a series for sqrt(1 + x) - 1, with 1e-7 as the floor.
    static double rnl(double a, double b, double c, const double* R);
    // atan((b + c + R) / a), or pi/2 (1.5708) when |a| < 1e-6.
    static double arct(double a, double b, double c, double R);
    // Corner terms for lateral offset `lateral`, out-of-plane offset v, depth
    // offsets to the source (`near`) and to its image (`far`), the source depth
    // and the receiver depth a.
    static CornerTerms krcnst(double v, double lateral, double near, double far,
                              double sourceDepth, double a);

private:
    double CornerValue(int type, double a, double b, double c, double p, double y) const;
    double HorizontalPanelCorner(int type, double a, double b, double c, double p, double y) const;
    double VerticalPanelCorner(int type, double a, double b, double c, double p, double y) const;

    double m_dPoisson;
    double m_dPlanLength;
    double m_dN; // (1 + nu) / (4 pi (1 - nu))
    double m_dT; // 3 - 4 nu
    double m_dO; // 4 (1 - nu)(1 - 2 nu)
    double m_dR; // 1 - nu
};
