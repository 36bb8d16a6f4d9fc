#pragma once

// A plot drawn onto a recorder at screen resolution, for the tests that
// read what it draws.
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QRectF>
#include <QSizeF>

constexpr double c_plotDpi = 96.0;

inline Pelix::PlotRecorder RecordPlot(Pelix::PlotBase& plot, QSizeF size)
{
    Pelix::PlotRecorder rec(c_plotDpi);
    plot.Draw(rec, QRectF(QPointF(0, 0), size), c_plotDpi);
    return rec;
}
