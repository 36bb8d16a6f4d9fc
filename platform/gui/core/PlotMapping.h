#pragma once

#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QRectF>

namespace Pelix {

// World extents of a plot (display units, y up).
struct PlotExtents
{
    double xmin = 0.0;
    double xmax = 1.0;
    double ymin = 0.0;
    double ymax = 1.0;

    double Width() const { return xmax - xmin; }
    double Height() const { return ymax - ymin; }
    // Finite with min < max on both axes.
    bool IsValid() const;
    // The extents made usable: a non-finite or empty range becomes a unit
    // range about its (finite) middle.
    PlotExtents Sanitised() const;
};

// World -> logical -> device mapping of one drawing. Logical units are
// 0.1 mm on the device with y up; world x and y scale to logical units by
// hx and hy. The plot area (device units) shows the world extents.
class PlotMapping
{
public:
    static constexpr double c_logicalPerInch = 254.0;

    // Fits the extents into the device area at the device's resolution;
    // equalScales keeps one scale for both axes (the extents centred).
    // room (logical units) is kept free around the extents inside the area,
    // for labels of a fixed paper size beside the outermost items. With
    // shrinkHeight, height the extents do not fill is left out of the area
    // (its top kept) instead of showing levels above and below them.
    void Fit(const PlotExtents& extents, const QRectF& deviceArea, double dpi, bool equalScales,
             const QMarginsF& room = {}, bool shrinkHeight = false);
    // Keeps given scales (logical per world unit), the extents' lower-left
    // corner at the area's lower-left corner.
    void SetScales(const PlotExtents& extents, const QRectF& deviceArea, double dpi, double hx, double hy);
    // Given scales (a drawing scale) with the extents' top, and the room
    // above it, at the area's top and their middle at its middle: the world
    // window becomes what the area shows at those scales.
    void FitAtScales(const PlotExtents& extents, const QRectF& deviceArea, double dpi, double hx, double hy,
                     const QMarginsF& room = {});

    const PlotExtents& Extents() const { return m_extents; }
    const QRectF& DeviceArea() const { return m_area; }
    double Dpi() const { return m_dpi; }
    double Hx() const { return m_hx; }
    double Hy() const { return m_hy; }
    // Device units per logical unit.
    double DevicePerLogical() const { return m_dpi / c_logicalPerInch; }

    // World to logical, each product truncated as drawing code does.
    QPoint WorldToLogical(QPointF world) const;
    QPointF LogicalToDevice(QPointF logical) const;
    QPointF DeviceToLogical(QPointF device) const;
    QPointF WorldToDevice(QPointF world) const;
    QPointF DeviceToWorld(QPointF device) const;
    // The plot area in logical units.
    QRect LogicalArea() const;

private:
    PlotExtents m_extents;
    QRectF m_area{0, 0, 1, 1};
    double m_dpi = 96.0;
    double m_hx = 1.0;
    double m_hy = 1.0;
    // Logical point shown at the area's lower-left corner.
    QPointF m_logicalOrigin;
};

// Zoom and pan of a plot: a window into the full extents, none while unzoomed.
class PlotZoom
{
public:
    bool IsZoomed() const { return m_bZoomed; }
    // The extents to draw: the window while zoomed, else the full ones.
    PlotExtents Apply(const PlotExtents& full) const;
    // Zooms to a world rectangle; one smaller than a thousandth of the full
    // extents on either axis is refused (false).
    bool ZoomTo(const QRectF& world, const PlotExtents& full);
    // Scales the shown window by factor (below 1 zooms in) about a world point.
    void ZoomBy(double factor, QPointF centre, const PlotExtents& full);
    // Moves the shown window by a world offset.
    void Pan(QPointF offset, const PlotExtents& full);
    void UnZoom() { m_bZoomed = false; }

private:
    bool m_bZoomed = false;
    PlotExtents m_window;
};

// Hit-testing and snapping for graphical editing.
namespace PlotHit {
// Index of the world point nearest the device point within tolerance
// device units; -1 when none is that close.
int NearestPoint(const PlotMapping& mapping, const QPointF* points, int count, QPointF device, double tolerance);
// Whether the device point lies within tolerance of the world segment.
bool NearSegment(const PlotMapping& mapping, QPointF from, QPointF to, QPointF device, double tolerance);
// Whether the device point lies inside the plot area.
bool InPlotArea(const PlotMapping& mapping, QPointF device);
// The value rounded to a multiple of interval, halves away from zero; the
// value itself for an interval that is not positive.
double Snap(double value, double interval);
} // namespace PlotHit

} // namespace Pelix
