/*
 * Sums what acts on the wall into a net moment and force above a cut level, or a moment about a
 * strut for the part below it. ComputeWallLoadForces and StripSurchargePressures first fill member
 * arrays, which the summing methods then read; the strip step needs the active pressures in place
 * and changes them. NetMomentAndForce and MomentBelowStrut combine the partial sums and set their
 * signs. Entry arrays interleave the two sides: levels and pore pressures at 2*i + side, earth
 * pressures at 4*i + 2*side for the top of entry i and one further for its bottom, with side 0 the
 * back.
 */
#include "stability/TolvanStageResult.h"

#include "calc/KervData.h"

#include <algorithm>
#include <cmath>

namespace {

// An upper limit above this value means "no limit". The tests are strictly greater, so a caller
// has to pass something larger, such as 1.0e20.
const float kNoUpperLimit = 1.0e19f;

// Pressure at a level on a linear segment between top and bottom.
float PressureOnSegment(float top, float bottom, float pressureTop, float pressureBottom, float level)
{
    // A segment without thickness has no gradient; returning here also keeps the division below
    // from dividing by zero.
    if (top <= bottom)
        return pressureTop;
    // With 10 at level 0 and 30 at level -4, level -1 gives 10 + 20 * 1 / 4 = 15.
    return pressureTop + (pressureBottom - pressureTop) * (top - level) / (top - bottom);
}

// Force and moment (lever upwards from the cut) of a segment of length L whose
// top lies d above the cut; when the cut lies in the segment only the part
// above it counts. Returns the pressure at the cut (meaningful when d <= L).
float SegmentAboveCut(float pressureTop, float pressureBottom, float d, float length, float& moment, float& force)
{
    if (d <= length) {
        // A zero-length segment lying exactly at the cut takes its top pressure instead of
        // dividing by zero.
        const float atCut = length > 0.0f ? (pressureBottom - pressureTop) / length * d + pressureTop : pressureTop;
        force = (atCut + pressureTop) / 2.0f * d;
        // Triangle plus rectangle about the cut. For pressures 10 to 30 over length 4 and d = 2,
        // the pressure at the cut is 20, the force 30 and the moment 6.67 + 20 = 26.67.
        moment = (atCut - pressureTop) * d * d / 6.0f + pressureTop * d * d / 2.0f;
        return atCut;
    }
    force = (pressureTop + pressureBottom) / 2.0f * length;
    // The whole segment lies above the cut, so the triangle acts two thirds of the length below
    // the top and the rectangle at half. Pressures 10 to 30, length 4 and d = 5 give 93.3 + 120 =
    // 213.3.
    moment = (d - 2.0f * length / 3.0f) * (pressureBottom - pressureTop) * length / 2.0f
             + (d - length / 2.0f) * length * pressureTop;
    return pressureBottom;
}

} // namespace

// Number of intervals needed to span 100 units of level, rounded up so that the span is at least
// covered: 0.3 gives 334.
int TolvanStageResult::LevelCountFor(float interval)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // intervals.
    if (!(interval > 0.0f))
        return 0;
    // The quotient is rounded to single precision before the ceiling: h = 0.1 gives 1000.
    const float quotient = static_cast<float>(100.0 / static_cast<double>(interval));
    return static_cast<int>(std::ceil(quotient));
}

float TolvanStageResult::BaseLevelBelow(float backGround, float interval)
{
    // Rounding up the count can put the base a little deeper than 100: interval 0.3 gives 334 *
    // 0.3 = 100.2 below the ground. An invalid interval has count 0 and returns the ground level
    // itself.
    return backGround - static_cast<float>(LevelCountFor(interval)) * interval;
}

// Returns the index of the last entry on the side whose level matches, or -1 for an unknown side
// or no match.
int TolvanStageResult::FindLayerAtLevel(float level, float tolerance, int side) const
{
    if (side != 0 && side != 1)
        return -1;
    // The comparison below is strict, so a tolerance of 0 would match nothing, not even an equal
    // level.
    if (static_cast<double>(tolerance) < 0.001)
        tolerance = 0.001f;
    const std::vector<Pelix::Data::TolvanLayer>& entries = side == 0 ? m_BackLayers : m_FrontLayers;
    int found = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The search goes on after a hit, so of several entries at one level the lowest in the
        // list is returned.
        if (std::fabs(static_cast<float>(entries[i].GetLevel()) - level) < tolerance)
            found = static_cast<int>(i);
    }
    return found;
}

