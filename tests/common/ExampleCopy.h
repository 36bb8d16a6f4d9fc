#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "KervTestPaths.h"

// A copy of a bundled example model in a temporary folder of its own, for a
// test that opens it: what the program writes beside the file it opened
// (backup copies, saves) lands there, never in the source tree.
struct ExampleCopy
{
    explicit ExampleCopy(const QString& name = QStringLiteral("ProppedWall.kvd")) : path(dir.filePath(name))
    {
        QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/examples/models/") + name, path);
    }

    QTemporaryDir dir;
    QString path;
};
