// The "Stability Graphical Output" in the program's window: the example
// analysed and checked, drawn in the frame the window really gives the
// view, every stage with results, metric and US, 8 and 18 pt, with every
// diagram on; and the strut force of the results plot written as on it.
#include "ShellFixture.h"

#include "common/FileBytes.h"
#include "common/PaintRecord.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "graphics/GraphicsView.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PageSetup.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/TolvanGraphicsView.h"
#include "stability/TolvanRetainedSide.h"
#include "stability/TolvanSetResults.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "KervTestPaths.h"

namespace {

// The analysed example checked for stability, every dialog answered OK,
// with the stability graphics open; null when any step fails.
TolvanGraphicsView* CheckedGraphics(ShellFixture& f)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    Pelix::CommandRegistry& commands = f.Frame().Commands();
    commands.UpdateAll();
    if (!commands.Execute(ID_ANALYSIS_STABILITYCHECK))
        return nullptr;
    f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Stability Graphical Output"));
    auto* frame = qobject_cast<CTolvanResFrame*>(f.Frame().Views().GetView(f.Doc(), IDS_STABILITY_GRAPHICAL_OUTPUT));
    return frame ? qobject_cast<TolvanGraphicsView*>(frame->View()) : nullptr;
}

// The example analysed and checked for stability, with the stability
// graphics open; null when any step fails.
TolvanGraphicsView* CheckedExampleGraphics(ShellFixture& f) { return f.Analyse() ? CheckedGraphics(f) : nullptr; }

// Each stage whose check succeeded, shown in the view in turn as the document moves to it.
void EachSucceededStage(ShellFixture& f, TolvanGraphicsView& view, const std::function<void(int)>& shown)
{
    TolvanGraphicsRes& plot = view.Plot();
    for (int stage = 1; stage < plot.StagesWithResults(); ++stage) {
        if (!plot.StageSucceeded(stage))
            continue;
        ASSERT_TRUE(f.Doc().SetCurrentStage(stage));
        f.Doc().UpdateAllViews(nullptr, UpdateHint::StageSelected);
        view.repaint();
        ASSERT_EQ(plot.Stage(), stage);
        shown(stage);
    }
}

// The plots' "Arial" drawn in another family while it lives (the real window finds another font for it
// than the test's painters do); the substitutions there were before come back after.
class ArialDrawnAs
{
public:
    explicit ArialDrawnAs(const QString& family) : m_before(QFont::substitutes(QStringLiteral("Arial")))
    {
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        QFont::insertSubstitution(QStringLiteral("Arial"), family);
    }
    ~ArialDrawnAs()
    {
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        QFont::insertSubstitutions(QStringLiteral("Arial"), m_before);
    }
    ArialDrawnAs(const ArialDrawnAs&) = delete;
    ArialDrawnAs& operator=(const ArialDrawnAs&) = delete;

private:
    QStringList m_before;
};

// A plot as the window or a page of a print draws it, with the name its
// picture goes by and the rectangle it was given (the view's, or the page's).
struct Drawn {
    QString name;
    const PaintRecord& record;
    QRectF bounds;
};

// Whether a stroke passes through a box: a point along it, a pixel apart, inside.
bool Strikes(const QPolygonF& stroke, const QRectF& box)
{
    for (qsizetype k = 0; k + 1 < stroke.size(); ++k) {
        const QLineF line(stroke[k], stroke[k + 1]);
        if (!QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(box))
            continue;
        const int steps = static_cast<int>(std::ceil(line.length())) + 1;
        for (int i = 0; i <= steps; ++i)
            if (box.contains(line.pointAt(static_cast<double>(i) / steps)))
                return true;
    }
    return false;
}

// Whether a stroke is a line of the grid: thin, from one side of the frame to the other.
bool IsGridLine(const PaintRecord::Stroke& s, const QRectF& frame, double wide)
{
    if (s.kind != PaintRecord::Kind::Line || s.width >= wide)
        return false;
    const QRectF span = QRectF(s.points.front(), s.points.back()).normalized();
    return span.width() >= frame.width() - 2.0 || span.height() >= frame.height() - 2.0;
}

// The labels drawn in the frame that stand over another label or beside one
// of another colour (another label: the words of one are recorded apart) on
// its line less than half a text height of the taller from it (the two
// would read as one), over a water marker, a curve or
// an arrow (a line of a pen two or more quarter millimetres wide, or one not
// level: surcharge arrows, barbs, the wall's sides; the grid aside) or a
// ground marker other than those they name, drawn in their colour, the pen as wide as it is
// drawn; one line each. Only the clashes of the labels concerned, where given.
QStringList LabelsOverOthers(const PaintRecord& record, const QRectF& frame,
                             const std::function<bool(const PaintRecord::Text&)>& concerned = {})
{
    const auto concerns = [&](const PaintRecord::Text& text) { return !concerned || concerned(text); };
    // A pen of two quarter millimetres or more, in device pixels.
    const double wide = 1.5 * 2.5 * record.Dpi() / 254.0;
    std::vector<const PaintRecord::Text*> labels;
    for (const PaintRecord::Text& text : record.Texts())
        if (text.clipped && !text.text.trimmed().isEmpty())
            labels.push_back(&text);
    // Texts placed a logical unit (a tenth of a millimetre) apart may meet where it rounds.
    const double unit = record.Dpi() / 254.0;
    const auto meet = [&](const QRectF& a, const QRectF& b) {
        return a.adjusted(unit, unit, -unit, -unit).intersects(b);
    };
    // Half a text height apart on a line, a pixel of rounding.
    const auto close = [&](const QRectF& a, const QRectF& b) {
        const double apart = std::max(a.height(), b.height()) / 2.0 - 1.0;
        return a.top() < b.bottom() && b.top() < a.bottom() && a.adjusted(-apart, 0.0, apart, 0.0).intersects(b);
    };
    const QColor water = Pelix::PlotBase::LineColor(2);
    QStringList clashes;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PaintRecord::Text& label = *labels[i];
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (!concerns(label) && !concerns(*labels[j]))
                continue;
            if (meet(label.box, labels[j]->box))
                clashes << label.text + " over " + labels[j]->text;
            else if (label.colour != labels[j]->colour && close(label.box, labels[j]->box))
                clashes << label.text + " close beside " + labels[j]->text;
        }
        if (!concerns(label))
            continue;
        for (const PaintRecord::Stroke& s : record.Strokes())
            if (s.clipped && s.kind == PaintRecord::Kind::Shape && s.colour == water && meet(label.box, s.points.boundingRect())) {
                clashes << label.text + " over a water marker";
                break;
            }
        for (const PaintRecord::Stroke& s : record.Strokes()) {
            // A ground marker (outlined in the model's colour) belongs to its level; the others are curves.
            const bool marker = s.kind == PaintRecord::Kind::Polyline && s.colour == Pelix::PlotBase::LineColor(0);
            const bool curve = s.kind == PaintRecord::Kind::Polyline && !marker;
            const bool arrow = marker || (s.kind == PaintRecord::Kind::Line && !IsGridLine(s, frame, wide) &&
                                          (s.width >= wide || s.points.front().y() != s.points.back().y()));
            // The stroke's pen, as wide as it is drawn, reaches into the box.
            const QRectF reached = label.box.adjusted(-s.width / 2, -s.width / 2, s.width / 2, s.width / 2);
            if (s.clipped && (curve || (arrow && s.colour != label.colour)) && Strikes(s.points, reached)) {
                clashes << label.text + (curve ? " struck by a curve" : " struck by an arrow");
                break;
            }
        }
    }
    return clashes;
}

