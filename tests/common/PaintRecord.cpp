/*
 * Turns a painter's calls into lists of texts and strokes that a test can read. QPainter fetches
 * the engine through paintEngine and takes the resolution from metric; the engine maps positions
 * through the painter's transform and appends to the record's own lists. Nothing empties these
 * lists, so a second painter on the same record adds to what the first one left.
 */
#include "common/PaintRecord.h"

#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <climits>
#include <cmath>

// Keeps each call as the painter hands it over: every feature is claimed,
// so that the painter passes lines, polylines and texts on whole.
class PaintRecord::Engine : public QPaintEngine
{
public:
    explicit Engine(PaintRecord& record) : QPaintEngine(QPaintEngine::AllFeatures), m_record(record) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Keep(Kind::Line, QPolygonF({lines[i].p1(), lines[i].p2()}));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Only a polyline is open; the fill modes are kept as shapes.
        Keep(mode == PolylineMode ? Kind::Polyline : Kind::Shape, QPolygonF(QList<QPointF>(points, points + count)));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Keep(Kind::Shape, QPolygonF(rects[i]));
    }
    // An ellipse is kept as the corners of its bounding rectangle, not as a curve.
    void drawEllipse(const QRectF& r) override { Keep(Kind::Shape, QPolygonF(r)); }
    // Paths and pixmaps leave no entry, so a test cannot find them in the record.
    void drawPath(const QPainterPath&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // From the baseline: the ascent above it, the descent below.
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // mapRect gives the upright box around turned text: 40 by 12 turned by 90 degrees becomes
        // 12 by 40.
        m_record.m_texts.push_back({item.text(), painter()->transform().mapRect(box), painter()->pen().color(),
                                    painter()->hasClipping()});
    }

private:
    void Keep(Kind kind, const QPolygonF& points)
    {
        const QPen pen = painter()->pen();
        // Colour is the pen's, even for a filled shape; width 0 marks a shape drawn without
        // outline.
        m_record.m_strokes.push_back({kind, painter()->transform().map(points), pen.color(),
                                      pen.style() == Qt::NoPen ? 0.0 : pen.widthF(), painter()->hasClipping()});
    }

    PaintRecord& m_record;
};

PaintRecord::PaintRecord(QSize size, double dpi) : m_size(size), m_dpi(dpi), m_engine(std::make_unique<Engine>(*this)) {}

// Defined here, where Engine is complete, as the unique_ptr needs to delete it.
PaintRecord::~PaintRecord() = default;

QPaintEngine* PaintRecord::paintEngine() const { return m_engine.get(); }

int PaintRecord::metric(PaintDeviceMetric metric) const
{
    // 960 pixels at 96 dpi give 254 mm.
    const auto mm = [&](int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / m_dpi)); };
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    case PdmWidthMM: return mm(m_size.width());
    case PdmHeightMM: return mm(m_size.height());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return static_cast<int>(std::lround(m_dpi));
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