// Zero above the highest point, hydrostatic below the lowest one and linear between neighbouring
// points. The points may come in any order, because the method searches for its neighbours.
float TolvanStageResult::PorePressureAt(float unitWeight, float level, const Pelix::Data::VekGroundWater& profile) const
{
    size_t used = profile.m_vPoints.size();
    // While the pore pressure is being balanced only the leading points count: one when
    // m_nFirstPass is set, otherwise two. Their position in the list therefore matters here.
    if (m_bBalancePorePressure)
        used = std::min(used, static_cast<size_t>(m_nFirstPass != 0 ? 1 : 2));
    if (used == 0)
        return 0.0f;

    const auto levelOf = [&](size_t i) { return static_cast<float>(profile.m_vPoints[i].m_dLevel); };
    const auto pressureOf = [&](size_t i) { return static_cast<float>(profile.m_vPoints[i].m_dPressure); };
    // Hydrostatic from a point.
    const auto below = [&](size_t i) { return pressureOf(i) + (levelOf(i) - level) * unitWeight; };

    size_t lowest = 0, highest = 0;
    for (size_t i = 1; i < used; ++i) {
        if (levelOf(i) < levelOf(lowest))
            lowest = i;
        if (levelOf(i) > levelOf(highest))
            highest = i;
    }
    if (level > levelOf(highest))
        return 0.0f;
    // With a single point, lowest and highest are the same and the method has returned by here. A
    // point at level -2 with pressure 0 and unit weight 10 gives 30 at level -5.
    if (level <= levelOf(lowest))
        return below(lowest);

    // The nearest points at or below and at or above the level.
    size_t lower = lowest, upper = highest;
    // Starts from the outermost points and narrows the bracket from both ends until it encloses
    // the level as tightly as the points allow.
    for (size_t i = 0; i < used; ++i) {
        if (levelOf(i) <= level && levelOf(i) > levelOf(lower))
            lower = i;
        if (levelOf(i) >= level && levelOf(i) < levelOf(upper))
            upper = i;
    }
    // A level on a point takes that point's pressure. This also covers lower and upper being the
    // same point, which would make the interpolation below divide by zero.
    if (std::fabs(level - levelOf(upper)) < 1.0e-6f)
        return below(upper);
    if (std::fabs(level - levelOf(lower)) < 1.0e-6f)
        return below(lower);
    // From pressure 0 at level 0 to 80 at level -10, level -5 gives 0.5 * 80 = 40.
    return (level - levelOf(upper)) / (levelOf(lower) - levelOf(upper)) * (pressureOf(lower) - pressureOf(upper))
           + pressureOf(upper);
}

// Fills three parallel lists for the loads acting in the stage; index k means the same load in
// each, but not its position in the model's list. Clearing them first lets the method be called
// again without doubling the loads.
void TolvanStageResult::ComputeWallLoadForces()
{
    m_WallLoads.clear();
    m_WallLoadForces.clear();
    m_WallLoadLevels.clear();
    for (const Pelix::Data::VekKervWallLoad& load : m_pModel->m_wallLoads) {
        if (!load.LoadInStage(m_nStage))
            continue;
        // Distributed loads keep force 0 here, because WallLoadsAbove and WallLoadsBelowStrut ask
        // the load itself for its share of a zone.
        float force = 0.0f;
        if (load.GetLoadDistribution() == Pelix::Data::VekKervWallLoad::PointLoad) {
            const double factor =
                m_pFactorSet->GetFactor(static_cast<Pelix::VekGlobal::FactorType>(load.GetLoadType()), true);
            force = static_cast<float>(StoredLoadSense() * load.m_dLoad * factor);
        }
        // Only the address is stored, so the model's wall loads must stay where they are as long
        // as these lists are used.
        m_WallLoads.push_back(&load);
        m_WallLoadForces.push_back(force);
        m_WallLoadLevels.push_back(static_cast<float>(load.m_dTopLevel));
    }
}

