#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/NamedEntity.h"

namespace Pelix::Data {

// A view template of the results plot: its plot settings, switches,
// scales, extents and axis maxima.
class VekKervTemplate : public Cloneable<VekKervTemplate, NamedEntity>
{
public:
    int m_nPlotOption6 = 0;           // plot-base settings
    int m_nPlotOption3 = 0;
    float m_fPlotOption5 = 0.0f;
    int m_nScaleMode = 0;
    int m_bGridLines = 0;
    int m_bShowDisplacement = 1;      // plot switches
    int m_bShowTotalPressure = 0;
    int m_bShowBending = 0;
    int m_bShowShear = 0;
    int m_bShowEnvelope = 0;
    int m_bShowStrata = 0;
    double m_dScaleX = 1.0;           // horizontal and vertical scale factors
    double m_dScaleY = 1.0;
    double m_dLeft = 0.0;             // world extents
    double m_dRight = 0.0;
    double m_dBottom = 0.0;
    double m_dTop = 0.0;
    double m_dPressureScale = 0.0;    // axis scales
    double m_dDisplacementScale = 0.0;
    double m_dMomentScale = 0.0;
    double m_dShearScale = 0.0;
    double m_dMaxPressure = 0.0;      // axis maxima
    double m_dMaxDisplacement = 0.0;
    double m_dMaxMoment = 0.0;
    double m_dMaxShear = 0.0;

    // The record of a view-template file.
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        io.Int("PlotOption6", s.m_nPlotOption6);
        io.Int("PlotOption3", s.m_nPlotOption3);
        io.Float("PlotOption5", s.m_fPlotOption5);
        io.Int("ScaleMode", s.m_nScaleMode);
        io.Int("GridLines", s.m_bGridLines);
        io.Int("ShowDisplacement", s.m_bShowDisplacement);
        io.Int("ShowTotalPressure", s.m_bShowTotalPressure);
        io.Int("ShowBending", s.m_bShowBending);
        io.Int("ShowShear", s.m_bShowShear);
        io.Int("ShowEnvelope", s.m_bShowEnvelope);
        io.Int("ShowStrata", s.m_bShowStrata);
        io.Double("ScaleX", s.m_dScaleX);
        io.Double("ScaleY", s.m_dScaleY);
        io.Double("Left", s.m_dLeft);
        io.Double("Right", s.m_dRight);
        io.Double("Bottom", s.m_dBottom);
        io.Double("Top", s.m_dTop);
        io.Double("PressureScale", s.m_dPressureScale);
        io.Double("DisplacementScale", s.m_dDisplacementScale);
        io.Double("MomentScale", s.m_dMomentScale);
        io.Double("ShearScale", s.m_dShearScale);
        io.Double("MaxPressure", s.m_dMaxPressure);
        io.Double("MaxDisplacement", s.m_dMaxDisplacement);
        io.Double("MaxMoment", s.m_dMaxMoment);
        io.Double("MaxShear", s.m_dMaxShear);
    }
};

} // namespace Pelix::Data
