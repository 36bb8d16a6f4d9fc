#pragma once

#include "platform/gui/core/PlotAxes.h"
#include "platform/gui/core/PlotCanvas.h"
#include "platform/gui/core/PlotMapping.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace Pelix {

namespace Data {
class CTitles;
}

// The drawing side of a plot view, without a window: world extents, scales,
// axis slots, grid and the settings that view templates keep. A view
// derives from it, sets the extents in CalcExtents and draws in DrawPlot on
// any canvas; Draw fits the extents into a device rectangle (leaving room
// for the axes and the title block), clips to the plot area, calls
// DrawPlot and draws the axes.
class PlotBase
{
public:
    static constexpr int c_axisSlots = 4;
    // Room below the plot for the title block, in heights of the title font.
    static constexpr double c_titleBlockLines = 8.5;

    virtual ~PlotBase() = default;

    // Sets the world extents (display units) of the next drawing.
    virtual void CalcExtents() = 0;
    // Draws the plot in logical units through the current mapping.
    virtual void DrawPlot(PlotCanvas& canvas) = 0;
    // Fills the axis slots before the layout is made; nothing by default.
    virtual void UpdateAxes() {}
    // The world window the plot's frame shows unzoomed, once the layout is
    // made and before anything is drawn: a view whose curve scales fill the
    // frame takes them from it. Nothing by default.
    virtual void FitToFrame(const PlotExtents& frame) { (void)frame; }
    // Lines (of the title font) the title block below the plot needs beyond
    // its own, for a plot area of a logical width; none by default.
    virtual double ExtraTitleLines(PlotCanvas& canvas, double width) const;
    // The logical size of the legend and titles set in a column beside the
    // plot (at its right) instead of below it; an empty size (the default)
    // keeps them below. The column is taken when the plot is much larger so.
    virtual QSizeF CaptionBeside(PlotCanvas& canvas) const;
    virtual QString GetTitle() const { return {}; }
    // Room (logical units) that labels of a fixed paper size need beyond
    // the world extents, measured on the canvas; none by default.
    virtual QMarginsF LabelRoom(PlotCanvas& canvas) const;

    // A whole drawing into a device rectangle at a resolution (dots per inch).
    void Draw(PlotCanvas& canvas, const QRectF& device, double dpi);
    // The same on a painter (screen, image, SVG, PDF, printer), in the view's
    // text size or, where that leaves the frame under a third of the scale
    // the model would have in the whole rectangle, a smaller one (to 6 pt);
    // the view keeps its own size.
    void Render(QPainter& painter, const QRectF& device, double dpi);
    // A printed page: the page frame with the job titles, the plot inside.
    void RenderPage(QPainter& painter, const QRectF& page, double dpi, const Data::CTitles& titles,
                    const QString& pageText);
    // The same on the current page of a paged device (printer, PDF writer) the painter has open.
    void RenderPage(QPainter& painter, QPagedPaintDevice& device, const Data::CTitles& titles, const QString& pageText);

    // Pens and brushes by palette index; a canvas keeps them until the next call.
    void SelectPen(PlotCanvas& canvas, int colour, PlotPenStyle style, int width) const;
    void SelectPen(PlotCanvas& canvas, int colour, int style, int width) const;
    void SelectBrush(PlotCanvas& canvas, int colour, PlotBrushStyle style) const;
    // The stock black pen (after a drawing step).
    static void SelectStockPen(PlotCanvas& canvas);
    static QColor LineColor(int index);
    static QColor FillColor(int index);
    // A text broken into lines at spaces, each within a logical width in the
    // canvas's font where its words allow; no lines for an empty text.
    static QStringList WrapWords(PlotCanvas& canvas, const QString& text, int width);
    // Grid lines over the plot area at the level and world-x tick steps.
    void DrawGridlines(PlotCanvas& canvas) const;
    // Device point to world.
    QPointF PointtoXY(QPointF device) const { return m_mapping.DeviceToWorld(device); }

    // --- Zoom and pan --------------------------------------------------------------
    // The extents CalcExtents set last (before zoom).
    const PlotExtents& FullExtents() const { return m_fullExtents; }
    PlotZoom& Zoom() { return m_zoom; }
    const PlotZoom& Zoom() const { return m_zoom; }
    void UnZoom() { m_zoom.UnZoom(); }
    // Back to fitting the window (scale mode 0), unzoomed; a view adds its
    // own automatic settings.
    virtual void AutoScale();
    // Fixed scales of a drawing scale 1 : ratio (m_nScaleMode 1); false,
    // with nothing changed, for a ratio that is not positive and finite.
    bool SetDrawingScale(double ratio);
    // The drawing scale ratio of the last drawing (1 : ratio).
    double DrawingScale() const;