// Walks down the calculation levels and gives each one the growth of the cumulative strip force
// over its share of the wall. The active pressures must still hold their negative values on entry,
// since these reduce the strip pressure; they are raised to 0 at the end.
void TolvanStageResult::StripSurchargePressures(int backLayerCount, int surchargeCount, float h)
{
    const int levelCount = m_nLevelCount;
    // Both run on from level to level, one slot per surcharge: the active coefficient summed over
    // depth, and the force already handed out.
    std::vector<float> sumKa(static_cast<size_t>(surchargeCount), 0.0f);
    std::vector<float> given(static_cast<size_t>(surchargeCount), 0.0f);
    const float tiny = 0.01f * h;

    for (int j = 0; j < levelCount; ++j) {
        const float z = m_EntryLevels[0] - static_cast<float>(j) * h;
        // Reset before the early exits below, so a level without soil or share is left at 0.
        m_LevelSurchargeForces[j] = 0.0f;
        m_LevelSurchargePressures[j] = 0.0f;

        // Back soil layer containing the level (the last one that does).
        int material = -1;
        for (int k = 0; k < backLayerCount && 2 * k + 2 < static_cast<int>(m_LayerTopLevels.size()); ++k) {
            // The top is inside the layer and the bottom is not, so a level on a boundary belongs
            // to the layer beneath. Material numbers start at 1, hence the subtraction.
            if (m_LayerTopLevels[2 * k] >= z && m_LayerTopLevels[2 * k + 2] < z)
                material = m_LayerMaterials[2 * k] - 1;
        }
        if (material < 0 || material >= static_cast<int>(m_MaterialKa.size()))
            continue;
        const float ka = m_MaterialKa[material];

        // Tributary length of the level; a single level has none and gets no strip pressure.
        const float below = j == levelCount - 1 ? 0.0f : h / 2.0f;
        // The end levels carry half an interval and the inner ones a full one, so the shares join
        // without gap or overlap.
        const float above = j == 0 ? 0.0f : h / 2.0f;
        const float tributary = below + above;
        if (tributary <= 0.0f)
            continue;
        const float bottom = z - below + 0.001f * h;

        for (int k = 0; k < surchargeCount; ++k) {
            const float offset = m_SurchargeOffsets[k];
            const float width = m_SurchargeWidths[k];
            const float q = m_SurchargeIntensities[k];
            const float d = m_SurchargeLevels[k] - bottom;
            // Passes over loads with an offset beyond 1.0e19, loads with next to no offset and
            // width, loads not above the bottom of this share, and loads without intensity.
            if (offset > 1.0e19f || (offset < tiny && width < tiny) || !(d > 0.0f) || std::fabs(q) < 1.0e-6f)
                continue;
            // In the share that contains the load's level only the part below the load counts. Two
            // shares of 0.5 with coefficients 0.3 and 0.5 give a mean of about 0.4 at depth 1.
            sumKa[k] += std::min(d, tributary) * ka;
            // Mean coefficient between the load's level and the bottom of the share.
            const float meanKa = sumKa[k] / d;
            if (!(meanKa > 0.0f))
                continue;
            const float total = StripForceToDepth(d, offset, width, std::fabs(q), meanKa, tiny);
            // The growth is capped at the full intensity times coefficient over the share: 10 *
            // 0.5 * 0.3 = 1.5. It is not negative either, though the total can fall when a layer
            // lowers the mean coefficient. Force held back by the cap is not added to the given
            // sum, so deeper levels can still receive it.
            const float increment = std::min(std::fabs(q) * tributary * ka, std::max(total - given[k], 0.0f));
            given[k] += increment;
            m_LevelSurchargeForces[j] += q < 0.0f ? -increment : increment;
        }
        m_LevelSurchargePressures[j] = m_LevelSurchargeForces[j] / tributary;

        // The strip pressure may not take the active pressure with it below 0.
        for (int i = 0; i < m_EntryCounts[0]; ++i) {
            const float top = m_EntryLevels[2 * i];
            const float entryBottom = m_EntryLevels[2 * i + 2];
            if (top >= z && entryBottom < z) {
                const float e = PressureOnSegment(top, entryBottom, m_ActivePressures[4 * i],
                                                  m_ActivePressures[4 * i + 1], z)
                                + m_LevelSurchargePressures[j];
                // Negative active pressure uses up part of the strip pressure: -4 with a strip
                // pressure of 10 leaves 6, and -4 with 3 leaves 0. The force is rewritten too, to
                // stay pressure times share.
                if (e < m_LevelSurchargePressures[j]) {
                    m_LevelSurchargePressures[j] = e;
                    m_LevelSurchargeForces[j] = e * tributary;
                }
                if (e < 0.0f) {
                    m_LevelSurchargePressures[j] = 0.0f;
                    m_LevelSurchargeForces[j] = 0.0f;
                }
                break;
            }
        }
    }

    // Must come after the level loop, which needs the negative pressures. Raising them earlier
    // would leave the strip pressures unreduced.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < m_EntryCounts[side]; ++i) {
            for (int k = 0; k < 2; ++k) {
                float& pressure = m_ActivePressures[4 * i + 2 * side + k];
                if (pressure < 0.0f)
                    pressure = 0.0f;
            }
        }
    }
}

