// Working copies: a private folder per process, stale folders of processes
// that ended are removed, and a termination signal takes the copies along.
#include "app/KervDoc.h"
#include "app/WorkingCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info.st_mode & 0777;
}

// A process id that no longer runs: a child that has ended and been reaped.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(WorkingCopies, LiveInAPrivateFolderOfTheProcess)
{
    const QString path = CKervDoc::MakeWorkingPath(QStringLiteral("private"));
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo info(path);
    EXPECT_TRUE(info.dir().dirName().startsWith(QStringLiteral("%1-").arg(::getpid()))) << qPrintable(path);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(info.absolutePath()), 0700u);
    QDir user = info.dir();
    user.cdUp();
    EXPECT_EQ(user.dirName(), QStringLiteral("kerv-%1").arg(::getuid()));
    EXPECT_EQ(ModeOf(user.path()), 0700u);
    QFile::remove(path);
}

TEST(WorkingCopies, FoldersOfEndedProcessesAreRemovedAndLiveOnesKept)
{
    const QString own = WorkingCopies::ProcessFolder();
    ASSERT_FALSE(own.isEmpty());
    QDir user(own);
    user.cdUp();
    const QString stale = user.filePath(QString::number(EndedProcess()));
    ASSERT_TRUE(QDir().mkpath(stale));
    QFile copy(QDir(stale).filePath(QStringLiteral("left_M0.kvd")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    const QString other = user.filePath(QStringLiteral("not-a-process"));
    ASSERT_TRUE(QDir().mkpath(other));
    WorkingCopies::RemoveStale();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(other)) << "only folders named by a process id are touched";
    QDir(other).removeRecursively();
}

// Another Kerv ending removes the user's folder once, when it is empty:
// this process, making its own folder at that moment, makes both again.
TEST(WorkingCopies, AnotherProcessEndingMeanwhileDoesNotFailTheFolder)
{
    // A temporary folder of the test's own, so that only the simulated exit
    // touches the user's folder.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString own = WorkingCopies::ProcessFolder();
    ASSERT_FALSE(own.isEmpty());
    QDir user(own);
    user.cdUp();
    const QByteArray userPath = QFile::encodeName(user.path());
    std::atomic<int> round{0};
    std::atomic<bool> done{false};
    std::thread ending([&] {
        int removedIn = 0;
        while (!done.load()) {
            const int now = round.load();
            if (now != removedIn && ::rmdir(userPath.constData()) == 0)
                removedIn = now; // one exit a round
        }
    });
    int failures = 0;
    QString reason;
    for (int i = 1; i <= 500; ++i) {
        ::rmdir(QFile::encodeName(own).constData());
        round = i;
        if (WorkingCopies::ProcessFolder(&reason).isEmpty())
            ++failures;
    }
    done = true;
    ending.join();
    EXPECT_EQ(failures, 0) << qPrintable(reason);
    EXPECT_TRUE(own.startsWith(temp.path()));
    EXPECT_FALSE(WorkingCopies::ProcessFolder().isEmpty());
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// Process ids are reused: folders that an ended process with this process's
// id left, which another process's clean-up found stale and is removing,
// never hold this process's copies.
TEST(WorkingCopies, AFolderLeftByAnEndedProcessWithTheSameIdIsNotThisProcesssFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QDir user(temp.filePath(QStringLiteral("kerv-%1").arg(::getuid())));
    // Left by the ended process: named by the id alone (earlier versions) and with a random part.
    const QStringList left = {user.filePath(QString::number(::getpid())),
                              user.filePath(QStringLiteral("%1-0123456789abcdef").arg(::getpid()))};
    for (const QString& folder : left) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile copy(QDir(folder).filePath(QStringLiteral("left_M0.kvd")));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    }
    const QString path = CKervDoc::MakeWorkingPath(QStringLiteral("mine"));
    ASSERT_FALSE(path.isEmpty());
    for (const QString& folder : left)
        QDir(folder).removeRecursively(); // the other process's clean-up
    EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(path.startsWith(user.path())) << qPrintable(path);
    QFile::remove(path);
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

TEST(WorkingCopies, ATerminationSignalRemovesTheProcessCopies)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QString path = CKervDoc::MakeWorkingPath(QStringLiteral("signalled"));
        WorkingCopies::Track(path);
        const QByteArray bytes = QFile::encodeName(path);
        if (::write(pipeEnds[1], bytes.constData(), bytes.size()) != bytes.size())
            ::_exit(3);
        ::close(pipeEnds[1]);
        ::raise(SIGTERM);
        ::_exit(2);
    }
    ::close(pipeEnds[1]);
    char buffer[4096] = {};
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    const QString path = QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
    EXPECT_TRUE(path.endsWith(QLatin1String("signalled_M0.kvd"))) << qPrintable(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

} // namespace
