#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPagedPaintDevice;

namespace Pelix {

class PlotBase;
namespace Data {
class CTitles;
}

// Pictures and pages of a plot: PNG, SVG, PDF, the clipboard and printers.
namespace PlotExport {
// The plot on a white image of size pixels at dpi (never the screen's).
QImage RenderImage(PlotBase& plot, QSize size, double dpi);
// The files are written whole or not at all (an existing file at path then
// stays as it was); false, with the reason in reason when given, when not.
bool SavePng(PlotBase& plot, const QString& path, QSize size, double dpi, QString* reason = nullptr);
bool SaveSvg(PlotBase& plot, const QString& path, QSize size, double dpi, QString* reason = nullptr);
// One landscape A4 page with the page frame and job titles.
bool SavePdf(PlotBase& plot, const QString& path, const Data::CTitles& titles, const QString& pageText,
             QString* reason = nullptr);
// By the path's suffix (.png, .svg or .pdf); false for any other.
bool Save(PlotBase& plot, const QString& path, QSize size, double dpi, const Data::CTitles& titles,
          QString* reason = nullptr);
// One page on a paged device that a painter has open (printer, PDF writer).
void PaintPage(PlotBase& plot, QPainter& painter, QPagedPaintDevice& device, const Data::CTitles& titles,
               const QString& pageText);
void CopyToClipboard(PlotBase& plot, QSize size);
} // namespace PlotExport

} // namespace Pelix
