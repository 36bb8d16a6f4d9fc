#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

// A paint device that keeps what a painter draws on it, in device pixels:
// each text with the box its glyphs take as drawn (the font measured at the
// device's resolution, as a window or a printer measures it), each line,
// polyline and filled shape with its pen; and whether the painter clipped
// it. For tests that read a plot as the window or the page draws it.
class PaintRecord : public QPaintDevice
{
public:
    enum class Kind { Line, Polyline, Shape };
    struct Text {
        QString text;
        QRectF box;
        QColor colour;
        bool clipped;
    };
    struct Stroke {
        Kind kind;
        QPolygonF points;
        QColor colour;
        double width;   // the pen's, in device pixels
        bool clipped;
    };

    PaintRecord(QSize size, double dpi);
    ~PaintRecord() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<Text>& Texts() const { return m_texts; }
    const std::vector<Stroke>& Strokes() const { return m_strokes; }
    double Dpi() const { return m_dpi; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    friend class Engine;

    QSize m_size;
    double m_dpi;
    std::vector<Text> m_texts;
    std::vector<Stroke> m_strokes;
    std::unique_ptr<Engine> m_engine;
};
