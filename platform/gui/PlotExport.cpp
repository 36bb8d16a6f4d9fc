/*
 * Draws a plot into an image, an SVG or a PDF page and delivers it to a file or the clipboard.
 * Save picks the format from the suffix, and each format's function passes a writing callback to
 * Saved, which runs it through Util::SaveFileWith and turns the outcome into a bool and a reason.
 * PNG and clipboard share RenderImage; PNG and SVG take their size and dpi from the caller, while
 * PDF takes its page from PageSetup.
 */
#include "platform/gui/PlotExport.h"

#include "platform/data/CTitles.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/util/SaveFile.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <functional>

namespace Pelix::PlotExport {

namespace {
// QImage keeps its resolution in dots per metre: 96 dpi becomes 96 / 0.0254 = 3779.5, rounded to
// 3780.
constexpr double c_metresPerInch = 0.0254;
constexpr int c_pdfResolution = 600;
} // namespace

QImage RenderImage(PlotBase& plot, QSize size, double dpi)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / c_metresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels, so it must be filled before the plot is drawn over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), dpi);
    return image;
}

// Each file is written through a temporary file and renamed over path only when complete.
namespace {
// SaveFileWith returns an empty text on success. The reason is set either way, so a success clears
// an old message; it may be null.
bool Saved(const QString& path, const std::function<bool(QIODevice&)>& write, QString* reason)
{
    const QString problem = Util::SaveFileWith(path, write);
    if (reason)
        *reason = problem;
    return problem.isEmpty();
}
} // namespace

bool SavePng(PlotBase& plot, const QString& path, QSize size, double dpi, QString* reason)
{
    return Saved(path, [&](QIODevice& device) { return RenderImage(plot, size, dpi).save(&device, "PNG"); }, reason);
}

bool SaveSvg(PlotBase& plot, const QString& path, QSize size, double dpi, QString* reason)
{
    return Saved(
        path,
        [&](QIODevice& device) {
            QSvgGenerator svg;
            // Device, size and resolution have to be set before the painter begins, as the
            // generator refuses to change them while painting.
            svg.setOutputDevice(&device);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setResolution(static_cast<int>(dpi));
            svg.setTitle(plot.GetTitle());
            QPainter painter;
            if (!painter.begin(&svg))
                return false;
            // An SVG has no background of its own; without this the picture would be transparent
            // where the plot draws nothing.
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), dpi);
            // Ended here rather than by the destructor, because the generator writes its document
            // to the device at the end and the result must be known before the callback returns.
            return painter.end();
        },
        reason);
}

void PaintPage(PlotBase& plot, QPainter& painter, QPagedPaintDevice& device, const Data::CTitles& titles,
               const QString& pageText)
{
    plot.RenderPage(painter, device, titles, pageText);
}

bool SavePdf(PlotBase& plot, const QString& path, const Data::CTitles& titles, const QString& pageText,
             QString* reason)
{
    return Saved(
        path,
        [&](QIODevice& device) {
            QPdfWriter pdf(&device);
            pdf.setResolution(c_pdfResolution);
            pdf.setTitle(plot.GetTitle());
            // Set before the painter begins, so that the first page already has this layout.
            pdf.setPageLayout(PageSetup::PlotLayout());
            QPainter painter;
            if (!painter.begin(&pdf))
                return false;
            PaintPage(plot, painter, pdf, titles, pageText);
            return painter.end();
        },
        reason);
}

// Only the part after the last dot counts, in either case: "wall.v2.PDF" is saved as PDF. A PDF
// ignores size and dpi and uses the plot's title as page text. Any other suffix fails before a
// file is touched.
bool Save(PlotBase& plot, const QString& path, QSize size, double dpi, const Data::CTitles& titles, QString* reason)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return SavePng(plot, path, size, dpi, reason);
    if (suffix == QLatin1String("svg"))
        return SaveSvg(plot, path, size, dpi, reason);
    if (suffix == QLatin1String("pdf"))
        return SavePdf(plot, path, titles, plot.GetTitle(), reason);
    if (reason)
        *reason = QStringLiteral("a plot is saved as .png, .svg or .pdf, not %1").arg(path);
    return false;
}

// The size is in pixels at 96 dpi, so a width of 960 is drawn as 10 inches.
void CopyToClipboard(PlotBase& plot, QSize size)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(RenderImage(plot, size, 96.0));
}

} // namespace Pelix::PlotExport