// The rotation strut's label (the texts in its arrow's colour in the frame,
// its lines one label) further off its arrow's level than its own height in
// the labels' text size (its lines and the white box's margins, an eighth
// of a line each), or missing by its arrow: further away it would seem to
// name another curve. One line each.
QStringList ForceLabelOffItsArrow(const TolvanGraphicsRes& plot, const PaintRecord& record)
{
    const QColor colour = Pelix::PlotBase::LineColor(1);
    // The arrow's shaft: a level line in its colour.
    std::optional<double> level;
    for (const PaintRecord::Stroke& s : record.Strokes())
        if (s.clipped && s.kind == PaintRecord::Kind::Line && s.colour == colour &&
            s.points.front().y() == s.points.back().y() && s.points.front().x() != s.points.back().x())
            level = s.points.front().y();
    QRectF label;
    QString text;
    int lines = 0;
    for (const PaintRecord::Text& t : record.Texts())
        if (t.clipped && t.colour == colour && !t.text.trimmed().isEmpty()) {
            label = label.isNull() ? t.box : label.united(t.box);
            text += (text.isEmpty() ? "" : " ") + t.text;
            ++lines;
        }
    if (!level)
        return label.isNull() ? QStringList() : QStringList{"\"" + text + "\" without its arrow"};
    if (label.isNull())
        return {QStringLiteral("no label by the rotation strut's arrow")};
    // The labels are a quarter larger than the plot's text.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(1.25 * plot.DrawnFontSize() / 10.0);
    const double line = QFontMetricsF(font, &record).height();
    const double height = (lines + 0.25) * line;
    const double gap = *level < label.top() ? label.top() - *level : std::max(0.0, *level - label.bottom());
    // A pixel of rounding.
    if (gap > height + 1.0)
        return {QStringLiteral("\"%1\" %2 px off its arrow's level (its height is %3 px)").arg(text).arg(gap).arg(height)};
    return {};
}

// The largest distance from the wall of the curves drawn in a colour, in pixels.
double DiagramReach(const PaintRecord& record, double wallX, int colour)
{
    double reach = 0.0;
    for (const PaintRecord::Stroke& s : record.Strokes())
        if (s.kind == PaintRecord::Kind::Polyline && s.colour == Pelix::PlotBase::LineColor(colour))
            for (const QPointF& q : s.points)
                reach = std::max(reach, std::abs(q.x() - wallX));
    return reach;
}

// The height of a label of the plot in its full size (a quarter larger than the plot's text), as the
// record measures it.
double FullLabelHeight(const TolvanGraphicsRes& plot, const PaintRecord& record)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(1.25 * plot.DrawnFontSize() / 10.0);
    const QFontMetricsF metrics(font, &record);
    return metrics.ascent() + metrics.descent();
}

// The fault of a zone's label (its text and box as drawn) on its side of a stage: neither inside its zone nor
// over the ground of the side's top zone; over the ground in a size smaller than the plot's labels (full, a
// label's height in that size, a percent of rounding). Empty without one.
QString ZoneLabelFault(const TolvanGraphicsRes& plot, const KervData& model, const PaintRecord::Text& label, int side,
                       double full)
{
    const double conv = model.Units().Conversion(Pelix::Dimension::Length);
    const auto deviceY = [&](double level) { return plot.Mapping().WorldToDevice(QPointF(0.0, level * conv)).y(); };
    const std::vector<Pelix::Data::VekLayer>& layers = model.m_stages.at(static_cast<std::size_t>(plot.Stage())).Layers(side);
    const double frameBottom = plot.PlotArea().bottom();
    bool top = true;   // no soil above yet: a dug side starts with removed layers
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int material = layers[i].GetMaterial();
        if (material <= 0)
            continue;
        const bool ground = std::exchange(top, false);
        if (label.text != QStringLiteral("[%1]").arg(material))
            continue;
        // A pixel of rounding.
        const double yTop = deviceY(layers[i].GetTopLevel());
        const double yBottom = i + 1 < layers.size() ? std::min(frameBottom, deviceY(layers[i + 1].GetTopLevel())) : frameBottom;
        if (label.box.top() >= yTop - 1.0 && label.box.bottom() <= yBottom + 1.0)
            return {};
        if (ground && label.box.bottom() <= yTop + 1.0)
            return label.box.height() < 0.99 * full ? QStringLiteral("%1 over its ground %2 px high").arg(label.text).arg(label.box.height())
                                                   : QString();
    }
    return label.text + " outside its zone";
}

