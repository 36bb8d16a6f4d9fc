#pragma once

// Labels of different items written on one baseline close beside each
// other, which read as one label ("Strut 1 Point"), for the tests of the
// plots' force labels.
#include "common/PaintRecord.h"
#include "platform/gui/core/PlotBase.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// The pairs of the named labels among the boxes of a plot's texts whose
// rows meet and which stand less than a text height apart side by side.
inline QStringList LabelsSideBySide(const std::vector<std::pair<QString, QRect>>& boxes, const QStringList& names)
{
    QStringList pairs;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& [a, boxA] = boxes[i];
            const auto& [b, boxB] = boxes[j];
            if (a == b || !names.contains(a) || !names.contains(b))
                continue;
            const bool rowsMeet = boxA.top() <= boxB.bottom() && boxB.top() <= boxA.bottom();
            const int gap = std::max(boxA.left(), boxB.left()) - std::min(boxA.right(), boxB.right());
            if (rowsMeet && gap < std::max(boxA.height(), boxB.height()))
                pairs << a + " beside " + b;
        }
    return pairs;
}

// The texts of a plot as a view of a size and resolution paints them, each
// with the box its glyphs take (device pixels).
inline std::vector<std::pair<QString, QRect>> PaintedTexts(Pelix::PlotBase& plot, QSize size, double dpi)
{
    PaintRecord painted(size, dpi);
    QPainter painter(&painted);
    plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), dpi);
    painter.end();
    std::vector<std::pair<QString, QRect>> texts;
    for (const PaintRecord::Text& text : painted.Texts())
        texts.emplace_back(text.text, text.box.toAlignedRect());
    return texts;
}
