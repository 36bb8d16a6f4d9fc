#include "platform/data/VekKervWallLoad.h"

#include "platform/data/FactorParam.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>

namespace Pelix::Data {

bool VekKervWallLoad::LoadInStage(int stage) const
{
    return m_nStageIn >= 0 && m_nStageIn <= stage && (m_nStageOut < 0 || m_nStageOut > stage);
}

double VekKervWallLoad::PressureAt(double level) const
{
    if (m_nLoadDistribution != LinearPressure || m_dTopLevel == m_dBaseLevel)
        return m_dTopPressure;
    const double t = (m_dTopLevel - level) / (m_dTopLevel - m_dBaseLevel);
    return m_dTopPressure + t * (m_dBasePressure - m_dTopPressure);
}

void VekKervWallLoad::CalcNodeForces(std::vector<double> levels, bool automaticNodes, double factor)
{
    m_vNodeForces.assign(levels.size(), 0.0);
    m_nPointLoadNode = -1;
    if (levels.empty())
        return;
    if (m_nLoadDistribution == PointLoad)
        SpreadPointLoad(levels, automaticNodes, factor);
    else
        SpreadPressure(levels, factor);
}

void VekKervWallLoad::SpreadPointLoad(const std::vector<double>& levels, bool automaticNodes, double factor)
{
    const int count = static_cast<int>(levels.size());
    int node = automaticNodes ? -1 : m_nNode - 1;
    if (node < 0 || node >= count) {
        // At its level: the nearest node, the first of equal distances.
        node = 0;
        for (int i = 1; i < count; ++i) {
            if (std::fabs(levels[i] - m_dTopLevel) < std::fabs(levels[node] - m_dTopLevel))
                node = i;
        }
    }
    m_nPointLoadNode = node;
    m_vNodeForces[node] = m_dLoad * factor;
}

void VekKervWallLoad::SpreadPressure(const std::vector<double>& levels, double factor)
{
    const double top = std::max(m_dTopLevel, m_dBaseLevel);
    const double bottom = std::min(m_dTopLevel, m_dBaseLevel);
    const size_t count = levels.size();
    // Each element takes the pressure over its part of the band; the linear
    // shape functions of its two nodes share it, keeping force and moment.
    // The products are quadratic, so Simpson's rule is exact.
    for (size_t i = 0; i + 1 < count; ++i) {
        const double zi = levels[i];
        const double zj = levels[i + 1];
        const double a = std::min(top, zi);
        const double b = std::max(bottom, zj);
        if (!(a > b) || !(zi > zj))
            continue;
        auto shareOfUpper = [&](double z) { return (z - zj) / (zi - zj); };
        const double zm = 0.5 * (a + b);
        const double pa = PressureAt(a), pm = PressureAt(zm), pb = PressureAt(b);
        const double h = (a - b) / 6.0;
        const double upper = h * (pa * shareOfUpper(a) + 4.0 * pm * shareOfUpper(zm) + pb * shareOfUpper(b));
        const double total = h * (pa + 4.0 * pm + pb);
        m_vNodeForces[i] += upper * factor;
        m_vNodeForces[i + 1] += (total - upper) * factor;
    }
    // Parts above the top node or below the bottom node.
    m_vNodeForces.front() += GetLoadForceInZone(top, std::max(bottom, levels.front())) * factor;
    m_vNodeForces.back() += GetLoadForceInZone(std::min(top, levels.back()), bottom) * factor;
}

double VekKervWallLoad::GetNodeForce(int node) const
{
    return node >= 0 && node < static_cast<int>(m_vNodeForces.size()) ? m_vNodeForces[node] : 0.0;
}

double VekKervWallLoad::GetLoadForceInZone(double top, double bottom) const
{
    if (m_nLoadDistribution == PointLoad)
        return AtOrBelowLevel(m_dTopLevel, top) && AtOrAboveLevel(m_dTopLevel, bottom) ? m_dLoad : 0.0;
    const double a = std::min(top, std::max(m_dTopLevel, m_dBaseLevel));
    const double b = std::max(bottom, std::min(m_dTopLevel, m_dBaseLevel));
    if (!(a > b))
        return 0.0;
    // Trapezoid of a linear pressure.
    return 0.5 * (PressureAt(a) + PressureAt(b)) * (a - b);
}

double VekKervWallLoad::GetLoadMomentInZone(double top, double bottom, double referenceLevel) const
{
    if (m_nLoadDistribution == PointLoad)
        return GetLoadForceInZone(top, bottom) * (referenceLevel - m_dTopLevel);
    const double a = std::min(top, std::max(m_dTopLevel, m_dBaseLevel));
    const double b = std::max(bottom, std::min(m_dTopLevel, m_dBaseLevel));
    if (!(a > b))
        return 0.0;
    // Integral of p(z) (ref - z) dz: the integrand is quadratic, Simpson exact.
    const double zm = 0.5 * (a + b);
    return (a - b) / 6.0
        * (PressureAt(a) * (referenceLevel - a) + 4.0 * PressureAt(zm) * (referenceLevel - zm)
           + PressureAt(b) * (referenceLevel - b));
}

QString VekKervWallLoad::LoadDistDesc(int distribution)
{
    switch (distribution) {
    case PointLoad:
        return QStringLiteral("Point load");
    case UniformPressure:
        return QStringLiteral("Uniform pressure");
    case LinearPressure:
        return QStringLiteral("Linear pressure");
    default:
        return QString();
    }
}

QString VekKervWallLoad::GetLoadDistDesc() const
{
    return LoadDistDesc(m_nLoadDistribution);
}

QString VekKervWallLoad::GetLoadTypeDesc() const
{
    return VekGlobal::FactorParam::Description(VekGlobal::FactorType(m_nLoadType));
}

void VekKervWallLoad::SetLoadTypeString(const QString& text)
{
    m_nLoadType = VekGlobal::FactorParam::StringToID(text, VekGlobal::FactorType(m_nLoadType));
}

void VekKervWallLoad::ScaleForceValues(double f)
{
    m_dLoad *= f;
    m_dTopPressure *= f;
    m_dBasePressure *= f;
    for (double& force : m_vNodeForces)
        force *= f;
}

} // namespace Pelix::Data
