#include "platform/gui/core/PlotBase.h"

#include "platform/data/CTitles.h"
#include "platform/gui/core/PlotPainterCanvas.h"
#include "platform/gui/core/PlotPalette.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Pelix {

namespace {

const QString c_font = QStringLiteral("Arial");
const QColor c_gridColour(205, 205, 205);
// Logical height of one horizontal axis row, in axis text heights.
constexpr double c_axisRow = 2.4;
// A caption column beside the plot: its margin to the device's edges, in
// axis text heights, and how much larger the plot must be to take it.
constexpr double c_captionMargin = 0.6;
constexpr double c_captionBesideGain = 1.5;
// A printed frame takes at least this share of the page's plot rectangle
// both ways; the text is made smaller for it, down to the smallest size.
constexpr double c_pageFrameShare = 0.45;
constexpr int c_smallestFont = 60;
// A frame drawn anywhere else (a window, an image) shows the model at no
// less than this share of the scale it would have in the whole rectangle
// without any text: a reader can still use it.
constexpr double c_viewFrameShare = 1.0 / 3.0;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Level labels of the level axis; none for a degenerate mapping.
std::vector<double> LevelTicks(const PlotMapping& mapping, int textHeight)
{
    const PlotExtents& e = mapping.Extents();
    const double heightLogical = e.Height() * mapping.Hy();
    const int maxTicks = std::max(2, static_cast<int>(heightLogical / (2.5 * std::max(1, textHeight))));
    return PlotTicks::Values(e.ymin, e.ymax, PlotTicks::NiceStep(e.Height(), maxTicks));
}

} // namespace

void PlotBase::Draw(PlotCanvas& canvas, const QRectF& device, double dpi)
{
    PlaceCaption(canvas, device, LayOutFrame(canvas, device, dpi));

    const QRect logicalArea = m_mapping.LogicalArea();
    canvas.SetClip(logicalArea);
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.SetFont(c_font, m_nFontSize, false);
    DrawPlot(canvas);
    canvas.ClearClip();
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.Rectangle(logicalArea.topLeft(), logicalArea.bottomRight());
    DrawAxes(canvas);
}

QSizeF PlotBase::LayOutFrame(PlotCanvas& canvas, const QRectF& device, double dpi)
{
    m_drawnRect = device;
    m_nDrawnFontSize = m_nFontSize;
    CalcExtents();
    m_fullExtents = m_extents.Sanitised();
    UpdateAxes();
    const PlotExtents shown = m_zoom.Apply(m_fullExtents);
    // A first mapping gives the canvas its resolution for measuring text.
    m_mapping.Fit(shown, device, dpi, true);
    const QMarginsF room = LabelRoom(canvas);
    QSizeF caption;
    const QRectF area = LayOut(canvas, device, room, caption);
    const auto fit = [&](const QRectF& inside, const PlotExtents& extents, const QMarginsF& around, bool shrink) {
        if (m_nScaleMode == 1)
            m_mapping.FitAtScales(extents, inside, dpi, m_dScaleX, m_dScaleY, around);
        else
            m_mapping.Fit(extents, inside, dpi, true, around, shrink);
    };
    // Unzoomed, the frame holds the model's levels and no more: height the
    // plot does not need stays below the titles.
    fit(area, m_fullExtents, room, true);
    FitToFrame(m_mapping.Extents());
    if (m_zoom.IsZoomed())
        fit(m_mapping.DeviceArea(), shown, QMarginsF(), false);
    return caption;
}

void PlotBase::FitFont(QPainter& painter, const QRectF& device, double dpi, const std::function<bool()>& fills)
{
    if (m_nScaleMode != 0)
        return;
    PlotPainterCanvas canvas(painter, m_mapping);
    while (m_nFontSize > c_smallestFont) {
        LayOutFrame(canvas, device, dpi);
        if (fills())
            return;
        m_nFontSize = std::max(c_smallestFont, m_nFontSize - 10);
    }
}

void PlotBase::RenderFitted(QPainter& painter, const QRectF& device, double dpi, const std::function<bool()>& fills)
{
    const int viewFont = m_nFontSize;
    FitFont(painter, device, dpi, fills);
    PlotPainterCanvas canvas(painter, m_mapping);
    Draw(canvas, device, dpi);
    m_nFontSize = viewFont;
}

