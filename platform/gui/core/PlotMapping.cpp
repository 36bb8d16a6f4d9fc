/*
 * Turns world co-ordinates into device points and back by way of logical units, and keeps the
 * window that zooming and panning choose. Both fits work out a world window and hand it with the
 * two scales to SetScales, which stores the state the conversions read, so a fit or SetScales
 * comes before converting. Zooming holds its own window, and Apply gives the extents to be fitted.
 * The hit tests convert world points through the same mapping and measure in device units.
 */
#include "platform/gui/core/PlotMapping.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace Pelix {

namespace {

// Equal ends fail as well as reversed ones, so the width of a range that passes is above zero and
// can be a divisor.
bool ValidRange(double lo, double hi) { return std::isfinite(lo) && std::isfinite(hi) && lo < hi; }

// A range made usable: a unit range about its middle when it is empty or
// not finite.
void SanitiseRange(double& lo, double& hi)
{
    if (ValidRange(lo, hi))
        return;
    // A reversed range collapses about its middle instead of being swapped: 10 to 4 has the middle
    // 7 and becomes 6.5 to 7.5.
    double mid = 0.5 * (lo + hi);
    // One end that is not finite spoils the sum, so the finite end serves as the middle: NaN and 3
    // give 2.5 to 3.5.
    if (!std::isfinite(mid))
        mid = std::isfinite(lo) ? lo : (std::isfinite(hi) ? hi : 0.0);
    lo = mid - 0.5;
    hi = mid + 0.5;
}

} // namespace

bool PlotExtents::IsValid() const { return ValidRange(xmin, xmax) && ValidRange(ymin, ymax); }

PlotExtents PlotExtents::Sanitised() const
{
    PlotExtents e = *this;
    SanitiseRange(e.xmin, e.xmax);
    SanitiseRange(e.ymin, e.ymax);
    return e;
}

void PlotMapping::Fit(const PlotExtents& extents, const QRectF& deviceArea, double dpi, bool equalScales,
                      const QMarginsF& room, bool shrinkHeight)
{
    const PlotExtents e = extents.Sanitised();
    const double perLogical = dpi / c_logicalPerInch;
    // An empty area counts as one device unit, which keeps the scales above zero.
    const double widthLogical = std::max(1.0, deviceArea.width()) / perLogical;
    const double heightLogical = std::max(1.0, deviceArea.height()) / perLogical;
    // The room never takes more than half the area.
    const double roomX = std::min(room.left() + room.right(), 0.5 * widthLogical);
    const double roomY = std::min(room.top() + room.bottom(), 0.5 * heightLogical);
    // Splits the capped room in the proportion of its two margins: 30 and 10 capped to 20 give 15
    // and 5. No margins give 0 instead of a division by zero.
    const auto share = [](double part, double whole, double total) { return whole > 0.0 ? total * part / whole : 0.0; };
    double hx = (widthLogical - roomX) / e.Width();
    double hy = (heightLogical - roomY) / e.Height();
    if (equalScales)
        hx = hy = std::min(hx, hy);
    // The extents grown by the room, then centred in what is left over.
    PlotExtents shown = e;
    shown.xmin -= share(room.left(), room.left() + room.right(), roomX) / hx;
    shown.xmax += share(room.right(), room.left() + room.right(), roomX) / hx;
    shown.ymin -= share(room.bottom(), room.top() + room.bottom(), roomY) / hy;
    shown.ymax += share(room.top(), room.top() + room.bottom(), roomY) / hy;
    // Equal scales are what leaves width or height over; with separate scales the grown extents
    // already fill the area, up to rounding. For 10 by 20 world units in 1000 by 1000 logical
    // ones, both scales become 50, the width could show 20, and 5 is added on each side.
    const double extraX = (widthLogical / hx - shown.Width()) / 2.0;
    const double extraY = (heightLogical / hy - shown.Height()) / 2.0;
    shown.xmin -= extraX;
    shown.xmax += extraX;
    QRectF area = deviceArea;
    if (shrinkHeight && extraY > 0.0) {
        // setHeight keeps the top and moves the bottom edge up. LogicalToDevice places the lowest
        // level at that edge, so the drawing moves up with it.
        area.setHeight(std::max(1.0, shown.Height() * hy * perLogical));
    } else {
        shown.ymin -= extraY;
        shown.ymax += extraY;
    }
    SetScales(shown, area, dpi, hx, hy);
}

// The fits end here too, so these fallbacks guard the stored scales and resolution, which the
// conversions divide by.
void PlotMapping::SetScales(const PlotExtents& extents, const QRectF& deviceArea, double dpi, double hx, double hy)
{
    m_extents = extents.Sanitised();
    m_area = deviceArea;
    m_dpi = dpi > 0.0 ? dpi : 96.0;
    m_hx = (std::isfinite(hx) && hx > 0.0) ? hx : 1.0;
    m_hy = (std::isfinite(hy) && hy > 0.0) ? hy : 1.0;
    // Depends on the extents and scales just stored, so it comes last. With xmin 200 and hx 2 it
    // is 400, and world 210 (logical 420) lands 20 logical units right of the area's left edge.
    m_logicalOrigin = QPointF(m_extents.xmin * m_hx, m_extents.ymin * m_hy);
}

