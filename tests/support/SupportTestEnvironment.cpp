#include "SupportTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace SupportTest {

namespace {

std::unique_ptr<QTemporaryDir> G_pRoot;

class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        G_pRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kerv-support-XXXXXX");
        ASSERT_TRUE(G_pRoot->isValid());
        const QString root = G_pRoot->path();
        const QString home = root + "/home";
        for (const QString& folder : {home + "/.config", home + "/.local/share", root + "/share", root + "/etc/xdg",
                                      root + "/tmp"})
            ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/share"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/etc/xdg"));
        qputenv("TMPDIR", QFile::encodeName(root + "/tmp"));
        qunsetenv("TEMP");
        qunsetenv("TMP");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/.config");
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, root + "/etc/xdg");
    }
    void TearDown() override { G_pRoot.reset(); }
};

const auto* const G_pEnvironment = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

} // namespace

QString rootFolder()
{
    return G_pRoot->path() + '/';
}

QString tempFolder()
{
    return rootFolder() + "tmp/";
}

QString diagnosticsFolder()
{
    return tempFolder() + QStringLiteral("Pelix Diagnostics-%1/").arg(::geteuid());
}

QString makeFolder(const QString& sRelative)
{
    const QString path = rootFolder() + sRelative;
    EXPECT_TRUE(QDir().mkpath(path));
    return path.endsWith('/') ? path : path + '/';
}

void writeFile(const QString& sPath, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    QFile file(sPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString programFileName()
{
    return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
}

void setRegistryValue(Brenn::Registry::RootKey root, const QString& sKey, const QString& sName, const QVariant& value)
{
    Brenn::Registry::KeyHandle key;
    ASSERT_TRUE(Brenn::Registry::openKey(root, sKey, key, true));
    key->setValue(sName, value);
}

QString userRegistryString(const QString& sKey, const QString& sName)
{
    QString value;
    Brenn::Registry::readKeyString(Brenn::Registry::HKEY_CURRENT_USER, sKey, sName, value);
    return value;
}

EnvironmentScope::EnvironmentScope(const char* name, const QString& sValue)
    : m_name(name)
    , m_previous(qgetenv(name))
    , m_bWasSet(qEnvironmentVariableIsSet(name))
{
    if (sValue.isNull())
        qunsetenv(name);
    else
        qputenv(name, QFile::encodeName(sValue));
}

EnvironmentScope::~EnvironmentScope()
{
    if (m_bWasSet)
        qputenv(m_name.constData(), m_previous);
    else
        qunsetenv(m_name.constData());
}

} // namespace SupportTest