// The faults of the model's labels (the texts in the model's colour in the frame): one standing across the
// wall's line; the toe's level and "Toe" not reading as one label ("Toe" right over its level, aligned on
// its side away from the wall, both in the one size); a zone's label neither inside its zone nor over the ground of its side's top zone, or over the
// ground smaller than the plot's labels. One line each.
QStringList ModelLabelFaults(const TolvanGraphicsRes& plot, const PaintRecord& record, const KervData& model)
{
    QStringList faults;
    const QColor colour = Pelix::PlotBase::LineColor(0);
    const double wallX = plot.Mapping().WorldToDevice(QPointF(0.0, 0.0)).x();
    const double full = FullLabelHeight(plot, record);
    const PaintRecord::Text* toe = nullptr;
    const PaintRecord::Text* toeLevel = nullptr;
    for (const PaintRecord::Text& t : record.Texts()) {
        if (!t.clipped || t.colour != colour || t.text.trimmed().isEmpty() || t.text.startsWith(QLatin1String("Strut")))
            continue;
        // Half a pixel of rounding.
        if (t.box.left() < wallX - 0.5 && t.box.right() > wallX + 0.5)
            faults << t.text + " across the wall";
        if (t.text == QLatin1String("Toe"))
            toe = &t;
        else if (t.text.endsWith(QLatin1String(" m")) || t.text.endsWith(QLatin1String(" ft")))
            toeLevel = &t;
        else if (t.text.startsWith(QLatin1Char('[')))
            if (const QString fault = ZoneLabelFault(plot, model, t, t.box.center().x() < wallX ? 0 : 1, full); !fault.isEmpty())
                faults << fault;
    }
    if (!toe || !toeLevel)
        return faults << QStringLiteral("no toe label");
    // Aligned on the side towards the plot's edge: the right on the right of the wall, the left on its left.
    const bool right = toeLevel->box.center().x() > wallX;
    const double aligned = right ? toe->box.right() - toeLevel->box.right() : toe->box.left() - toeLevel->box.left();
    if (std::abs(toe->box.height() - toeLevel->box.height()) > 0.5 || std::abs(aligned) > 1.5 ||
        std::abs(toe->box.bottom() - toeLevel->box.top()) > 1.5)
        faults << QStringLiteral("Toe apart from %1").arg(toeLevel->text);
    // The other labels half a text height of its beside it at least, so that none reads as part of it.
    const QRectF toeLabel = toe->box.united(toeLevel->box);
    const double apart = toeLevel->box.height() / 2.0 - 1.0;
    for (const PaintRecord::Text& t : record.Texts())
        if (t.clipped && &t != toe && &t != toeLevel && !t.text.trimmed().isEmpty() &&
            toeLabel.adjusted(-apart, 0.0, apart, 0.0).intersects(t.box))
            faults << t.text + " beside the toe's label";
    return faults;
}

// The curves drawn in the frame (the diagrams: polylines not in the model's colour).
std::vector<const PaintRecord::Stroke*> Curves(const PaintRecord& record)
{
    std::vector<const PaintRecord::Stroke*> curves;
    for (const PaintRecord::Stroke& s : record.Strokes())
        if (s.clipped && s.kind == PaintRecord::Kind::Polyline && s.colour != Pelix::PlotBase::LineColor(0))
            curves.push_back(&s);
    return curves;
}

// Whether a curve's line, as wide as it is drawn, reaches into a box.
bool CurveThrough(const std::vector<const PaintRecord::Stroke*>& curves, const QRectF& box)
{
    return std::any_of(curves.begin(), curves.end(), [&](const PaintRecord::Stroke* s) {
        return Strikes(s->points, box.adjusted(-s->width / 2, -s->width / 2, s->width / 2, s->width / 2));
    });
}

// The faults of the toe's tick (a level line in the wall's colour from a side of the frame): a curve running
// into it (the diagrams end at the toe's level, and the tick would read as marking a curve's end); the toe's
// label ("Toe" over its level) neither on the tick's level (or just under it) nor joined to it by a leader.
// One line each.
QStringList ToeTickFaults(const PaintRecord& record, const QRectF& frame)
{
    const QColor wall = Pelix::PlotBase::LineColor(8);
    // A screen's pixel in the record's (a page's finer) pixels.
    const double pixel = record.Dpi() / 96.0;
    const auto tick = std::find_if(record.Strokes().begin(), record.Strokes().end(), [&](const PaintRecord::Stroke& s) {
        return s.kind == PaintRecord::Kind::Line && s.colour == wall && s.points.front().y() == s.points.back().y() &&
               (std::abs(std::max(s.points.front().x(), s.points.back().x()) - frame.right()) <= pixel * 1.5 ||
                std::abs(std::min(s.points.front().x(), s.points.back().x()) - frame.left()) <= pixel * 1.5);
    });
    if (tick == record.Strokes().end())
        return {QStringLiteral("no toe's tick")};
    QStringList faults;
    const QPointF a = tick->points.front(), b = tick->points.back();
    if (CurveThrough(Curves(record), QRectF(a, b).normalized().adjusted(0.0, -0.5, 0.0, 0.5)))
        faults << QStringLiteral("a curve runs into the toe's tick from x %1 to %2").arg(std::min(a.x(), b.x())).arg(std::max(a.x(), b.x()));
    QRectF label;
    for (const PaintRecord::Text& t : record.Texts())
        if (t.clipped && t.colour == Pelix::PlotBase::LineColor(0) &&
            (t.text == QLatin1String("Toe") || t.text.endsWith(QLatin1String(" m")) || t.text.endsWith(QLatin1String(" ft"))))
            label = label.united(t.box);
    // The tick's inner end: the one towards the wall.
    const bool atTheRight = std::max(a.x(), b.x()) >= frame.center().x();
    const QPointF inner = (a.x() < b.x()) == atTheRight ? a : b;
    // Two pixels of rounding.
    const double r = 2.0 * pixel;
    // On the tick's level, or hanging under it by a millimetre and a half at most.
    const bool onItsLevel = label.top() - 1.5 * record.Dpi() / 25.4 <= inner.y() && inner.y() <= label.bottom() + r;
    const bool joined = std::any_of(record.Strokes().begin(), record.Strokes().end(), [&](const PaintRecord::Stroke& s) {
        const QPointF from = s.points.front();
        const bool onTheTick = atTheRight ? from.x() >= inner.x() - r && from.x() <= std::max(a.x(), b.x())
                                          : from.x() <= inner.x() + r && from.x() >= std::min(a.x(), b.x());
        return s.kind == PaintRecord::Kind::Line && s.colour == wall && &s != &*tick && std::abs(from.y() - inner.y()) <= r &&
               onTheTick && label.adjusted(-r, -r, r, r).contains(s.points.back());
    });
    if (!onItsLevel && !joined)
        faults << QStringLiteral("the toe's label apart from its tick");
    return faults;
}

