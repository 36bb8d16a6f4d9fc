#include "platform/gui/PlotExport.h"

#include "platform/data/CTitles.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PageSetup.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace Pelix::PlotExport {

namespace {
constexpr double c_metresPerInch = 0.0254;
constexpr int c_pdfResolution = 600;
} // namespace

QImage RenderImage(PlotBase& plot, QSize size, double dpi)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / c_metresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), dpi);
    return image;
}

bool SavePng(PlotBase& plot, const QString& path, QSize size, double dpi)
{
    return RenderImage(plot, size, dpi).save(path, "PNG");
}

bool SaveSvg(PlotBase& plot, const QString& path, QSize size, double dpi)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(static_cast<int>(dpi));
    svg.setTitle(plot.GetTitle());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), dpi);
    return painter.end();
}

void PaintPage(PlotBase& plot, QPainter& painter, QPagedPaintDevice& device, const Data::CTitles& titles,
               const QString& pageText)
{
    plot.RenderPage(painter, device, titles, pageText);
}

bool SavePdf(PlotBase& plot, const QString& path, const Data::CTitles& titles, const QString& pageText)
{
    QPdfWriter pdf(path);
    pdf.setResolution(c_pdfResolution);
    pdf.setTitle(plot.GetTitle());
    pdf.setPageLayout(PageSetup::Layout(QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PaintPage(plot, painter, pdf, titles, pageText);
    return painter.end();
}

bool Save(PlotBase& plot, const QString& path, QSize size, double dpi, const Data::CTitles& titles)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return SavePng(plot, path, size, dpi);
    if (suffix == QLatin1String("svg"))
        return SaveSvg(plot, path, size, dpi);
    if (suffix == QLatin1String("pdf"))
        return SavePdf(plot, path, titles, plot.GetTitle());
    return false;
}

void CopyToClipboard(PlotBase& plot, QSize size)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(RenderImage(plot, size, 96.0));
}

} // namespace Pelix::PlotExport
