/*
 * Paints a widget into a pixmap and writes it as PNG, replacing an earlier picture of that name.
 */
#include "common/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include "KervTestPaths.h"

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    return widget.grab().save(path) ? path : QString();
}