// Cumulative lateral force of a strip load down to depth d below its level:
// nothing above depth W, rising to |q| b sqrt(U) at depth (a + b) / sqrt(U).
float TolvanStageResult::StripForceToDepth(float d, float a, float b, float q, float meanKa, float tiny)
{
    // Must be above 0, because the depths below divide by its root; the caller skips other values.
    const float u = meanKa;
    const float r = std::sqrt(u);
    // With a = 2, u = 0.25 and q = 10, pressure starts at w = 1.5 and x is 4. Width b = 3 gives y
    // = 10 and a full force of 15.
    const float w = (1.0f - u) * a * 0.5f / r;
    if (d <= w)
        return 0.0f;
    const float x = a / r;
    const float y = (a + b) / r;
    const float full = q * b * r;
    if (d >= y)
        return full;
    // With hardly any offset x and w nearly coincide, and the later branches would divide by their
    // difference. The pressure is instead a triangle, largest at the top and fading out at y.
    if (a <= tiny)
        return full - (2.0f * q * b * r / y) * 0.5f * (y - d) * (y - d) / (y - w);
    // This is the same as asking whether a constant stretch exists between x and y - x + w. For a
    // = 2, u = 0.25 and b = 3 the limit is 1.25, so pressure stays at 2.5 from depth 4 to 7.5; the
    // three parts add up to 3.125 + 8.75 + 3.125 = 15.
    if (b > (1.0f + u) * a / 2.0f) {
        // Wide strip: rising, constant and falling pressure.
        if (d <= x)
            return u * q * 0.5f * (d - w) * (d - w) / (x - w);
        if (d <= y - x + w)
            return (d - (x + w) / 2.0f) * u * q;
        return full - u * q * 0.5f * (y - d) * (y - d) / (x - w);
    }
    // Narrow strip: a triangle of pressure.
    const float peak = 2.0f * q * b * r / (y - w);
    const float xPeak = (x - w) * peak / (u * q) + w;
    if (d <= xPeak)
        return u * q * 0.5f * (d - w) * (d - w) / (x - w);
    return full - peak * 0.5f * (y - d) * (y - d) / (y - xPeak);
}

// Works about the reference level with levers measured downwards, the opposite of SegmentAboveCut.
// The segment is first trimmed to the part between the cut and the reference level, so the caller
// must pass one that overlaps that range.
void TolvanStageResult::TrapezoidForceAndMoment(float top, float bottom, float pressureTop, float pressureBottom,
                                                float cutLevel, float referenceLevel, float& moment, float& force)
{
    // Taken before trimming, so both new end pressures follow the gradient of the untrimmed
    // segment.
    const float slope = top > bottom ? (pressureBottom - pressureTop) / (top - bottom) : 0.0f;
    if (cutLevel > bottom) {
        bottom = cutLevel;
        pressureBottom = pressureTop + (top - cutLevel) * slope;
    }
    if (top > referenceLevel) {
        pressureTop = pressureTop + (top - referenceLevel) * slope;
        top = referenceLevel;
    }
    const float length = top - bottom;
    const float e = referenceLevel - top;
    force = (pressureTop + pressureBottom) / 2.0f * length;
    // For pressures 10 to 30 from level 0 to -4, reference -1 and cut -3, the trimmed part runs
    // from 15 to 25 over length 2: force 40, moment 13.33 + 30 = 43.33.
    moment = (pressureBottom - pressureTop) / 2.0f * length * (2.0f * length / 3.0f + e)
             + (length / 2.0f + e) * length * pressureTop;
}

