#pragma once

// A recorder that measures its texts as the painter measures them on a
// device of its resolution, in a font family of the machine (the plots ask
// for "Arial", which one machine draws as its metric twin Liberation Sans,
// another as the wider DejaVu Sans): laid out on it, a plot places its
// labels as the window or the page does with that font. The plain
// recorder's fixed-pitch guess places them otherwise.
#include "platform/gui/core/PlotMapping.h"
#include "platform/gui/core/PlotPainterCanvas.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>

class PaintedTextRecorder : public Pelix::PlotRecorder
{
public:
    // The mapping is the plot's own, which its drawing keeps up to date.
    PaintedTextRecorder(const Pelix::PlotMapping& mapping, double dpi, const QString& family)
        : PlotRecorder(dpi), m_family(family), m_image(Device(dpi)), m_painter(&m_image), m_canvas(m_painter, mapping)
    {
    }

    void SetFont(const QString& family, int tenthsOfPoint, bool italic) override
    {
        PlotRecorder::SetFont(family, tenthsOfPoint, italic);
        m_canvas.SetFont(m_family, tenthsOfPoint, italic);
    }
    int TextHeight() const override { return m_canvas.TextHeight(); }
    int TextWidth(const QString& text) const override { return m_canvas.TextWidth(text); }
    // The family the texts are really measured in (the machine's pick for it).
    QString MeasuredFamily() const { return m_painter.fontInfo().family(); }

private:
    static QImage Device(double dpi)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        return image;
    }

    QString m_family;
    QImage m_image;
    QPainter m_painter;
    Pelix::PlotPainterCanvas m_canvas;
};
