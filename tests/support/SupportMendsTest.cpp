// The support library's two mends, each shown in a child process whose
// mount namespace takes away what it guards against: the boot time
// (/proc/stat reads empty) and every writable temporary folder (/tmp
// read-only, TMPDIR, TEMP and TMP unset). Skipped where unshare cannot make
// such a namespace.
#include "SupportTestEnvironment.h"

#include "tests/common/MountNamespace.h"

#include "support/BrennException.h"
#include "support/Locator.h"
#include "support/MiniDumper.h"
#include "support/Prerelease.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

namespace {

using namespace SupportTest;
namespace Diagnostics = Brenn::Prerelease;

const MountNamespace::Mount kBootTime{"boot", "mount --bind /dev/null /proc/stat"};
// /tmp read-only; the test's own folder, which may lie below it, stays writable.
const MountNamespace::Mount kTemporaryFolder{"temp", "mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && "
                                                     "mount --bind \"$PWD\" \"$PWD\" && mount -o remount,bind,rw \"$PWD\""};

using MountNamespace::InChild;
using MountNamespace::RunTestInside;

// Without a boot time, diagnostics still start: the working log carries
// 00000000000000 for it and the purge of earlier boots' logs is skipped.
TEST(SupportMends, BootTimeFailure)
{
    if (!InChild(kBootTime)) {
        RunTestInside(kBootTime, "SupportMends.BootTimeFailure");
        return;
    }
    EXPECT_THROW(Diagnostics::getBootTime(), Brenn::CGenericException);
    const QString earlier = diagnosticsFolder() + programFileName() + ".20010101000000_20010101000100_17.log";
    writeFile(earlier, "earlier boot");
    Diagnostics::setKeepLog(true);
    EXPECT_NO_THROW(Diagnostics::startDiagnostics());
    EXPECT_TRUE(QFile::exists(earlier));
    const QString log = Brenn::Locator::getLocation(LOCATION_FILE_LOG);
    EXPECT_TRUE(log.contains(programFileName() + ".00000000000000_")) << log.toStdString();
    Diagnostics::log("logged");
    EXPECT_TRUE(QFile::exists(log));
}

// Without a temporary folder there is no diagnostics folder: the log and the
// dump are skipped, never written to a path relative to the current folder.
TEST(SupportMends, NoTemporaryFolder)
{
    if (!InChild(kTemporaryFolder)) {
        RunTestInside(kTemporaryFolder, "SupportMends.NoTemporaryFolder");
        return;
    }
    const EnvironmentScope tmpdir("TMPDIR", QString());
    const EnvironmentScope temp("TEMP", QString());
    const EnvironmentScope tmp("TMP", QString());
    EXPECT_EQ(Brenn::Locator::getLocation(LOCATION_DIR_TEMP), QString());
    EXPECT_EQ(Diagnostics::getDiagnosticsFolder(), QString());
    EXPECT_EQ(Brenn::CMiniDumper::getDumpPath(QFileInfo("/proc/self/exe").symLinkTarget()), QString());
    const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Diagnostics::startDiagnostics();
    Diagnostics::log("nowhere");
    EXPECT_EQ(Brenn::Locator::getLocation(LOCATION_FILE_LOG), QString());
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

} // namespace