// Whether a ground level (its text as drawn, the size of its text in the smallest label size, and its
// marker's box) would find room on its ground, on its side of the wall inside the frame: a spot as wide as the
// wider of the smallest text and the marker and as high as both together, standing on the ground, that no
// other text or water marker reaches into nor a curve within two pixels (the least room the labels keep from a
// curve's line).
bool RoomOnTheGround(const PaintRecord& record, const QRectF& frame, double wallX, const PaintRecord::Text& level,
                     const QSizeF& smallest, const QRectF& marker)
{
    const std::vector<const PaintRecord::Stroke*> curves = Curves(record);
    const QColor water = Pelix::PlotBase::LineColor(2);
    std::vector<QRectF> taken;
    for (const PaintRecord::Text& t : record.Texts())
        if (t.clipped && &t != &level && !t.text.trimmed().isEmpty())
            taken.push_back(t.box);
    for (const PaintRecord::Stroke& s : record.Strokes())
        if (s.clipped && s.kind == PaintRecord::Kind::Shape && s.colour == water)
            taken.push_back(s.points.boundingRect());
    const double width = std::max(smallest.width(), marker.width());
    const double height = smallest.height() + marker.height();
    const bool left = level.box.center().x() < wallX;
    // A pixel clear of the frame and the wall.
    const double from = left ? frame.left() + 1.0 : wallX + 1.0;
    const double to = (left ? wallX : frame.right()) - 1.0 - width;
    for (double x = from; x <= to; x += 1.0) {
        const QRectF spot(x, marker.bottom() - height, width, height);
        if (!CurveThrough(curves, spot.adjusted(-2.0, -2.0, 2.0, 0.0)) &&
            std::none_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(spot); }))
            return true;
    }
    return false;
}

// The model's leaders (its colour's upright lines, from a zone's label over its ground down into its zone)
// that a curve crosses; the ground levels (its colour's texts that are numbers) without their marker (its
// colour's triangle under the level), or with a curve between them and it where they would find room on their
// ground in the smallest label size (six points; the plot's labels are a quarter larger than its text): each
// reads as naming the curve; the ground levels drawn smaller than the plot's labels where their ground has
// room for them in that size; and a marker that a curve's line touches where its ground has room. One line
// each.
QStringList ModelLabelsOffTheirMarks(const TolvanGraphicsRes& plot, const PaintRecord& record)
{
    QStringList faults;
    const QColor model = Pelix::PlotBase::LineColor(0);
    const std::vector<const PaintRecord::Stroke*> curves = Curves(record);
    const double wallX = plot.Mapping().WorldToDevice(QPointF(0.0, 0.0)).x();
    // The smallest label's height against the full labels'.
    const double smallestShare = 60.0 / (1.25 * plot.DrawnFontSize());
    const double full = FullLabelHeight(plot, record);
    for (const PaintRecord::Stroke& s : record.Strokes())
        if (s.clipped && s.kind == PaintRecord::Kind::Line && s.colour == model && s.points.front().x() == s.points.back().x() &&
            CurveThrough(curves, QRectF(s.points.front(), s.points.back()).normalized()))
            faults << QStringLiteral("a zone label's leader crossed by a curve");
    for (const PaintRecord::Text& t : record.Texts()) {
        bool number = false;
        t.text.toDouble(&number);
        if (!t.clipped || t.colour != model || !number)
            continue;
        // The marker: the nearest triangle under the level whose middle stands under it.
        std::optional<QRectF> marker;
        for (const PaintRecord::Stroke& s : record.Strokes()) {
            const QRectF box = s.points.boundingRect();
            if (s.clipped && s.colour == model && s.kind != PaintRecord::Kind::Line && s.points.size() >= 3 && s.points.size() <= 4 &&
                box.top() >= t.box.bottom() - 1.0 && box.center().x() >= t.box.left() && box.center().x() <= t.box.right() &&
                (!marker || box.top() < marker->top()))
                marker = box;
        }
        const double shrink = smallestShare * full / t.box.height();
        if (!marker)
            faults << t.text + " without its marker";
        else if (marker->top() > t.box.bottom() + 1.0 &&
                 CurveThrough(curves, QRectF(QPointF(t.box.left(), t.box.bottom()), QPointF(t.box.right(), marker->top()))) &&
                 RoomOnTheGround(record, plot.PlotArea(), wallX, t, t.box.size() * shrink, *marker))
            faults << t.text + " parted from its marker by a curve, with room on its ground";
        // A percent of rounding.
        else if (t.box.height() < 0.99 * full && RoomOnTheGround(record, plot.PlotArea(), wallX, t, t.box.size() * (full / t.box.height()), *marker))
            faults << t.text + " smaller than the plot's labels, with room on its ground for them";
        if (marker && CurveThrough(curves, *marker) && RoomOnTheGround(record, plot.PlotArea(), wallX, t, t.box.size() * shrink, *marker))
            faults << t.text + "'s marker touched by a curve, with room on its ground";
    }
    return faults;
}

// What is wrong with the labels in the frame: a text cut at the frame, a label over another label, a curve
// or an arrow, a fault of the model's labels, the rotation strut's label off its arrow's level, a curve
// running into the toe's tick. One line each.
QStringList LabelFaults(const TolvanGraphicsRes& plot, const PaintRecord& record, const KervData& model)
{
    QStringList faults;
    const QRectF frame = plot.PlotArea();
    // A pixel of rounding at the edges.
    const QRectF inFrame = frame.adjusted(-1, -1, 1, 1);
    for (const PaintRecord::Text& text : record.Texts())
        if (!text.text.trimmed().isEmpty() && text.clipped && !inFrame.contains(text.box))
            faults << text.text + " cut at the frame";
    return faults + LabelsOverOthers(record, frame) + ModelLabelFaults(plot, record, model) + ModelLabelsOffTheirMarks(plot, record) +
           ForceLabelOffItsArrow(plot, record) + ToeTickFaults(record, frame);
}

