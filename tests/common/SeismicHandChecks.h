#pragma once
// The dynamic earth-pressure increment an engineer works out by hand for a
// dry retained soil behind a vertical wall with level ground and no wall
// friction (EN 1998-5 Annex E with psi = 90 degrees, beta = delta = 0, kv = 0).
#include <cmath>

namespace SeismicHandChecks {

// phi' of a set that divides tan(phi') by its factor (radians).
inline double DesignPhi(double phiDegrees, double tanPhiFactor)
{
    return std::atan(std::tan(phiDegrees * std::acos(-1.0) / 180.0) / tanPhiFactor);
}

// Rankine's static active coefficient.
inline double StaticKa(double phi) { return (1.0 - std::sin(phi)) / (1.0 + std::sin(phi)); }

// Mononobe-Okabe's active coefficient with tan(theta) = kh:
// cos^2(phi - theta) / (cos^2(theta) (1 + sqrt(sin(phi) sin(phi - theta) / cos(theta)))^2).
inline double DynamicKa(double phi, double kh)
{
    const double theta = std::atan(kh);
    const double root = std::sqrt(std::sin(phi) * std::sin(phi - theta) / std::cos(theta));
    return std::pow(std::cos(phi - theta), 2) / (std::pow(std::cos(theta), 2) * std::pow(1.0 + root, 2));
}

// The increment of the active coefficient that the earthquake adds.
inline double IncrementK(double phiDegrees, double tanPhiFactor, double kh)
{
    const double phi = DesignPhi(phiDegrees, tanPhiFactor);
    return DynamicKa(phi, kh) - StaticKa(phi);
}

} // namespace SeismicHandChecks
