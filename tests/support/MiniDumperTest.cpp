#define BOOST_STACKTRACE_LINK
#include "SupportTestEnvironment.h"

#include "support/BaseUtil.h"
#include "support/Maintenance.h"
#include "support/MiniDumper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <boost/stacktrace.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/wait.h>

namespace {

using namespace SupportTest;

void* handlerOf(int nSignal)
{
    struct sigaction action = {};
    sigaction(nSignal, nullptr, &action);
    return (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                          : reinterpret_cast<void*>(action.sa_handler);
}

volatile int g_nAfterCrash = 0;

// Uninstrumented, so that the sanitizers let the fault itself happen.
__attribute__((noinline, no_sanitize("address", "undefined"))) void crashOnPurpose(int nSignal)
{
    if (nSignal == SIGSEGV) {
        volatile int* volatile pNowhere = nullptr;
        *pNowhere = 1;
    } else if (nSignal == SIGABRT) {
        std::abort();
    } else {
        std::raise(nSignal);
    }
    g_nAfterCrash = nSignal; // keeps the calls above from becoming tail calls
}

void startAndCrash(void* hModule, int nSignal)
{
    Brenn::Maintenance::initialise("Kerv", hModule, true, false);
    crashOnPurpose(nSignal);
}

// Ended by its signal, or (under the sanitizers, whose handler runs after
// the dumper's) by the sanitizer's error exit.
bool endedAbnormally(int status)
{
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

QStringList dumpFiles()
{
    return QDir(diagnosticsFolder()).entryList({"*.dmp"}, QDir::Files);
}

TEST(MiniDumper, HandlersOnlyWhenAskedAndRestoredAtShutdown)
{
    void* program = dlopen(nullptr, RTLD_NOW);
    const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    std::vector<void*> before;
    for (int nSignal : crashSignals)
        before.push_back(handlerOf(nSignal));

    Brenn::Maintenance::initialise("Kerv", program, false, false);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(handlerOf(crashSignals[i]), before[i]);
    Brenn::Maintenance::uninitialise();

    Brenn::Maintenance::initialise("Kerv", program, true, false);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(handlerOf(crashSignals[i]), before[i]);
    Brenn::Maintenance::uninitialise();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(handlerOf(crashSignals[i]), before[i]);
}

TEST(MiniDumperDeathTest, CrashLeavesTheDumpWithAStackTrace)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child keeps this process's addresses
    const struct
    {
        int nSignal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}};
    const QString program = Brenn::Util::getFileTitle(programFileName());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(startAndCrash(dlopen(nullptr, RTLD_NOW), c.nSignal), endedAbnormally,
                    "An error occurred in \"" + program.toStdString() + "\"\nand a diagnostic file has been saved to");
        const QStringList dumps = dumpFiles();
        ASSERT_EQ(dumps.size(), 1);
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+_" + QRegularExpression::escape(program) + "_[0-9a-f]{8}\\.dmp$")
                        .match(dumps[0])
                        .hasMatch())
            << dumps[0].toStdString();
        const QString report = QString::fromUtf8(readFile(diagnosticsFolder() + dumps[0]));
        EXPECT_TRUE(report.startsWith("Crash report of " + program + "\n"));
        EXPECT_TRUE(report.contains(QString("Signal: %1 (%2)").arg(c.nSignal).arg(c.name)));

        // The frames name their module and offset; mapped back in this
        // process, one of them is the function that crashed.
        const QRegularExpression frameLine("^#\\d+ 0x([0-9a-f]+) (\\S+)\\+0x[0-9a-f]+$",
                                           QRegularExpression::MultilineOption);
        bool bCrashFrame = false;
        int frames = 0;
        for (auto match = frameLine.globalMatch(report); match.hasNext(); ++frames) {
            const auto frame = match.next();
            // A return address may lie just past its caller's last instruction.
            const qulonglong address = frame.captured(1).toULongLong(nullptr, 16);
            for (const qulonglong candidate : {address, address - 1}) {
                const boost::stacktrace::frame named(reinterpret_cast<const void*>(candidate));
                bCrashFrame = bCrashFrame || named.name().find("crashOnPurpose") != std::string::npos;
            }
        }
        EXPECT_GE(frames, 3);
        EXPECT_TRUE(bCrashFrame) << report.left(3000).toStdString();
        EXPECT_TRUE(report.contains("\nMemory map:\n"));
    }
}