void PlotBase::Render(QPainter& painter, const QRectF& device, double dpi)
{
    // The model's scale in the frame against its scale in the whole rectangle (the frame is fitted
    // unzoomed, so its size is the same zoomed or not).
    const auto scaleIn = [this](const QSizeF& size) {
        return std::min(size.width() / m_fullExtents.Width(), size.height() / m_fullExtents.Height());
    };
    RenderFitted(painter, device, dpi, [&] {
        return scaleIn(m_mapping.DeviceArea().size()) >= c_viewFrameShare * scaleIn(device.size());
    });
}

void PlotBase::RenderPage(QPainter& painter, const QRectF& page, double dpi, const Data::CTitles& titles,
                          const QString& pageText)
{
    // The page frame is drawn in logical units (0.1 mm) of the page itself.
    const double perLogical = dpi / PlotMapping::c_logicalPerInch;
    PlotMapping pageMapping;
    pageMapping.SetScales({0.0, page.width() / perLogical, 0.0, page.height() / perLogical}, page, dpi, 1.0, 1.0);
    PlotPainterCanvas frame(painter, pageMapping);
    const int w = static_cast<int>(page.width() / perLogical);
    const int h = static_cast<int>(page.height() / perLogical);
    constexpr int margin = 100;
    frame.SetFont(c_font, 90, false);
    const int line = frame.TextHeight();
    const int boxTop = margin + 3 * line + 40;
    SelectStockPen(frame);
    frame.SetBrush(Qt::white, PlotBrushStyle::None);
    frame.Rectangle(QPoint(margin, margin), QPoint(w - margin, h - margin));
    frame.Line(QPoint(margin, boxTop), QPoint(w - margin, boxTop));
    frame.SetTextColor(Qt::black);
    frame.SetTextAlign(PlotAlign::Left | PlotAlign::Top);
    const QStringList left = {titles.m_sJobTitle, titles.m_sSubTitle, titles.m_sCalcHeading};
    const QStringList right = {titles.m_sJobNumber, titles.m_sInitials, titles.m_sDateSaved};
    for (int i = 0; i < 3; ++i) {
        const int y = boxTop - 20 - i * line;
        frame.SetTextAlign(PlotAlign::Left | PlotAlign::Top);
        frame.Text(QPoint(margin + 30, y), left[i]);
        frame.SetTextAlign(PlotAlign::Right | PlotAlign::Top);
        frame.Text(QPoint(w - margin - 30, y), right[i]);
    }
    frame.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    frame.Text(QPoint(w / 2, boxTop - 20 - line), pageText);

    const double inset = (margin + 50) * perLogical;
    const QRectF plot(page.left() + inset, page.top() + inset, page.width() - 2 * inset,
                      page.height() - inset - (boxTop + 50) * perLogical);
    // The view's text size, or a smaller one where that leaves the frame a
    // small part of the page; the view keeps its own.
    RenderFitted(painter, plot, dpi, [&] {
        const QRectF area = m_mapping.DeviceArea();
        return area.width() >= c_pageFrameShare * plot.width() && area.height() >= c_pageFrameShare * plot.height();
    });
}

void PlotBase::RenderPage(QPainter& painter, QPagedPaintDevice& device, const Data::CTitles& titles,
                          const QString& pageText)
{
    const int dpi = device.logicalDpiX();
    const QRect page = device.pageLayout().paintRectPixels(dpi);
    RenderPage(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), dpi, titles, pageText);
}

bool PlotBase::SetDrawingScale(double ratio)
{
    if (!(ratio > 0.0) || !std::isfinite(ratio))
        return false;
    m_dScaleX = m_dScaleY = m_dLogicalPerWorldUnit / ratio;
    m_nScaleMode = 1;
    return true;
}

QMarginsF PlotBase::LabelRoom(PlotCanvas&) const { return {}; }

double PlotBase::ExtraTitleLines(PlotCanvas&, double) const { return 0.0; }

QSizeF PlotBase::CaptionBeside(PlotCanvas&) const { return {}; }

void PlotBase::AutoScale()
{
    m_nScaleMode = 0;
    UnZoom();
}

double PlotBase::DrawingScale() const { return m_dLogicalPerWorldUnit / m_mapping.Hx(); }