void TolvanStageResult::PointForcesAbove(int mechanism, float cutLevel, float& moment, float& force,
                                         float upperLimit, float lowerLimit, int count,
                                         const std::vector<float>& levels, const std::vector<float>& forces,
                                         float rotationStrutForce, float rotationStrutLevel)
{
    moment = 0.0f;
    force = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float level = levels[i];
        // The 0.001 margin keeps a force at the cut in the sum despite rounding; its lever is then
        // practically 0.
        if (level <= upperLimit && level >= lowerLimit && level >= cutLevel - 0.001f) {
            force += forces[i];
            moment += (level - cutLevel) * forces[i];
        }
    }
    // Mechanism 2 adds one more strut force, passed separately from the lists. It is checked
    // against the cut only, not against the upper and lower limits.
    if (mechanism == 2 && rotationStrutLevel >= cutLevel - 0.001f) {
        force += rotationStrutForce;
        moment += (rotationStrutLevel - cutLevel) * rotationStrutForce;
    }
}

// Adds up earth and water pressure of one side above the cut, within the limits. For a valid j it
// also stores the pressures found at the cut; a negative j only computes.
void TolvanStageResult::SideMomentAndForce(int side, int j, float upperLimit, float lowerLimit, float cutLevel,
                                           CalculationDirection direction, float& moment, float& force)
{
    moment = 0.0f;
    force = 0.0f;
    const float sideTop = upperLimit > kNoUpperLimit ? m_EntryLevels[side] : upperLimit;
    // Back active and front passive in the normal direction, the other way round reversed.
    const bool active = (side == 0) == (direction == CalculationDirection::Normal);
    const std::vector<float>& earth = active ? m_ActivePressures : m_PassivePressures;
    const bool record = j >= 0 && 2 * j + side < static_cast<int>(m_LevelEffectivePressures.size());

    for (int i = 0; i < m_EntryCounts[side]; ++i) {
        float top = m_EntryLevels[2 * i + side];
        float bottom = m_EntryLevels[2 * i + 2 + side];
        if (bottom >= sideTop)
            continue;
        // Entries are expected from top to bottom, so nothing further down can count once the
        // lower limit is reached.
        if (top <= lowerLimit)
            break;
        if (top < cutLevel)
            continue;
        float pt = earth[4 * i + 2 * side];
        float pb = earth[4 * i + 2 * side + 1];
        float ut = m_EntryPorePressures[2 * i + side];
        float ub = m_EntryPorePressures[2 * i + 2 + side];
        if (bottom < lowerLimit) {
            pb = PressureOnSegment(top, bottom, pt, pb, lowerLimit);
            ub = PressureOnSegment(top, bottom, ut, ub, lowerLimit);
            bottom = lowerLimit;
        }
        if (sideTop < top) {
            // Both interpolations need the old top, so it is moved only after them. The bottom was
            // trimmed first, which leaves the line through the two end points unchanged.
            pt = PressureOnSegment(top, bottom, pt, pb, sideTop);
            ut = PressureOnSegment(top, bottom, ut, ub, sideTop);
            top = sideTop;
        }
        const float d = top - cutLevel;
        const float length = top - bottom;
        float earthMoment, earthForce, waterMoment, waterForce;
        const float earthAtCut = SegmentAboveCut(pt, pb, d, length, earthMoment, earthForce);
        const float waterAtCut = SegmentAboveCut(ut, ub, d, length, waterMoment, waterForce);
        // A cut on the boundary of two entries matches both. The lower entry then overwrites the
        // stored values, unless the lower limit has already ended the loop.
        if (d <= length && record) {
            const bool withStrip = side == 0 && direction == CalculationDirection::Normal;
            m_LevelEffectivePressures[2 * j + side] = earthAtCut + (withStrip ? m_LevelSurchargePressures[j] : 0.0f);
            m_LevelPorePressures[2 * j + side] = waterAtCut;
        }
        moment += earthMoment + waterMoment;
        force += earthForce + waterForce;
    }
}