QString findSmallLibrary()
{
    for (const char* root : {"/usr/lib", "/lib"}) {
        QDirIterator libraries(root, {"libboost_stacktrace_noop.so*"}, QDir::Files, QDirIterator::Subdirectories);
        if (libraries.hasNext())
            return libraries.next();
    }
    return QString();
}

TEST(MiniDumperDeathTest, CrashStartsTheSenderBesideTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString library = findSmallLibrary();
    ASSERT_FALSE(library.isEmpty()) << "libboost-stacktrace-dev provides the library used as the module";
    const QString folder = makeFolder("sender bin");
    const QString module = folder + "KervModule.so";
    ASSERT_TRUE(QFile::copy(library, module));
    const QString arguments = folder + "sender-arguments.txt";
    writeFile(folder + "Crashferry.exe", ("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + arguments + "'\n").toUtf8());
    ASSERT_TRUE(QFile::setPermissions(folder + "Crashferry.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // That module has no version block.
    EXPECT_EXIT(startAndCrash(dlopen(module.toUtf8().constData(), RTLD_NOW), SIGSEGV), endedAbnormally,
                ::testing::Not(::testing::HasSubstr("An error occurred")));
    for (int wait = 0; wait < 100 && readFile(arguments).isEmpty(); ++wait)
        QThread::msleep(100);
    EXPECT_EQ(QString::fromUtf8(readFile(arguments)), folder + "Crashferry.exe\n" + module + "\n");
    EXPECT_TRUE(dumpFiles().filter(QRegularExpression("^UnknownVersion_KervModule_[0-9a-f]{8}\\.dmp$")).size() == 1)
        << dumpFiles().join(' ').toStdString();
}

// Two builds of one version, in two places, keep a dump each; one program
// always names the same dump, which the next start looks for.
TEST(MiniDumper, ProgramsInTwoPlacesKeepTheirOwnDumps)
{
    const QString library = findSmallLibrary();
    ASSERT_FALSE(library.isEmpty());
    const QString installed = makeFolder("installed") + "Kerv";
    const QString built = makeFolder("build tree") + "Kerv";
    ASSERT_TRUE(QFile::copy(library, installed));
    ASSERT_TRUE(QFile::copy(library, built));
    const QString installedDump = Brenn::CMiniDumper::getDumpPath(installed);
    const QString builtDump = Brenn::CMiniDumper::getDumpPath(built);
    EXPECT_TRUE(installedDump.startsWith(diagnosticsFolder() + "UnknownVersion_Kerv_")) << installedDump.toStdString();
    EXPECT_NE(installedDump, builtDump);
    EXPECT_EQ(Brenn::CMiniDumper::getDumpPath(installed), installedDump);
}

// A diagnostics folder that cannot be used (here a file stands in its place)
// loses the dump, and the crash says so instead of saying nothing.
TEST(MiniDumperDeathTest, CrashWithoutAUsableFolderSaysNoDumpWasSaved)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    QString folder = diagnosticsFolder();
    folder.chop(1);
    const QString aside = folder + " aside";
    ASSERT_TRUE(!QFileInfo::exists(folder) || QDir().rename(folder, aside));
    writeFile(folder, "not a folder");
    const QString program = Brenn::Util::getFileTitle(programFileName());
    EXPECT_EXIT(startAndCrash(dlopen(nullptr, RTLD_NOW), SIGSEGV), endedAbnormally,
                "An error occurred in \"" + program.toStdString() + "\"\nand no diagnostic file could be saved in\n\""
                    + folder.toStdString() + "/\"");
    EXPECT_EQ(QString::fromUtf8(readFile(folder)), "not a folder");
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(!QFileInfo::exists(aside) || QDir().rename(aside, folder));
}

} // namespace