void PlotBase::SelectPen(PlotCanvas& canvas, int colour, PlotPenStyle style, int width) const
{
    canvas.SetPen(LineColor(colour), style, width);
}

void PlotBase::SelectPen(PlotCanvas& canvas, int colour, int style, int width) const
{
    SelectPen(canvas, colour, static_cast<PlotPenStyle>(std::clamp(style, 0, 3)), width);
}

void PlotBase::SelectBrush(PlotCanvas& canvas, int colour, PlotBrushStyle style) const
{
    canvas.SetBrush(FillColor(colour), style);
}

QStringList PlotBase::WrapWords(PlotCanvas& canvas, const QString& text, int width)
{
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = lines.isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
        if (!lines.isEmpty() && canvas.TextWidth(longer) <= width)
            lines.back() = longer;
        else
            lines << word;
    }
    return lines;
}

void PlotBase::SelectStockPen(PlotCanvas& canvas) { canvas.SetPen(Qt::black, PlotPenStyle::Solid, 1); }

QColor PlotBase::LineColor(int index) { return PlotPalette::LineColor(index); }
QColor PlotBase::FillColor(int index) { return PlotPalette::FillColor(index); }

int PlotBase::ShownAxisCount() const
{
    return static_cast<int>(std::count_if(m_axes.begin(), m_axes.end(), [](const PlotAxisSlot& s) { return s.m_bShown; }));
}

QRectF PlotBase::LayOut(PlotCanvas& canvas, const QRectF& device, const QMarginsF& room, QSizeF& captionBeside) const
{
    const double perLogical = m_mapping.DevicePerLogical();
    canvas.SetFont(c_font, AxisFont(), false);
    const int hA = canvas.TextHeight();
    // The level labels and the axis title, which ends at the plot area.
    const int labelWidth = std::max(canvas.TextWidth(QStringLiteral("-000.00")), canvas.TextWidth(m_sVerticalAxisTitle));
    canvas.SetFont(c_font, static_cast<int>(1.25 * m_nFontSize), false);
    const int hT = canvas.TextHeight();
    const double top = (std::max(1, ShownAxisCount()) * c_axisRow + 0.6) * hA;
    const double left = labelWidth + 1.2 * hA;
    const double right = 2.0 * hA;
    const double width = device.width() / perLogical - left - right;
    const double extra = std::max(0.0, ExtraTitleLines(canvas, width));
    const double bottom = (c_titleBlockLines + extra) * hT;
    const auto areaLeaving = [&](double rightRoom, double bottomRoom) {
        const QRectF area(device.left() + left * perLogical, device.top() + top * perLogical,
                          device.width() - (left + rightRoom) * perLogical,
                          device.height() - (top + bottomRoom) * perLogical);
        return area.width() < 1.0 || area.height() < 1.0 ? QRectF(device.center(), QSizeF(1.0, 1.0)) : area;
    };
    // Logical units per world unit the extents and their room get in an area.
    const auto scale = [&](const QRectF& area) {
        const double w = area.width() / perLogical;
        const double h = area.height() / perLogical;
        const PlotExtents& e = m_fullExtents;
        return std::min((w - std::min(room.left() + room.right(), 0.5 * w)) / e.Width(),
                        (h - std::min(room.top() + room.bottom(), 0.5 * h)) / e.Height());
    };
    const QRectF below = areaLeaving(right, bottom);
    captionBeside = CaptionBeside(canvas);
    if (captionBeside.isEmpty())
        return below;
    const QRectF beside = areaLeaving(right + captionBeside.width() + c_captionMargin * hA, c_captionMargin * hA);
    if (captionBeside.height() <= device.height() / perLogical - 2.0 * c_captionMargin * hA &&
        scale(beside) > c_captionBesideGain * scale(below))
        return beside;
    captionBeside = QSizeF();
    return below;
}

void PlotBase::PlaceCaption(PlotCanvas& canvas, const QRectF& device, const QSizeF& size)
{
    m_captionBeside = QRectF();
    if (size.isEmpty())
        return;
    const double perLogical = m_mapping.DevicePerLogical();
    canvas.SetFont(c_font, AxisFont(), false);
    const double margin = c_captionMargin * canvas.TextHeight() * perLogical;
    const QSizeF column = size * perLogical;
    // At the frame's top, or higher up as far as the column needs.
    const double top = std::max(device.top() + margin,
                                std::min(PlotArea().top(), device.bottom() - margin - column.height()));
    m_captionBeside = QRectF(QPointF(device.right() - margin - column.width(), top), column);
}