    // --- State of the last drawing ----------------------------------------------
    const PlotMapping& Mapping() const { return m_mapping; }
    // The device rectangle the last drawing was fitted into.
    const QRectF& DrawnRect() const { return m_drawnRect; }
    // The text size of the last drawing (a page's may be smaller than the view's).
    int DrawnFontSize() const { return m_nDrawnFontSize; }
    // Plot area in device units of the last drawing.
    const QRectF& PlotArea() const { return m_mapping.DeviceArea(); }
    // Whether the last drawing set its caption beside the plot, and the
    // logical rectangle of that column (empty when below).
    bool IsCaptionBeside() const { return !m_captionBeside.isEmpty(); }
    QRect CaptionArea() const;
    double ScaleX() const { return m_mapping.Hx(); }
    double ScaleY() const { return m_mapping.Hy(); }

    // --- Fields ------------------------------------------------------------------
    PlotExtents m_extents;                       // world extents, display units
    double m_dScaleX = 1.0;                      // logical per world unit with m_nScaleMode 1
    double m_dScaleY = 1.0;
    int m_nFontSize = 80;                        // tenths of a point
    double m_dLogicalPerWorldUnit = 10000.0;     // logical units of one world unit at 1 : 1 (metres)
    std::array<PlotAxisSlot, c_axisSlots> m_axes;
    QString m_sVerticalAxisTitle;
    int m_nPlotOption1 = 0;
    int m_nPlotOption2 = 0;
    int m_nPlotOption3 = 0;
    int m_nPlotOption4 = 0;
    float m_fPlotOption5 = 0.0f;
    int m_nScaleMode = 0;                        // 0 fit the window, 1 fixed scales m_dScaleX/Y
    int m_bGridLines = 0;
    int m_nPlotOption6 = 0;

private:
    // The plot area inside the device rectangle, leaving room for the axes,
    // the level labels and the title block below, or the caption column
    // beside when that shows the extents (grown by room) much larger; the
    // column's size is left in captionBeside (empty when below).
    QRectF LayOut(PlotCanvas& canvas, const QRectF& device, const QMarginsF& room, QSizeF& captionBeside) const;
    // Extents, axes and the fit of a drawing into a device rectangle, before
    // anything is drawn; returns the size of a caption column beside the
    // frame (empty when the caption is below).
    QSizeF LayOutFrame(PlotCanvas& canvas, const QRectF& device, double dpi);
    // A drawing's text size: the view's, one point smaller at a time (to 6
    // pt) while the frame it leaves is too small (fills says no).
    void FitFont(QPainter& painter, const QRectF& device, double dpi, const std::function<bool()>& fills);
    // A drawing on a painter in the text size FitFont finds; the view keeps its own.
    void RenderFitted(QPainter& painter, const QRectF& device, double dpi, const std::function<bool()>& fills);
    // Places the caption column beside the area the fit left.
    void PlaceCaption(PlotCanvas& canvas, const QRectF& device, const QSizeF& size);
    void DrawAxes(PlotCanvas& canvas) const;
    // A labelled tick of a horizontal axis: its logical x and its label.
    struct AxisTick {
        int x;
        QString label;
    };
    // The labelled ticks of the horizontal axis of a value per world unit in
    // a row (0 next to the area): a step whose labels fit the area's width;
    // where that leaves fewer than two, a finer step whose labels keep
    // apart, its outer labels reaching into the margins beside if need be.
    // The step taken, in the axis's values, goes to step when given.
    std::vector<AxisTick> LabelledTicks(PlotCanvas& canvas, double valuePerWorld, int row, double* step = nullptr) const;
    // The logical x of every multiple of a step (in an axis's values) across the extents.
    std::vector<int> StepPositions(double valuePerWorld, double step) const;
    void DrawHorizontalAxis(PlotCanvas& canvas, const PlotAxisSlot& slot, int row) const;
    void DrawLevelAxis(PlotCanvas& canvas) const;
    int ShownAxisCount() const;
    int AxisFont() const { return m_nFontSize; }

    PlotExtents m_fullExtents;
    PlotZoom m_zoom;
    PlotMapping m_mapping;
    QRectF m_captionBeside;   // device units; empty while the caption is below
    QRectF m_drawnRect;
    int m_nDrawnFontSize = 0;
};

} // namespace Pelix
