#pragma once

class KervData;

// The passive-softening surface of one side of a stage: the given depth
// below the side's formation level, shown only where an excavation reaches
// an undrained soil zone.
struct SofteningSurface
{
    double m_dFormation = 0.0;  // formation level, m
    double m_dDepth = 0.0;      // depth of the surface below it, m
    double m_dRetention = 0.0;  // strength retention, percent

    double Level() const { return m_dFormation - m_dDepth; }
    // The surface of side (0 left, 1 right) of the stage; false when none is shown.
    static bool Find(const KervData& model, int stage, int side, SofteningSurface& surface);
};