void PlotMapping::FitAtScales(const PlotExtents& extents, const QRectF& deviceArea, double dpi, double hx, double hy,
                              const QMarginsF& room)
{
    // This first call cleans the input: extents, resolution and scales are read back from the
    // members below, where the divisions need them positive. The last call then stores the real
    // window.
    SetScales(extents, deviceArea, dpi, hx, hy);
    const PlotExtents e = m_extents;
    const double perLogical = m_dpi / c_logicalPerInch;
    const double width = std::max(1.0, deviceArea.width()) / perLogical / m_hx;
    const double height = std::max(1.0, deviceArea.height()) / perLogical / m_hy;
    const double middle = 0.5 * (e.xmin + e.xmax);
    // The window hangs from the top, so extents taller than the area lose their lowest levels, and
    // shorter ones show more below.
    const double top = e.ymax + room.top() / m_hy;
    SetScales({middle - 0.5 * width, middle + 0.5 * width, top - height, top}, deviceArea, m_dpi, m_hx, m_hy);
}

QPoint PlotMapping::WorldToLogical(QPointF world) const
{
    // The casts cut towards zero: 12.7 becomes 12 and -12.7 becomes -12. WorldToDevice keeps the
    // fraction, so the two can differ by up to a logical unit.
    return QPoint(static_cast<int>(world.x() * m_hx), static_cast<int>(world.y() * m_hy));
}

QPointF PlotMapping::LogicalToDevice(QPointF logical) const
{
    const double k = DevicePerLogical();
    return QPointF(m_area.left() + (logical.x() - m_logicalOrigin.x()) * k,
                   m_area.bottom() - (logical.y() - m_logicalOrigin.y()) * k);
}

QPointF PlotMapping::DeviceToLogical(QPointF device) const
{
    const double k = DevicePerLogical();
    return QPointF(m_logicalOrigin.x() + (device.x() - m_area.left()) / k,
                   m_logicalOrigin.y() + (m_area.bottom() - device.y()) / k);
}

QPointF PlotMapping::WorldToDevice(QPointF world) const
{
    return LogicalToDevice(QPointF(world.x() * m_hx, world.y() * m_hy));
}

QPointF PlotMapping::DeviceToWorld(QPointF device) const
{
    const QPointF l = DeviceToLogical(device);
    return QPointF(l.x() / m_hx, l.y() / m_hy);
}

QRect PlotMapping::LogicalArea() const
{
    // Rounded outwards to cover the whole area. With y up, the lower-left corner becomes the
    // QRect's top-left, so top() holds the lowest level and bottom() the highest.
    const QPointF a = DeviceToLogical(m_area.bottomLeft());
    const QPointF b = DeviceToLogical(m_area.topRight());
    return QRect(QPoint(static_cast<int>(std::floor(a.x())), static_cast<int>(std::floor(a.y()))),
                 QPoint(static_cast<int>(std::ceil(b.x())), static_cast<int>(std::ceil(b.y()))));
}

PlotExtents PlotZoom::Apply(const PlotExtents& full) const { return m_bZoomed ? m_window : full; }

bool PlotZoom::ZoomTo(const QRectF& world, const PlotExtents& full)
{
    const QRectF r = world.normalized();
    const PlotExtents f = full.Sanitised();
    // Written as negated comparisons so that a NaN size is refused too; the earlier window then
    // stays.
    if (!(r.width() > f.Width() * 1e-3) || !(r.height() > f.Height() * 1e-3))
        return false;
    // QRectF calls its smaller y the top, which is the lowest level here.
    m_window = {r.left(), r.right(), r.top(), r.bottom()};
    m_bZoomed = true;
    return true;
}

void PlotZoom::ZoomBy(double factor, QPointF centre, const PlotExtents& full)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    const PlotExtents w = Apply(full).Sanitised();
    // The centre keeps its relative place: 0 to 100 scaled by 0.5 about 25 becomes 12.5 to 62.5.
    // When ZoomTo refuses the result, the shown window stays as it was.
    ZoomTo(QRectF(QPointF(centre.x() + (w.xmin - centre.x()) * factor, centre.y() + (w.ymin - centre.y()) * factor),
                  QPointF(centre.x() + (w.xmax - centre.x()) * factor, centre.y() + (w.ymax - centre.y()) * factor)),
           full);
}

// Panning an unzoomed plot turns its full extents into a window, which counts as zoomed from then
// on. The window may leave the full extents.
void PlotZoom::Pan(QPointF offset, const PlotExtents& full)
{
    const PlotExtents w = Apply(full).Sanitised();
    m_window = {w.xmin + offset.x(), w.xmax + offset.x(), w.ymin + offset.y(), w.ymax + offset.y()};
    m_bZoomed = true;
}

namespace PlotHit {

int NearestPoint(const PlotMapping& mapping, const QPointF* points, int count, QPointF device, double tolerance)
{
    int best = -1;
    // Starting at the tolerance lets one comparison test both the limit and the minimum; of
    // equally near points the later one wins.
    double bestDistance = tolerance;
    for (int i = 0; i < count; ++i) {
        const double d = QLineF(mapping.WorldToDevice(points[i]), device).length();
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool NearSegment(const PlotMapping& mapping, QPointF from, QPointF to, QPointF device, double tolerance)
{
    const QPointF a = mapping.WorldToDevice(from);
    const QPointF b = mapping.WorldToDevice(to);
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // The place along the segment nearest the point, held between its ends; a segment of no length
    // counts as its first point. From (0,0) to (10,0), the point (13,4) gives 1.3, held to 1, and
    // a distance of 5.
    const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(device - a, ab) / length2, 0.0, 1.0) : 0.0;
    return QLineF(a + t * ab, device).length() <= tolerance;
}

bool InPlotArea(const PlotMapping& mapping, QPointF device) { return mapping.DeviceArea().contains(device); }

double Snap(double value, double interval)
{
    if (!(interval > 0.0))
        return value;
    // For example, 7.4 at an interval of 2.5 is 2.96 steps, rounded to 3, which gives 7.5.
    return std::round(value / interval) * interval;
}

} // namespace PlotHit

} // namespace Pelix
