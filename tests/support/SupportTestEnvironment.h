#pragma once

#include "support/private/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every test of the support library runs in one temporary home: HOME, the
// XDG folders, TMPDIR and both settings scopes point into a temporary
// folder made before the first test, so nothing touches the user's files.
namespace SupportTest {

QString rootFolder();
// The temporary folder (TMPDIR), ending in "/".
QString tempFolder();
// "<TMPDIR>/Pelix Diagnostics-<user id>/".
QString diagnosticsFolder();
// A new empty folder below the root, ending in "/".
QString makeFolder(const QString& sRelative);
void writeFile(const QString& sPath, const QByteArray& content);
QByteArray readFile(const QString& sPath);
// The file name with extension of the running test program.
QString programFileName();

void setRegistryValue(Brenn::Registry::RootKey root, const QString& sKey, const QString& sName, const QVariant& value);
QString userRegistryString(const QString& sKey, const QString& sName);

// Sets or unsets (null text) an environment variable for a scope.
class EnvironmentScope
{
public:
    EnvironmentScope(const char* name, const QString& sValue);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    QByteArray m_name;
    QByteArray m_previous;
    bool m_bWasSet;
};

} // namespace SupportTest
