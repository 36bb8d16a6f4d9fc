/*
 * Overrides a static analysis setting; needs a live QCoreApplication, without which
 * applicationDirPath() is empty.
 */
#include "app/DataFolder.h"

#include "calc/CKervAnalysis.h"

#include <QCoreApplication>
#include <QDir>

void UseDataFolderBesideProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kerv"));
    // canonicalPath() returns an empty string for a missing folder.
    if (folder.exists())
        CKervAnalysis::DataFileDir = folder.canonicalPath();
}
