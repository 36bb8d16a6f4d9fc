#include "graphics/core/ModelDrawing.h"

#include "calc/CKervPrefData.h"
#include "calc/KervHostServices.h"
#include "platform/gui/core/PlotCanvas.h"
#include "platform/util/StringFrom.h"

#include <QColor>

#include <algorithm>

namespace ModelDrawing {

using namespace Pelix;

QRect TextBox(PlotCanvas& canvas, QPoint at, const QString& text, int align)
{
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight();
    const int left = (align & PlotAlign::Right) ? at.x() - w : (align & PlotAlign::Center) ? at.x() - w / 2 : at.x();
    // y up: a top-anchored text hangs below its point; a baseline one has a fifth of its height below.
    const int bottom = (align & PlotAlign::Bottom) ? at.y() : (align & PlotAlign::Baseline) ? at.y() - h / 5 : at.y() - h;
    return QRect(left, bottom, w, h);
}

int WhiteMargin(PlotCanvas& canvas) { return canvas.TextHeight() / 8; }

void TextOnWhite(PlotCanvas& canvas, QPoint at, const QString& text, int align)
{
    const int margin = WhiteMargin(canvas);
    const QRect box = TextBox(canvas, at, text, align).adjusted(-margin, -margin, margin, margin);
    canvas.SetPen(Qt::white, PlotPenStyle::Solid, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::Solid);
    canvas.Rectangle(box.topLeft(), QPoint(box.right(), box.bottom()));
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.SetTextAlign(align);
    canvas.Text(at, text);
}

QString ReportValue(double shown)
{
    const CKervPrefData* prefs = KervHost().GetPrefData();
    const Util::CNumFormat format =
        prefs ? prefs->NumFormat(Util::NumFormat::Decimal) : CKervPrefData().NumFormat(Util::NumFormat::Decimal);
    return Brenn::StringFrom(shown, format);
}

QString ReportValueLabel(double shown, const QString& unit) { return ReportValue(shown) + QLatin1Char(' ') + unit; }

QMarginsF SurchargeLabelRoom(PlotCanvas& canvas, int fontSize, int arrowLength)
{
    canvas.SetFont(QStringLiteral("Arial"), Trunc(1.25 * fontSize), false);
    return QMarginsF(0.0, arrowLength + canvas.TextHeight() + 20.0, 0.0, 0.0);
}

int GroundMarkerOffset(PlotCanvas& canvas, const QString& level)
{
    return std::max(80, canvas.TextWidth(level) / 2 + 5);
}

int GroundMarkerRoom(PlotCanvas& canvas, const QString& level)
{
    // The text's far half beyond where it is centred, and a gap before the first arrow.
    return std::max(c_groundMarkerRoom, GroundMarkerOffset(canvas, level) + canvas.TextWidth(level) / 2 + 20);
}

QPoint BesidePlacedLabels(PlotCanvas& canvas, QPoint at, const QString& text, int align, int o,
                          std::vector<QRect>& placed)
{
    const int gap = canvas.TextHeight() / 4;
    QRect box = TextBox(canvas, at, text, align);
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : placed)
            if (box.intersects(other)) {
                const int dx = o > 0 ? other.right() + gap - box.left() : other.left() - gap - box.right();
                box.translate(dx, 0);
                at.rx() += dx;
                moved = true;
            }
    }
    placed.push_back(box);
    return at;
}

} // namespace ModelDrawing
