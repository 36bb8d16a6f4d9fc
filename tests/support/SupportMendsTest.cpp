// The support library's two mends, each shown in a child process whose
// mount namespace takes away what it guards against: the boot time
// (/proc/stat reads empty) and every writable temporary folder (/tmp
// read-only, TMPDIR, TEMP and TMP unset). Skipped where unshare cannot make
// such a namespace.
#include "SupportTestEnvironment.h"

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

const char* const kMendVariable = "KERV_SUPPORT_MEND";

struct Mend
{
    const char* name;
    const char* mount; // the shell command that takes the resource away
};

const Mend kBootTime{"boot", "mount --bind /dev/null /proc/stat"};
// /tmp read-only; the test's own folder, which may lie below it, stays writable.
const Mend kTemporaryFolder{"temp", "mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && "
                                    "mount --bind \"$PWD\" \"$PWD\" && mount -o remount,bind,rw \"$PWD\""};

// Runs the test again in a private mount namespace after the mend's mount,
// in a new folder of the build tree with TMPDIR pointing there; there it
// checks the mend.
void RunInNamespace(const Mend& mend, const char* test)
{
    const auto unshare = [&](const QStringList& command, const QString& folder, QString* output) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kMendVariable, mend.name);
        environment.insert("TMPDIR", folder);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("unshare", QStringList{"--mount", "--map-root-user", "sh", "-c"} + command);
        const bool finished = process.waitForFinished(60000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    QTemporaryDir work(QStringLiteral(KERV_BINARY_DIR "/support-mend-XXXXXX"));
    ASSERT_TRUE(work.isValid());
    if (!unshare({mend.mount}, work.path(), nullptr))
        GTEST_SKIP() << "unshare cannot make a mount namespace here";
    const QString program = QFileInfo("/proc/self/exe").symLinkTarget();
    QString output;
    EXPECT_TRUE(unshare({QString::fromLatin1(mend.mount) + " && exec \"$0\" \"$@\"", program,
                         QStringLiteral("--gtest_filter=") + test},
                        work.path(), &output))
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

bool InChild(const Mend& mend) { return qgetenv(kMendVariable) == mend.name; }

// Without a boot time, diagnostics still start: the working log carries
// 00000000000000 for it and the purge of earlier boots' logs is skipped.
TEST(SupportMends, BootTimeFailure)
{
    if (!InChild(kBootTime)) {
        RunInNamespace(kBootTime, "SupportMends.BootTimeFailure");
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
        RunInNamespace(kTemporaryFolder, "SupportMends.NoTemporaryFolder");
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
