#pragma once

// Runs one test of the running test program again in a private mount
// namespace (unshare --mount --map-root-user), after a shell command that
// changes what the test's files live on: a read-only folder, a full disk.
// The child runs in a new folder of the build tree, its working folder and
// TMPDIR; the test finds itself in the child with InChild. Skipped where
// unshare cannot make such a namespace.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KervTestPaths.h"

namespace MountNamespace {

inline const char* const kVariable = "KERV_MOUNT_NAMESPACE";

struct Mount
{
    const char* name;
    const char* command; // the shell command run in the namespace before the test
};

inline bool InChild(const Mount& mount) { return qgetenv(kVariable) == mount.name; }

inline void RunTestInside(const Mount& mount, const char* test)
{
    const auto unshare = [&](const QStringList& command, const QString& folder, QString* output) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kVariable, mount.name);
        environment.insert("TMPDIR", folder);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("unshare", QStringList{"--mount", "--map-root-user", "sh", "-c"} + command);
        const bool finished = process.waitForFinished(120000);
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    QTemporaryDir work(QStringLiteral(KERV_BINARY_DIR "/mount-namespace-XXXXXX"));
    ASSERT_TRUE(work.isValid());
    if (!unshare({mount.command}, work.path(), nullptr))
        GTEST_SKIP() << "unshare cannot make a mount namespace here";
    const QString program = QFileInfo("/proc/self/exe").symLinkTarget();
    QString output;
    EXPECT_TRUE(unshare({QString::fromLatin1(mount.command) + " && exec \"$0\" \"$@\"", program,
                         QStringLiteral("--gtest_filter=") + test},
                        work.path(), &output))
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace MountNamespace
