#pragma once
// Each test process keeps its settings, its data files (backup copies of
// untitled documents) and its temporary files (working copies of opened
// documents) in a folder of its own, so that tests running at once, by this
// build or another on the same machine, never read, overwrite or remove one
// another's.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

class PrivateFolders
{
public:
    PrivateFolders()
    {
        if (!m_root.isValid())
            return;
        const QDir root(m_root.path());
        for (const char* name : {"config", "data", "cache", "tmp"})
            root.mkpath(QString::fromLatin1(name));
        Point("XDG_CONFIG_HOME", root.filePath("config"));
        Point("XDG_DATA_HOME", root.filePath("data"));
        Point("XDG_CACHE_HOME", root.filePath("cache"));
        Point("TMPDIR", root.filePath("tmp"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root.filePath("config"));
    }

private:
    static void Point(const char* variable, const QString& folder) { qputenv(variable, QFile::encodeName(folder)); }

    QTemporaryDir m_root;
};