// Uses the forces prepared by ComputeWallLoadForces for point loads and zone integrals for
// distributed ones.
void TolvanStageResult::WallLoadsAbove(float topLimit, float lowerLimit, float cutLevel, float& moment,
                                       float& force) const
{
    moment = 0.0f;
    force = 0.0f;
    for (size_t k = 0; k < m_WallLoads.size(); ++k) {
        const Pelix::Data::VekKervWallLoad& load = *m_WallLoads[k];
        const float top = static_cast<float>(load.m_dTopLevel);
        if (load.GetLoadDistribution() == Pelix::Data::VekKervWallLoad::PointLoad) {
            const float f = m_WallLoadForces[k];
            if (std::fabs(static_cast<double>(f)) >= 0.001 && top <= topLimit && top > lowerLimit && top > cutLevel) {
                force += f;
                moment += (top - cutLevel) * f;
            }
            continue;
        }
        const float bottom = static_cast<float>(load.m_dBaseLevel);
        if (bottom <= topLimit && top > lowerLimit && top > cutLevel) {
            // Only the overlap of load, limits and cut counts: a load from 2 to -3 with the cut at
            // -1 and no tighter limit is taken from 2 to -1.
            const float zoneBottom = std::max({bottom, lowerLimit, cutLevel});
            const float zoneTop = std::min(top, topLimit);
            // The zone moment is subtracted here but added in WallLoadsBelowStrut: here the
            // reference level lies at or below the zone, there at or above it.
            moment -= StoredLoadSense() * static_cast<float>(load.GetLoadMomentInZone(zoneTop, zoneBottom, cutLevel));
            force += StoredLoadSense() * static_cast<float>(load.GetLoadForceInZone(zoneTop, zoneBottom));
        }
    }
}

void TolvanStageResult::StripForcesAbove(float lowerLimit, float cutLevel, float& moment, float& force) const
{
    moment = 0.0f;
    force = 0.0f;
    const float h = m_fInterval;
    const float low = std::max(lowerLimit, cutLevel);
    for (int i = 0; i < m_nLevelCount - 1; ++i) {
        const float z = CalculationLevel(i);
        const float top = z + h / 2.0f;
        if (top < low)
            break;
        const float q = m_LevelSurchargeForces[i];
        if (z - h / 2.0f < low) {
            // Only the part of the level's share above the low level counts.
            const float part = top - low;
            // The force is spread evenly over the interval. For h = 0.5, z = -1, a low level of
            // -1.1 and a force of 4, the part is 0.35 long and carries 2.8 at its middle.
            const float f = q * part / h;
            force += f;
            moment += (low + part / 2.0f - cutLevel) * f;
        } else {
            force += q;
            moment += (z - cutLevel) * q;
        }
    }
}

// Net action above the cut, positive from back to front. The upper limit is passed on unchanged to
// the sides, which replace "no limit" by their own top level.
void TolvanStageResult::NetMomentAndForce(int mechanism, int j, float upperLimit, float lowerLimit, float cutLevel,
                                          CalculationDirection direction, float& moment, float& force)
{
    float backMoment, backForce, frontMoment, frontForce;
    SideMomentAndForce(0, j, upperLimit, lowerLimit, cutLevel, direction, backMoment, backForce);
    SideMomentAndForce(1, j, upperLimit, lowerLimit, cutLevel, direction, frontMoment, frontForce);

    const float topLimit = upperLimit > kNoUpperLimit ? 1.0e20f : upperLimit;
    float wallMoment, wallForce;
    WallLoadsAbove(topLimit, lowerLimit, cutLevel, wallMoment, wallForce);

    float strutMoment, strutForce;
    PointForcesAbove(mechanism, cutLevel, strutMoment, strutForce, topLimit, lowerLimit, m_nStrutCount,
                     m_StrutLevels, m_StrutForces, m_fStrutForce, m_fStrutLevel);

    float stripMoment = 0.0f, stripForce = 0.0f;
    // Strip forces belong to the back's active pressure, so the reversed direction, where the back
    // is passive, leaves them out.
    if (direction == CalculationDirection::Normal)
        StripForcesAbove(lowerLimit, cutLevel, stripMoment, stripForce);

    // Struts hold the wall against the back pressures.
    moment = backMoment - frontMoment - strutMoment + stripMoment + wallMoment;
    force = backForce - frontForce - strutForce + stripForce + wallForce;
}