QRect PlotBase::CaptionArea() const
{
    if (m_captionBeside.isEmpty())
        return {};
    const QPointF a = m_mapping.DeviceToLogical(m_captionBeside.bottomLeft());
    const QPointF b = m_mapping.DeviceToLogical(m_captionBeside.topRight());
    return QRect(QPoint(static_cast<int>(std::ceil(a.x())), static_cast<int>(std::ceil(a.y()))),
                 QPoint(static_cast<int>(std::floor(b.x())), static_cast<int>(std::floor(b.y()))));
}

void PlotBase::DrawGridlines(PlotCanvas& canvas) const
{
    const PlotExtents& e = m_mapping.Extents();
    const QRect area = m_mapping.LogicalArea();
    canvas.SetPen(c_gridColour, PlotPenStyle::Solid, 1);
    canvas.SetFont(c_font, AxisFont(), false);
    for (double y : LevelTicks(m_mapping, canvas.TextHeight())) {
        const int ly = m_mapping.WorldToLogical(QPointF(0.0, y)).y();
        canvas.Line(QPoint(area.left(), ly), QPoint(area.right(), ly));
    }
    // Upright lines at every step of the axis next to the area, labelled or not, so that a value counted along
    // the grid reads as its labels say; a tenth of the width apart where no axis is shown.
    const auto next = std::find_if(m_axes.begin(), m_axes.end(), [](const PlotAxisSlot& slot) { return slot.m_bShown; });
    double valuePerWorld = 1.0;
    double step = PlotTicks::NiceStep(e.Width(), 10);
    double axisStep = 0.0;
    if (next != m_axes.end() && !LabelledTicks(canvas, next->m_dValuePerWorld, 0, &axisStep).empty()) {
        valuePerWorld = next->m_dValuePerWorld;
        step = axisStep;
    }
    for (int lx : StepPositions(valuePerWorld, step))
        canvas.Line(QPoint(lx, area.top()), QPoint(lx, area.bottom()));
    SelectStockPen(canvas);
}

void PlotBase::DrawAxes(PlotCanvas& canvas) const
{
    canvas.SetFont(c_font, AxisFont(), false);
    canvas.SetTextColor(Qt::black);
    int row = 0;
    for (const PlotAxisSlot& slot : m_axes)
        if (slot.m_bShown)
            DrawHorizontalAxis(canvas, slot, row++);
    DrawLevelAxis(canvas);
}

std::vector<int> PlotBase::StepPositions(double valuePerWorld, double step) const
{
    const PlotExtents& e = m_mapping.Extents();
    std::vector<int> xs;
    for (double t : PlotTicks::Values(e.xmin * valuePerWorld, e.xmax * valuePerWorld, step))
        xs.push_back(m_mapping.WorldToLogical(QPointF(t / valuePerWorld, 0.0)).x());
    return xs;
}