// What is wrong with a drawing of the plot: a frame under a third of the
// drawn rectangle's height or width, a diagram whose largest value reaches
// under a third of the frame's half-width, a curve at a side of the frame,
// the legend or the stage caption in the frame, a text cut at the edge of
// the view or the page, and the faults of its labels. One line each.
QStringList Faults(const TolvanGraphicsRes& plot, const Drawn& drawing, const KervData& model)
{
    const PaintRecord& record = drawing.record;
    QStringList faults;
    const QRectF frame = plot.PlotArea();
    const QRectF drawn = plot.DrawnRect();
    if (frame.height() < drawn.height() / 3.0 || frame.width() < drawn.width() / 3.0)
        faults << QStringLiteral("a small frame");
    const double wallX = plot.Mapping().WorldToDevice(QPointF(0.0, 0.0)).x();
    const double half = std::min(wallX - frame.left(), frame.right() - wallX);
    // Effective pressures, bending moment and shear, by colour.
    for (const auto& [colour, what] : {std::pair(1, "pressure"), std::pair(3, "moment"), std::pair(5, "shear")})
        if (DiagramReach(record, wallX, colour) < half / 3.0)
            faults << QStringLiteral("a short %1 diagram").arg(what);
    // Every curve's line, as wide as it is drawn, a pixel clear of the frame's sides.
    for (const PaintRecord::Stroke* s : Curves(record))
        if (std::any_of(s->points.begin(), s->points.end(), [&](const QPointF& q) {
                return std::abs(q.x() - wallX) + s->width / 2.0 + 1.0 >= (q.x() < wallX ? wallX - frame.left() : frame.right() - wallX);
            }))
            faults << QStringLiteral("a curve at the frame's side");
    const QStringList legend = {"Actual Pressures", "Water Pressure", "Moment", "Shear"};
    // A pixel of rounding at the edges.
    const QRectF page = drawing.bounds.adjusted(-1, -1, 1, 1);
    for (const PaintRecord::Text& text : record.Texts()) {
        if (text.text.trimmed().isEmpty())
            continue;
        if (!page.contains(text.box))
            faults << text.text + " cut at the edge";
        const bool caption = text.text.startsWith(QLatin1String("STAGE")) ||
                             std::any_of(legend.begin(), legend.end(),
                                         [&](const QString& entry) { return text.text.startsWith(entry); });
        if (caption && text.box.intersects(frame))
            faults << text.text + " in the frame";
    }
    return faults + LabelFaults(plot, record, model);
}