// Levers run downwards from the strut, so a positive force below it gives a positive moment, as
// MomentBelowStrut expects.
float TolvanStageResult::WallLoadsBelowStrut(float lowerLevel, float strutLevel) const
{
    float moment = 0.0f;
    for (size_t k = 0; k < m_WallLoads.size(); ++k) {
        const Pelix::Data::VekKervWallLoad& load = *m_WallLoads[k];
        const float top = static_cast<float>(load.m_dTopLevel);
        if (load.GetLoadDistribution() == Pelix::Data::VekKervWallLoad::PointLoad) {
            if (top >= lowerLevel && top < strutLevel)
                moment += (strutLevel - top) * m_WallLoadForces[k];
            continue;
        }
        const float bottom = static_cast<float>(load.m_dBaseLevel);
        if (top >= lowerLevel && bottom <= strutLevel) {
            moment += StoredLoadSense() * static_cast<float>(load.GetLoadMomentInZone(
                                              std::min(strutLevel, top), std::max(lowerLevel, bottom), strutLevel));
        }
    }
    return moment;
}

float TolvanStageResult::StripForcesBelowStrut(float lowerLevel, float strutLevel) const
{
    float moment = 0.0f;
    const float h = m_fInterval;
    for (int i = 0; i < m_nLevelCount; ++i) {
        const float z = CalculationLevel(i);
        const float top = z + h / 2.0f;
        const float bottom = z - h / 2.0f;
        if (bottom >= strutLevel)
            continue;
        if (top < lowerLevel)
            break;
        const float q = m_LevelSurchargeForces[i];
        if (top > strutLevel) {
            // The share reaches above the strut: only the part below it, at its middle.
            const float a = strutLevel - z + h / 2.0f;
            // With h = 0.5, z = -1, the strut at -0.9 and a force of 4, the part below the strut
            // is 0.35 long: force 2.8, lever 0.175, moment 0.49.
            moment += a * q * a / 2.0f / h;
        } else if (lowerLevel >= bottom) {
            // Only the part above the lower level counts. With the strut at 0, lower level and z
            // at -2, h = 0.5 and a force of 4, the part carries 2 at lever 1.875, giving 3.75.
            moment += ((strutLevel - lowerLevel) - (top - lowerLevel) / 2.0f) * q * (top - lowerLevel) / h;
        } else {
            moment += (strutLevel - z) * q;
        }
    }
    return moment;
}

// Moment about the strut of what acts between it and the lower level, with active pressure on the
// back and passive on the front. There is no reversed direction here, unlike in NetMomentAndForce.
// A strut at or below the lower level gives 0.
void TolvanStageResult::MomentBelowStrut(float lowerLevel, float strutLevel, float& moment) const
{
    moment = 0.0f;
    if (strutLevel <= lowerLevel)
        return;

    float sides[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& earth = side == 0 ? m_ActivePressures : m_PassivePressures;
        for (int i = 0; i < m_EntryCounts[side]; ++i) {
            const float top = m_EntryLevels[2 * i + side];
            const float bottom = m_EntryLevels[2 * i + 2 + side];
            if (bottom > strutLevel)
                continue;
            if (top <= lowerLevel)
                break;
            float earthMoment, waterMoment, unusedForce;
            TrapezoidForceAndMoment(top, bottom, earth[4 * i + 2 * side], earth[4 * i + 2 * side + 1], lowerLevel,
                                    strutLevel, earthMoment, unusedForce);
            TrapezoidForceAndMoment(top, bottom, m_EntryPorePressures[2 * i + side],
                                    m_EntryPorePressures[2 * i + 2 + side], lowerLevel, strutLevel, waterMoment,
                                    unusedForce);
            sides[side] += earthMoment + waterMoment;
        }
    }

    float struts = 0.0f;
    for (int i = 0; i < m_nStrutCount; ++i) {
        // The lever is negative below the strut, so a positive force in a lower strut reduces the
        // moment, like the front pressures.
        if (m_StrutLevels[i] >= lowerLevel && m_StrutLevels[i] < strutLevel)
            struts += (m_StrutLevels[i] - strutLevel) * m_StrutForces[i];
    }

    const float strips = m_nSurchargeCount > 0 ? StripForcesBelowStrut(lowerLevel, strutLevel) : 0.0f;
    moment = (sides[0] - sides[1]) + struts + strips + WallLoadsBelowStrut(lowerLevel, strutLevel);
}