std::vector<PlotBase::AxisTick> PlotBase::LabelledTicks(PlotCanvas& canvas, double valuePerWorld, int row, double* step) const
{
    if (!std::isfinite(valuePerWorld) || valuePerWorld <= 0.0)
        return {};
    const QRect area = m_mapping.LogicalArea();
    const int hA = canvas.TextHeight();
    const PlotExtents& e = m_mapping.Extents();
    const double lo = e.xmin * valuePerWorld;
    const double hi = e.xmax * valuePerWorld;
    // Labels stay within the area's width; the lowest row's keep clear of
    // the level axis title, which ends at the area's left edge.
    const int left = area.left() + (row == 0 && !m_sVerticalAxisTitle.isEmpty() ? hA / 2 : 0);
    const auto labelled = [&](double step, int from, int to) {
        std::vector<AxisTick> ticks;
        for (double t : PlotTicks::Values(lo, hi, step)) {
            const AxisTick tick{m_mapping.WorldToLogical(QPointF(t / valuePerWorld, 0.0)).x(), PlotTicks::Label(t, step)};
            const int half = canvas.TextWidth(tick.label) / 2;
            if (tick.x - half >= from && tick.x + half <= to)
                ticks.push_back(tick);
        }
        return ticks;
    };
    // Neighbouring labels at least a third of a text height (a space) apart.
    const auto apart = [&](const std::vector<AxisTick>& ticks) {
        for (std::size_t k = 1; k < ticks.size(); ++k)
            if (ticks[k].x - ticks[k - 1].x <
                (canvas.TextWidth(ticks[k].label) + canvas.TextWidth(ticks[k - 1].label)) / 2 + hA / 3)
                return false;
        return true;
    };
    // A step that leaves room for the widest of the end labels between ticks.
    const double roughStep = PlotTicks::NiceStep(hi - lo, 10);
    const int width = std::max(canvas.TextWidth(PlotTicks::Label(lo, roughStep)),
                               canvas.TextWidth(PlotTicks::Label(hi, roughStep)));
    const int maxTicks = std::max(2, static_cast<int>(area.width() / (width + 1.5 * hA)));
    double taken = PlotTicks::NiceStep(hi - lo, maxTicks);
    std::vector<AxisTick> ticks = labelled(taken, left, area.right());
    // One labelled tick gives no scale. Where the outer ticks of that step
    // fall on the area's edges, a finer step whose labels keep apart; in an
    // area too narrow for two labels, the outer labels reach into the
    // margins beside it (the lowest row's not over the level axis title).
    const int beyondLeft = row == 0 ? left : area.left() - hA;
    for (const auto& [from, to] : {std::pair(left, area.right()), std::pair(beyondLeft, Round(area.right() + 1.5 * hA))})
        for (double finer = taken; ticks.size() < 2 && finer > (hi - lo) / 100.0; finer = PlotTicks::FinerStep(finer)) {
            std::vector<AxisTick> more = labelled(finer, from, to);
            if (more.size() >= 2 && apart(more)) {
                ticks = std::move(more);
                taken = finer;
            }
        }
    if (step)
        *step = taken;
    return ticks;
}

void PlotBase::DrawHorizontalAxis(PlotCanvas& canvas, const PlotAxisSlot& slot, int row) const
{
    const QRect area = m_mapping.LogicalArea();
    const int hA = canvas.TextHeight();
    const int y = Round(area.bottom() + row * c_axisRow * hA);   // the area's upper edge (y up)
    SelectStockPen(canvas);
    canvas.Line(QPoint(area.left(), y), QPoint(area.right(), y));
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Bottom);
    double step = 0.0;
    for (const AxisTick& tick : LabelledTicks(canvas, slot.m_dValuePerWorld, row, &step))
        canvas.Text(QPoint(tick.x, Round(y + 0.35 * hA)), tick.label);
    // A tick at every step, labelled or not (an end label without room is left out): the grid's lines stand on them.
    if (step > 0.0)
        for (int x : StepPositions(slot.m_dValuePerWorld, step))
            canvas.Line(QPoint(x, y), QPoint(x, Round(y + 0.3 * hA)));
    canvas.Text(QPoint((area.left() + area.right()) / 2, Round(y + 1.35 * hA)), slot.m_sTitle);
}

void PlotBase::DrawLevelAxis(PlotCanvas& canvas) const
{
    const QRect area = m_mapping.LogicalArea();
    const int hA = canvas.TextHeight();
    const int x = area.left();
    const std::vector<double> ticks = LevelTicks(m_mapping, hA);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    SelectStockPen(canvas);
    canvas.SetTextAlign(PlotAlign::Right | PlotAlign::Baseline);
    for (double t : ticks) {
        const int y = m_mapping.WorldToLogical(QPointF(0.0, t)).y();
        canvas.Line(QPoint(x, y), QPoint(Round(x - 0.3 * hA), y));
        canvas.Text(QPoint(Round(x - 0.4 * hA), Round(y - 0.3 * hA)), PlotTicks::Label(t, step));
    }
    if (!m_sVerticalAxisTitle.isEmpty()) {
        canvas.SetTextAlign(PlotAlign::Right | PlotAlign::Bottom);
        canvas.Text(QPoint(x, Round(area.bottom() + 0.3 * hA)), m_sVerticalAxisTitle);
    }
}

} // namespace Pelix