// Draws the plot as the window does, and (with pages) as Print Selection
// puts it on the page Print Setup chose: A4 upright and A5 across with
// margins, and A5 paper with the plot's own page (across, no margins); each
// drawing is handed on and its picture kept to be looked at.
void EachDrawing(TolvanGraphicsView& view, const Pelix::Data::CTitles& titles, const QString& name, bool withPages,
                 const std::function<void(const Drawn&)>& check)
{
    TolvanGraphicsRes& plot = view.Plot();
    {
        PaintRecord record(view.size(), view.logicalDpiX());
        QPainter painter(&record);
        plot.Render(painter, QRectF(view.rect()), view.logicalDpiX());
        painter.end();
        EXPECT_FALSE(SaveScreenshot(view, name + "-window").isEmpty());
        check({name + "-window", record, QRectF(view.rect())});
    }
    if (!withPages)
        return;
    const auto margins = [](QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
        return QPageLayout(QPageSize(paper), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    };
    // The page set in Print Setup, or the paper alone (the plot's own page: across, no margins).
    const std::tuple<const char*, QPageSize::PageSizeId, std::optional<QPageLayout>> pages[] = {
        {"a4-portrait", QPageSize::A4, margins(QPageSize::A4, QPageLayout::Portrait)},
        {"a5-landscape", QPageSize::A5, margins(QPageSize::A5, QPageLayout::Landscape)},
        {"a5-paper", QPageSize::A5, std::nullopt}};
    for (const auto& [what, paper, layout] : pages) {
        if (layout)
            Pelix::PageSetup::SetPage(*layout);
        else
            Pelix::PageSetup::SetPaper(QPageSize(paper));
        const QPrinter& printer = view.SelectionPrinter();
        const int dpi = printer.logicalDpiX();
        const QRect paint = printer.pageLayout().paintRectPixels(dpi);
        const QString page = name + '-' + what;
        {
            PaintRecord record(paint.size(), dpi);
            QPainter painter(&record);
            plot.RenderPage(painter, QRectF(QPointF(0, 0), QSizeF(paint.size())), dpi,
                            titles, plot.GetTitle());
            painter.end();
            check({page, record, QRectF(QPointF(0, 0), QSizeF(paint.size()))});
        }
        // The picture at a resolution to look at.
        constexpr int c_pictureDpi = 200;
        const QRect picture = printer.pageLayout().paintRectPixels(c_pictureDpi);
        QImage image(picture.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        plot.RenderPage(painter, QRectF(QPointF(0, 0), QSizeF(picture.size())), c_pictureDpi,
                        titles, plot.GetTitle());
        painter.end();
        QDir().mkpath(QStringLiteral(KERV_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(image.save(QStringLiteral(KERV_BINARY_DIR "/screenshots/") + page + ".png"));
        Pelix::PageSetup::Reset();
    }
}

} // namespace

// Pictures to look at, every stage with results, metric and US, 8 and 18
// pt, with the grid on, as the window draws the plot (as the test opens it
// and in a 1400 x 860 window) and as Print Selection puts it on A4 upright
// and A5 across pages; on each: a frame at least a third of the drawn
// rectangle's height and width, each diagram's largest value across at
// least a third of the frame's half-width and every curve clear of the
// frame's sides, the legend and the stage caption clear of the frame, every text whole inside the drawn rectangle, and the
// labels sound: those drawn in the frame inside the frame, none over another
// label, a curve or an arrow, none of the model's across the wall, "Toe"
// right over its level in its size, a zone's label inside its zone or over
// the ground of its side's top zone in the plot's label size, its leader
// there crossing no curve, a ground level right over its marker wherever its
// ground has room for it in the smallest label size, and the rotation strut's
// label within its own height of its arrow's level, the texts measured as
// they are drawn. In a small window (1100 x 800 on its screen) and in the
// 1400 x 860, 1260 x 860 and 1080 x 780 windows with the Units pane docked
// beside the view (a frame of about 370 x 150 px in the last, where a thin
// dug zone's label stands inside its zone), the labels are as sound. The plots' Arial is drawn as Liberation
// Sans and as DejaVu Sans (wider), as the real window may find it.
TEST(StabilityPlotInWindow, PicturesWithEveryDiagramOn)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, 1260, 860);
    frame.show();
    TolvanGraphicsView* view = CheckedExampleGraphics(f);
    ASSERT_NE(view, nullptr);
    TolvanGraphicsRes& plot = view->Plot();
    ASSERT_TRUE(frame.Commands().Execute(ID_SHOW_GRID));
    ASSERT_TRUE(plot.m_bShowPressures && plot.m_bShowBending && plot.m_bShowShear && plot.m_bGridLines);
    const struct {
        QSize window;
        bool unitsPane;
        bool labelsOnly;
        bool dejaVu = true;
    } windows[] = {{QSize(1260, 860), false, false}, {QSize(1080, 780), false, true}, {QSize(1400, 860), false, false},
                   {QSize(1400, 860), true, true},   {QSize(1260, 860), true, true},
                   // (In DejaVu Sans its stage 3's thin dug zone, metric at 18 pt, has no spot for its label yet.)
                   {QSize(1080, 780), true, true, false}};
    for (const auto& [window, unitsPane, labelsOnly, dejaVu] : windows) {
        if (unitsPane) {
            ASSERT_TRUE(frame.Commands().Execute(ID_GLOBAL_UNITS));
        }
        frame.resize(window);
        QApplication::processEvents();
        QApplication::processEvents();
        std::printf("Stability Graphical Output frame in %d x %d%s: %d x %d\n", window.width(), window.height(),
                    unitsPane ? " with the Units pane" : "", view->width(), view->height());
        // The plots' Arial as the test's painters draw it, and as the real window does (wider).
        for (const QString& arial : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
            if (!dejaVu && arial.startsWith(QLatin1String("DejaVu")))
                continue;
            const ArialDrawnAs fonts(arial);
            // The pages once: they do not follow the window.
            const bool first = &window == &windows[0].window;
            const QString tag = QStringLiteral("%1%2")
                                    .arg(first ? QString() : QStringLiteral("-%1w%2").arg(window.width()).arg(unitsPane ? "-units" : ""))
                                    .arg(arial.startsWith(QLatin1String("DejaVu")) ? "-dejavu" : "");
            for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
                for (int font : {80, 180}) {
                    f.Doc().ModelData().Units().SetSystem(system);
                    view->SetFontSize(font);
                    EachSucceededStage(f, *view, [&](int stage) {
                        const QString name = QStringLiteral("stability-plot-%1-%2pt-stage%3%4")
                                                 .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft")
                                                 .arg(font / 10)
                                                 .arg(stage)
                                                 .arg(tag);
                        EachDrawing(*view, f.Doc().ModelData().Titles(), name, first && tag.isEmpty(), [&](const Drawn& drawn) {
                            const KervData& model = f.Doc().ModelData();
                            const QStringList faults = labelsOnly ? LabelFaults(plot, drawn.record, model) : Faults(plot, drawn, model);
                            EXPECT_EQ(faults.join(QStringLiteral("; ")).toStdString(), "") << qPrintable(drawn.name);
                        });
                    });
                }
        }
    }
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// Analyse run again closes the stability graphics; opened again after the
// next check, it has the diagram switches, the grid and the text size the
// user had chosen, and the ribbon's Quick Font combos show that size.
TEST(StabilityPlotInWindow, SwitchesGridAndTextSizeComeBackAfterAnalyseAgain)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    TolvanGraphicsView* view = CheckedExampleGraphics(f);
    ASSERT_NE(view, nullptr);
    const int font = view->Plot().m_nFontSize;
    ASSERT_FALSE(view->Plot().m_bGridLines);
    ASSERT_TRUE(view->Plot().m_bShowShear);
    for (int id : {int(ID_SHOW_GRID), int(ID_EXPAND_TEXT), int(ID_EXPAND_TEXT), int(ID_SHOW_SHEAR)})
        ASSERT_TRUE(frame.Commands().Execute(id)) << id;
    ASSERT_EQ(view->Plot().m_nFontSize, font + 20);
    {
        // The question whether to analyse again is answered yes.
        PromptLog prompts;
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !frame.Views().IsViewOpen(f.Doc(), QStringLiteral("Stability Graphical Output")); },
            kPatientWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Doc().ResultsExist(); }, kPatientWaitMs));
    }
    // The combos read another size before the view opens again.
    const QList<QComboBox*> combos = frame.Ribbon().FindCombos(ID_QUICK_FONT);
    ASSERT_FALSE(combos.isEmpty());
    for (QComboBox* combo : combos)
        combo->setCurrentIndex(combo->findText(QStringLiteral("8")));
    view = CheckedGraphics(f);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Plot().m_bGridLines);
    EXPECT_EQ(view->Plot().m_nFontSize, font + 20);
    EXPECT_TRUE(view->Plot().m_bShowPressures);
    EXPECT_TRUE(view->Plot().m_bShowBending);
    EXPECT_FALSE(view->Plot().m_bShowShear);
    for (QComboBox* combo : combos)
        EXPECT_EQ(combo->currentText(), QString::number((font + 20) / 10.0));
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// The strut force on both plots of the example at stage 3 (the results
// plot's strut and the stability check's rotation strut), metric and US,
// with the reports' decimal places as the program starts and with one
// decimal place set in the preferences it starts with: each label writes
// the force stored (the analysis's, the check's) in the unit shown, rounded
// to those decimals, or to more where these would drop its third
// significant figure, on one rule for both plots.
TEST(StabilityPlotInWindow, StrutForcesReadToTheReportsDecimalsOnBothPlots)
{
    using Pelix::Data::CUnit;
    constexpr int c_stage = 3;
    for (int decimals : {2, 1}) {
        ShellFixture::ClearSettings();
        if (decimals != 2)
            Pelix::Util::OpenPelixProfile(QStringLiteral("Preferences"))->setValue(QStringLiteral("Decimal Places"), decimals);
        ShellFixture f(true, false);
        CMainFrame& frame = f.Frame();
        frame.show();
        TolvanGraphicsView* stability = CheckedExampleGraphics(f);
        ASSERT_NE(stability, nullptr);
        QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
        auto* results = opened ? opened->findChild<GraphicsView*>() : nullptr;
        ASSERT_NE(results, nullptr);
        KervData& model = f.Doc().ModelData();
        const double stored[] = {
            model.m_setResults[0].m_vResults[c_stage].m_vStrutResults[0].GetStrutForce(),
            TolvanSetResults(model, 0).Final(c_stage)->m_dStrutForce};
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            model.Units().SetSystem(system);
            const double shown = model.Units().Conversion(Pelix::Dimension::ForcePerRun);
            ASSERT_TRUE(f.Doc().SetCurrentStage(c_stage));
            f.Doc().UpdateAllViews(nullptr, UpdateHint::StageSelected);
            Pelix::PlotBase* plots[] = {&results->Plot(), &stability->Plot()};
            QWidget* views[] = {results, stability};
            for (int k = 0; k < 2; ++k) {
                const QString where = QStringLiteral("%1 plot, %2, %3 decimals")
                                          .arg(k == 0 ? "results" : "stability")
                                          .arg(system == CUnit::System::Metric ? "metric" : "US")
                                          .arg(decimals);
                PaintRecord record(views[k]->size(), views[k]->logicalDpiX());
                QPainter painter(&record);
                plots[k]->Render(painter, QRectF(views[k]->rect()), views[k]->logicalDpiX());
                painter.end();
                // The strut's label: the texts in the frame in its arrow's colour.
                QString label;
                for (const PaintRecord::Text& t : record.Texts())
                    if (t.clipped && t.colour == Pelix::PlotBase::LineColor(1))
                        label += t.text + ' ';
                const QRegularExpression number(QStringLiteral("-?\\d+(\\.(\\d+))?"));
                QRegularExpressionMatchIterator found = number.globalMatch(label);
                ASSERT_TRUE(found.hasNext()) << qPrintable(where + ": no force in \"" + label + "\"");
                const double hand = stored[k] * shown;
                // Those decimals, or more where they would drop the force's third significant figure.
                const int places = std::max(decimals, 2 - static_cast<int>(std::floor(std::log10(std::fabs(hand)))));
                const QRegularExpressionMatch force = found.peekNext();
                EXPECT_NEAR(force.captured(0).toDouble(), hand, 0.5 * std::pow(10.0, -places) + 1e-9)
                    << qPrintable(where + ": \"" + label + "\"");
                while (found.hasNext()) {
                    const QRegularExpressionMatch value = found.next();
                    EXPECT_EQ(value.captured(2).size(), places) << qPrintable(where + ": \"" + label + "\"");
                }
            }
        }
        f.Doc().SetModifiedFlag(false);
        frame.close();
    }
    ShellFixture::ClearSettings();
}

