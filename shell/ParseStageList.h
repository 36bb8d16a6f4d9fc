#pragma once

#include <QList>
#include <QString>

// Reads a list of stage indices ("1 3 to 6 9", "none") into stages, and
// rewrites text as the list read ("1 3 4 5 6 9"). False when the text does
// not parse: stages and text then hold what was read before the fault.
bool ParseStageList(QList<int>& stages, QString& text);
