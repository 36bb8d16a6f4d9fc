#pragma once

#include "graphics/core/DrawnObstacles.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstddef>
#include <vector>

// The labels of a drawing's force arrows (struts, wall loads), kept while
// the arrows are drawn and written after everything else, each where it
// covers nothing drawn before it nor a label written before it: two arrows
// at one level get their labels apart. The input views share it.
class ForceLabels
{
public:
    // A label at an arrow's tail in a line colour index; returns its place.
    std::size_t Add(QPoint tail, const QString& line, int colour);
    // Another line of a label already added (a strut sharing its arrow).
    void AddLine(std::size_t label, const QString& line) { m_labels[label].lines << line; }
    // Writes the labels in the canvas's font, inside the area, and forgets them.
    void Draw(DrawnObstacles& canvas, const QRect& area);

private:
    struct Label
    {
        QPoint tail;
        QStringList lines;
        int colour;
    };
    std::vector<Label> m_labels;
};