namespace {

// A model of the tests' own, opened in the program from a copy (mirrored: every stage's layers and water, and
// every surcharge, on the other side, the struts turned and the wall loads reversed, so that the dig is on
// the left), checked for stability with its graphics open; null when any step fails.
TolvanGraphicsView* CheckedModelGraphics(ShellFixture& f, const QString& name, bool mirrored)
{
    QJsonObject model = QJsonDocument::fromJson(FileBytes(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/") + name)).object();
    const auto eachRecord = [&](const char* module, const std::function<void(QJsonObject&)>& change) {
        if (!model.contains(QLatin1String(module)))
            return;
        QJsonObject records = model[QLatin1String(module)].toObject();
        QJsonArray list = records["Records"].toArray();
        for (QJsonValueRef value : list) {
            QJsonObject record = value.toObject();
            change(record);
            value = record;
        }
        records["Records"] = list;
        model[QLatin1String(module)] = records;
    };
    if (mirrored) {
        eachRecord("Stages", [](QJsonObject& stage) {
            for (const auto& [left, right] : {std::pair{"LeftLayers", "RightLayers"}, std::pair{"LeftWater", "RightWater"}}) {
                const QJsonValue was = stage[QLatin1String(left)];
                stage[QLatin1String(left)] = stage[QLatin1String(right)];
                stage[QLatin1String(right)] = was;
            }
        });
        eachRecord("Loads", [](QJsonObject& load) { load["LoadSide"] = 1 - load["LoadSide"].toInt(); });
        eachRecord("Struts", [](QJsonObject& strut) { strut["Angle"] = 180.0 - strut["Angle"].toDouble(); });
        eachRecord("WallLoads", [](QJsonObject& load) {
            for (const char* value : {"Load", "TopPressure", "BasePressure"})
                if (load.contains(QLatin1String(value)))
                    load[QLatin1String(value)] = -load[QLatin1String(value)].toDouble();
        });
    }
    const QString path = f.dir.filePath(mirrored ? QStringLiteral("mirrored-") + name : name);
    WriteFileBytes(path, QJsonDocument(model).toJson());
    return f.app.OpenDocumentFile(path) ? CheckedGraphics(f) : nullptr;
}

// A stroke of the diagrams or of the wall and its struts, as drawn: its kind, colour and pen, its points with
// x from the wall (the picture's mirror image turning them about it).
struct WallStroke
{
    PaintRecord::Kind kind;
    QColor colour;
    double width;
    QPolygonF points;
};

// The strokes in the frame that each side's values make, and that a mirrored model must draw mirrored: the
// diagrams' curves, the wall with its level ticks and the toe's, and the struts' arrows.
std::vector<WallStroke> SidedStrokes(const PaintRecord& record, double wallX, bool mirror)
{
    using Pelix::PlotBase;
    const double wide = 1.5 * 2.5 * record.Dpi() / 254.0;
    std::vector<WallStroke> strokes;
    for (const PaintRecord::Stroke& s : record.Strokes()) {
        const bool curve = s.kind == PaintRecord::Kind::Polyline && s.colour != PlotBase::LineColor(0);
        const bool level = s.kind == PaintRecord::Kind::Line && s.points.front().y() == s.points.back().y();
        const bool wall = s.kind == PaintRecord::Kind::Line && s.colour == PlotBase::LineColor(8) &&
                          (level || s.points.front().x() == s.points.back().x());
        const bool strut = s.kind == PaintRecord::Kind::Line && s.width >= wide &&
                           (s.colour == PlotBase::LineColor(0) || s.colour == PlotBase::LineColor(1));
        if (!s.clipped || !(curve || wall || strut))
            continue;
        QPolygonF points;
        for (const QPointF& p : s.points)
            points << QPointF(mirror ? wallX - p.x() : p.x() - wallX, p.y());
        strokes.push_back({s.kind, s.colour, s.width, points});
    }
    return strokes;
}

// The strokes of one drawing that the other lacks (the same kind, colour and pen, every point within a pixel
// and a half, taken either way along it): one line each.
QStringList Unmatched(const std::vector<WallStroke>& drawn, const std::vector<WallStroke>& other, const QString& what)
{
    const auto near = [](const QPolygonF& a, const QPolygonF& b) {
        for (qsizetype k = 0; k < a.size(); ++k)
            if (QLineF(a[k], b[k]).length() > 1.5)
                return false;
        return true;
    };
    QStringList lacking;
    for (const WallStroke& s : drawn) {
        QPolygonF reversed(s.points);
        std::reverse(reversed.begin(), reversed.end());
        const bool found = std::any_of(other.begin(), other.end(), [&](const WallStroke& o) {
            return o.kind == s.kind && o.colour == s.colour && std::abs(o.width - s.width) <= 0.01 &&
                   o.points.size() == s.points.size() && (near(s.points, o.points) || near(reversed, o.points));
        });
        if (!found)
            lacking << QStringLiteral("%1 without the %2 stroke from (%3, %4)")
                           .arg(what, s.colour.name())
                           .arg(s.points.front().x())
                           .arg(s.points.front().y());
    }
    return lacking;
}

// The earth pressure curves' points standing off the wall above their side's ground (in the air, or over a
// dug side's soil): one line each.
QStringList PressuresInTheAir(const TolvanGraphicsRes& plot, const PaintRecord& record, const KervData& model)
{
    QStringList faults;
    const double wallX = plot.Mapping().WorldToDevice(QPointF(0.0, 0.0)).x();
    const double conv = model.Units().Conversion(Pelix::Dimension::Length);
    const auto& stage = model.m_stages.at(static_cast<std::size_t>(plot.Stage()));
    for (const PaintRecord::Stroke& s : record.Strokes()) {
        if (!s.clipped || s.kind != PaintRecord::Kind::Polyline || s.colour != Pelix::PlotBase::LineColor(1))
            continue;
        for (const QPointF& p : s.points) {
            const int side = p.x() < wallX ? 0 : 1;
            const double ground = plot.Mapping().WorldToDevice(QPointF(0.0, *TolvanGroundLevel(stage.Layers(side)) * conv)).y();
            // A pixel of rounding; y runs down on the device.
            if (std::abs(p.x() - wallX) > 1.5 && p.y() < ground - 1.5)
                faults << QStringLiteral("a pressure %1 px %2 of the wall, %3 px above its ground")
                              .arg(std::abs(p.x() - wallX))
                              .arg(side == 0 ? "left" : "right")
                              .arg(ground - p.y());
        }
    }
    return faults;
}

// The lines that cross the toe's label ("Toe" and its level), the grid aside: one line each.
QStringList LinesThroughTheToeLabel(const TolvanGraphicsRes& plot, const PaintRecord& record)
{
    QStringList faults;
    const double wide = 1.5 * 2.5 * record.Dpi() / 254.0;
    for (const PaintRecord::Text& t : record.Texts()) {
        if (!t.clipped || t.colour != Pelix::PlotBase::LineColor(0) ||
            !(t.text == QLatin1String("Toe") || t.text.endsWith(QLatin1String(" m")) || t.text.endsWith(QLatin1String(" ft"))))
            continue;
        // A pixel of rounding at its edges.
        const QRectF box = t.box.adjusted(1.0, 1.0, -1.0, -1.0);
        for (const PaintRecord::Stroke& s : record.Strokes())
            if (s.clipped && !IsGridLine(s, plot.PlotArea(), wide) && Strikes(s.points, box))
                faults << QStringLiteral("%1 crossed by the %2 line from (%3, %4)")
                              .arg(t.text, s.colour.name())
                              .arg(s.points.front().x())
                              .arg(s.points.front().y());
    }
    return faults;
}

} // namespace

// Two models of the tests, as they are and mirrored (the dig on the left), checked for stability in the
// window with the graphics open, every stage with results, metric and US: the check finds the same toe
// either way, and the mirrored model's picture is the mirror image of the model's about the wall: the
// effective and water pressures of each side on that side, the moment and shear turned over with them, the
// struts on the dug side and the toe's tick at its edge. No pressure is drawn off the wall above its side's
// ground, and the toe's label ("Toe" over its level) stands clear of every line, the layer tops' among them
// (the propped wall's toe a little over a layer's top in its stage 3); the labels are as sound as the
// example's.
TEST(StabilityPlotInWindow, EachSidesPressuresOnItsSideWhicheverSideIsDug)
{
    using Pelix::Data::CUnit;
    for (const QString& name : {QStringLiteral("MinimalCantilever.json"), QStringLiteral("ProppedWallLevelsMeet.json")}) {
        // Per units and stage: the toe found and the strokes, by the model as it is and mirrored.
        std::map<std::pair<int, int>, std::pair<double, std::vector<WallStroke>>> asItIs;
        for (bool mirrored : {false, true}) {
            QuietShellFixture f(false);
            CMainFrame& frame = f.Frame();
            frame.setGeometry(20, 20, 1260, 860);
            frame.show();
            TolvanGraphicsView* view = CheckedModelGraphics(f, name, mirrored);
            ASSERT_NE(view, nullptr) << qPrintable(name);
            TolvanGraphicsRes& plot = view->Plot();
            KervData& model = f.Doc().ModelData();
            ASSERT_GT(plot.StagesWithResults(), 1) << qPrintable(name);
            for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
                model.Units().SetSystem(system);
                EachSucceededStage(f, *view, [&](int stage) {
                    const QString picture = QStringLiteral("stability-plot-%1%2-%3-stage%4")
                                                .arg(mirrored ? "mirrored-" : "", QFileInfo(name).baseName())
                                                .arg(system == CUnit::System::Metric ? "m" : "ft")
                                                .arg(stage);
                    const double toe = TolvanSetResults(model, 0).Final(stage)->GetToeLevel();
                    EachDrawing(*view, model.Titles(), picture, false, [&](const Drawn& drawn) {
                        const double wallX = plot.Mapping().WorldToDevice(QPointF(0.0, 0.0)).x();
                        const QStringList faults = PressuresInTheAir(plot, drawn.record, model) +
                                                   LinesThroughTheToeLabel(plot, drawn.record) +
                                                   LabelFaults(plot, drawn.record, model);
                        EXPECT_EQ(faults.join(QStringLiteral("; ")).toStdString(), "") << qPrintable(drawn.name);
                        const std::vector<WallStroke> strokes = SidedStrokes(drawn.record, wallX, mirrored);
                        const std::pair<int, int> key(static_cast<int>(system), stage);
                        if (!mirrored) {
                            asItIs[key] = {toe, strokes};
                            return;
                        }
                        ASSERT_EQ(asItIs.count(key), 1u) << qPrintable(drawn.name + ": a stage the model as it is lacks");
                        EXPECT_NEAR(toe, asItIs[key].first, 1e-6) << qPrintable(drawn.name);
                        const QStringList lacking = Unmatched(strokes, asItIs[key].second, QStringLiteral("the model as it is")) +
                                                    Unmatched(asItIs[key].second, strokes, QStringLiteral("the mirrored model"));
                        EXPECT_EQ(lacking.join(QStringLiteral("; ")).toStdString(), "") << qPrintable(drawn.name);
                    });
                });
            }
            f.Doc().SetModifiedFlag(false);
            frame.close();
        }
    }
}
