#include "platform/data/VekKervMaterial.h"

#include "platform/data/EarthPressureCoefficients.h"
#include "platform/util/Degree.h"

#include <algorithm>
#include <cmath>

namespace Pelix::Data {

QString VekKervMaterial::ItemName(int number) const
{
    const QString name = Name().trimmed();
    return name.isEmpty() ? QStringLiteral("Material %1").arg(number) : QStringLiteral("Material %1 (%2)").arg(number).arg(name);
}

double VekKervMaterial::DesignPhi(double factor) const
{
    return std::atan(std::tan(m_dPhi * kDegree) / factor) / kDegree;
}

double VekKervMaterial::CalculateKh(bool active, double factor) const
{
    const double phi = DesignPhi(factor);
    return active ? ActiveEarthPressureCoefficient(phi, m_dWallSoilfric_Ratio, m_dBeta)
                  : PassiveEarthPressureCoefficient(phi, m_dWallSoilfric_Ratio, m_dBeta);
}

double VekKervMaterial::CalculateKac(int mode, double factor) const
{
    return CohesionEarthPressureCoefficient(mode == 1 ? CalculateKh(true, factor) : m_dKa, m_dCw_C_Ratio);
}

double VekKervMaterial::CalculateKpc(int mode, double factor) const
{
    return CohesionEarthPressureCoefficient(mode == 1 ? CalculateKh(false, factor) : m_dKp, m_dCw_C_Ratio);
}

std::array<float, 4> VekKervMaterial::ComputedCoefficients() const
{
    return {static_cast<float>(CalculateKh(true, 1.0)), static_cast<float>(CalculateKh(false, 1.0)),
            static_cast<float>(CalculateKac(1, 1.0)), static_cast<float>(CalculateKpc(1, 1.0))};
}

void VekKervMaterial::StoreComputedCoefficients()
{
    const std::array<float, 4> k = ComputedCoefficients();
    m_dKa = k[0];
    m_dKp = k[1];
    m_dKac = k[2];
    m_dKpc = k[3];
}

double VekKervMaterial::CalculateKpStar(double c, double dOverH) const
{
    // PD 6694-1:2011 9.4.3 equation (4): K* = K0 + (C d'd/H)^0.6 Kp;t, the
    // stored K0 and Kp standing for K0 and Kp;t. K* stays at K0 while the wall
    // does not move into the soil and never exceeds the passive Kp;t.
    constexpr double kMovementExponent = 0.6;
    if (dOverH <= 0.0)
        return m_dKref;
    return std::min(m_dKref + std::pow(c * dOverH, kMovementExponent) * m_dKp, m_dKp);
}

void VekKervMaterial::InitialiseSeismic()
{
    auto fill = [](double& value, double from) {
        if (value == 0.0)
            value = from;
    };
    fill(m_Seismic.m_dDryDensity, m_dUnitWeight);
    fill(m_Seismic.m_dSatDensity, m_dUnitWeight);
    fill(m_Seismic.m_dSmallStrainE, m_dEref);
    fill(m_Seismic.m_dSmallStrainEGradient, m_dEGradient);
}

void VekKervMaterial::ScaleForceValues(double f)
{
    m_dEref *= f;
    m_dUnitWeight *= f;
    m_dRefCohesion *= f;
    m_dCohesionGradient *= f;
    m_dEGradient *= f;
    m_dIBUnitWeight *= f;
    m_Seismic.ScaleForceValues(f);
}

} // namespace Pelix::Data
