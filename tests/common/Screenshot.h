#pragma once

#include <QString>

class QWidget;

// Saves a picture of the widget as <build>/screenshots/<name>.png (to be
// looked at) and returns its path; empty when it could not be written.
QString SaveScreenshot(QWidget& widget, const QString& name);
