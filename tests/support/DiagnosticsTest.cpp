#include "SupportTestEnvironment.h"

#include "support/AssertionDisplay.h"
#include "support/BaseUtil.h"
#include "support/BrennException.h"
#include "support/Locator.h"
#include "support/Maintenance.h"
#include "support/Prerelease.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace SupportTest;
namespace Diagnostics = Brenn::Prerelease;

const QString kSwitchKey = "Software\\Pelix Ltd.\\Kerv";

class RecordingDisplay : public Brenn::IAssertionDisplay
{
public:
    RecordingDisplay() { Brenn::setAssertionDisplay(this); }
    ~RecordingDisplay() override { Brenn::setAssertionDisplay(nullptr); }
    void showAssertion(const QString& sText, const QString& sCaption) override
    {
        texts << sText;
        captions << sCaption;
    }
    QStringList texts;
    QStringList captions;
};

QString decodeLog(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QString bootTimeText()
{
    return QDateTime::fromSecsSinceEpoch(Diagnostics::getBootTime(), Qt::UTC).toString("yyyyMMddHHmmss");
}

QString workingLog()
{
    return Brenn::Locator::getLocation(LOCATION_FILE_LOG);
}

QString finalLog()
{
    return Brenn::Locator::getLocation(LOCATION_FILE_FINALLOG);
}

TEST(Diagnostics, OffWritesNothing)
{
    Diagnostics::log("nothing\n");
    Diagnostics::logFormat(L"nothing %d\n", 1);
    EXPECT_FALSE(QDir(diagnosticsFolder()).exists());
}

// The diagnostics folder is the user's own: made 0700, narrowed when it is
// wider, and never used when something else holds its place (a link,
// a file, another user's folder), so that nothing is logged there.
TEST(Diagnostics, FolderIsPrivateToTheUser)
{
    const QString folder = diagnosticsFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("Pelix Diagnostics-%1/").arg(::geteuid())));
    const QString place = folder.chopped(1);
    const QByteArray path = QFile::encodeName(place);
    const auto mode = [&] {
        struct stat info{};
        return ::lstat(path.constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const auto clear = [&] {
        QFile::remove(place);
        QDir(place).removeRecursively();
    };

    clear();
    EXPECT_TRUE(Diagnostics::createDiagnosticsFolder());
    EXPECT_EQ(mode(), 0700);
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    EXPECT_TRUE(Diagnostics::createDiagnosticsFolder());
    EXPECT_EQ(mode(), 0700) << "a folder of the user's that others could enter is narrowed";

    const QString elsewhere = makeFolder("elsewhere");
    struct Case
    {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a link to another folder", [&] { return QFile::link(elsewhere.chopped(1), place); }},
        {"a file", [&] { writeFile(place, "not a folder"); return true; }},
        {"another user's folder", [&] {
             return ::geteuid() == 0 && QDir().mkdir(place) && ::chown(path.constData(), 65534, 65534) == 0;
         }},
    };
    Diagnostics::startDiagnostics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        if (!c.make())
            continue; // another user's folder needs root to make
        EXPECT_FALSE(Diagnostics::createDiagnosticsFolder());
        Diagnostics::log("kept to the user");
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        EXPECT_FALSE(QFile::exists(workingLog()));
    }
    Diagnostics::stopDiagnostics();
    clear();
}

TEST(Diagnostics, LogPathsNameModuleBootStartAndProcess)
{
    const QString module = programFileName();
    EXPECT_EQ(finalLog(), diagnosticsFolder() + module + ".log");
    const QRegularExpression working("^" + QRegularExpression::escape(diagnosticsFolder() + module) + "\\."
                                     + bootTimeText() + "_\\d{14}_" + QString::number(::getpid()) + "\\.log$");
    EXPECT_TRUE(working.match(workingLog()).hasMatch()) << workingLog().toStdString();
    EXPECT_EQ(Brenn::Locator::getLocation(LOCATION_FILE_WORKINGLOG), workingLog());
    // The name is fixed by the first request.
    sleep(1);
    EXPECT_EQ(Diagnostics::getWorkingLogPath(module), workingLog());
}

TEST(Diagnostics, LogFileIsUtf16WithHeaderOnceAndCrlfLines)
{
    Diagnostics::startDiagnostics();
    Diagnostics::log("first line\n\n\n");
    Diagnostics::log("second\nthird");
    const QByteArray bytes = readFile(workingLog());
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = decodeLog(bytes);
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));
    const QStringList lines = text.split("\r\n");
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("Diagnostics started (LOCAL time): "));
    EXPECT_TRUE(lines[1].startsWith("UTC time: "));
    EXPECT_EQ(text.count("Diagnostics started"), 1);
    EXPECT_TRUE(lines.contains("::HostName=" + Brenn::Util::getComputerName()));
    EXPECT_TRUE(lines.contains("PathLocation::LOCATION_FILE_MODULE=" + Brenn::Locator::getLocation(LOCATION_FILE_MODULE)));
    const int separator = lines.indexOf(":-------------------------");
    ASSERT_GT(separator, 0);
    const QRegularExpression stamp("^\\[\\d\\d:\\d\\d:\\d\\d\\] ");
    const QStringList body = lines.mid(separator + 1);
    ASSERT_EQ(body.size(), 5);
    EXPECT_EQ(body[0], ":");
    EXPECT_TRUE(stamp.match(body[1]).hasMatch());
    EXPECT_TRUE(body[1].endsWith(" first line"));
    EXPECT_TRUE(stamp.match(body[2]).hasMatch());
    EXPECT_TRUE(body[2].endsWith(" second"));
    EXPECT_EQ(body[3], "third");
    EXPECT_EQ(body[4], QString()) << "the file ends with a line end";
}

TEST(Diagnostics, HeaderTimeZoneLinesInWindowsBiasMinutes)
{
    const struct
    {
        const char* tz;
        QStringList lines;
    } cases[] = {
        {"CCC+3", {"Timezone name: CCC no DST", "Standard bias: 3.0 (180)"}},
        {"IST-5:30", {"Timezone name: IST no DST", "Standard bias: -5.5 (-330)"}},
        // Daylight saving all year: UTC+10 standard, UTC+11 in summer.
        {"AAA-10BBB,0/0,J365/25",
         {"DST active. Timezone: BBB", "Standard Timezone name: AAA", "Standard bias: -10.0", "Daylight bias: -1.0"}},
    };
    for (const auto& c : cases) {
        const EnvironmentScope tz("TZ", c.tz);
        tzset();
        const QStringList header = Diagnostics::getLogHeaderLines();
        EXPECT_EQ(header.mid(2, c.lines.size()), c.lines) << c.tz;
    }
    tzset();
}

TEST(Diagnostics, StartPurgesWorkingLogsOfEarlierBoots)
{
    const QString module = programFileName();
    const QString folder = diagnosticsFolder();
    const struct
    {
        QString name;
        bool bKept;
    } files[] = {
        {module + ".20010101000000_20010101000100_17.log", false},
        {module.toUpper() + ".20010101000000_20010101000100_18.log", false},
        {module + "." + bootTimeText() + "_20990101000000_19.log", true},
        {module + ".log", true},
        {"Other.exe.20010101000000_20010101000100_17.log", true},
        {module + ".20010101000000.txt", true},
    };
    for (const auto& file : files)
        writeFile(folder + file.name, "old");
    Diagnostics::startDiagnostics();
    for (const auto& file : files)
        EXPECT_EQ(QFile::exists(folder + file.name), file.bKept) << file.name.toStdString();
}

TEST(Diagnostics, StopTurnsTheWorkingLogIntoTheFinalLog)
{
    writeFile(finalLog(), "previous run");
    Diagnostics::startDiagnostics();
    Diagnostics::log("this run");
    Diagnostics::stopDiagnostics();
    EXPECT_FALSE(QFile::exists(workingLog()));
    EXPECT_TRUE(decodeLog(readFile(finalLog())).contains(" this run\r\n"));

    // Checks and the console stay; the file does not.
    EXPECT_TRUE(Diagnostics::checksEnabled());
    EXPECT_TRUE(Diagnostics::isLoggingToConsole());
    EXPECT_FALSE(Diagnostics::isLoggingToFile());
    Diagnostics::log("after the stop");
    EXPECT_FALSE(QFile::exists(workingLog()));
}

TEST(Diagnostics, AssertionReportShowsAndLogsTheCheck)
{
    RecordingDisplay display;
    EXPECT_TRUE(BRENN_CHECK(1 + 1 == 2, "fine"));
    EXPECT_TRUE(display.texts.isEmpty()) << "checks are off";

    Diagnostics::startDiagnostics();
    const int line = __LINE__ + 1;
    EXPECT_FALSE(BRENN_CHECK(false, "m_bValid"));
    ASSERT_EQ(display.texts.size(), 1);
    const QString module = Brenn::Util::getFileTitle(programFileName());
    EXPECT_EQ(display.captions[0], "Assertion Failure: " + module);
    const QString head = QString("Module : <%1>\nAssertion : <m_bValid>\nFile : <DiagnosticsTest.cpp>\nLine : %2\n\n")
                             .arg(module)
                             .arg(line);
    EXPECT_TRUE(display.texts[0].startsWith(head)) << display.texts[0].toStdString();
    const QStringList stack = display.texts[0].mid(head.size()).split('\n');
    EXPECT_GE(stack.size(), 2);
    EXPECT_LE(stack.size(), 50);
    EXPECT_FALSE(display.texts[0].endsWith('\n'));

    const QString log = decodeLog(readFile(workingLog()));
    EXPECT_TRUE(log.contains(QString("] DiagnosticsTest.cpp(%1): Assertion in \"%2\" (m_bValid).\r\n").arg(line).arg(module)));
}

TEST(Diagnostics, ErrorMessagesOfExceptions)
{
    const struct
    {
        Brenn::CGenericException exception;
        QString expected;
    } cases[] = {
        {{"x", "y"}, "Error : x (y)."},
        {{"x", ""}, "Error : x."},
        {{"Unable to retrieve net statistics", ""}, "Error : Unable to retrieve net statistics."},
    };
    for (const auto& c : cases) {
        wchar_t buffer[64] = L"unchanged";
        unsigned int helpContext = 7;
        ASSERT_TRUE(c.exception.GetErrorMessage(buffer, 64, &helpContext));
        EXPECT_EQ(QString::fromWCharArray(buffer), c.expected);
        EXPECT_EQ(helpContext, 0u);
        EXPECT_EQ(QString::fromUtf8(c.exception.what()), c.expected);
    }
    wchar_t shortBuffer[5] = L"abcd";
    ASSERT_TRUE(cases[0].exception.GetErrorMessage(shortBuffer, 5));
    EXPECT_EQ(QString::fromWCharArray(shortBuffer), "Erro");
    ASSERT_TRUE(cases[0].exception.GetErrorMessage(shortBuffer, 0));
    EXPECT_EQ(QString::fromWCharArray(shortBuffer), "Erro");
}

TEST(Diagnostics, JoinLines)
{
    EXPECT_EQ(Brenn::Util::joinLines({}, '\n'), QString());
    EXPECT_EQ(Brenn::Util::joinLines({"A", "B"}, '\n'), "A\nB");
    EXPECT_EQ(Brenn::Util::joinLines({"A", "", ""}, '\n'), "A");
}

struct StartupCase
{
    const char* name;
    QVariant debugStartup;
    QVariant assertStartup;
    bool bDiagnostics;
    bool bChecks;
};

void PrintTo(const StartupCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupSwitches : public ::testing::TestWithParam<StartupCase>
{
};

TEST_P(StartupSwitches, OnlyTheValueOneCounts)
{
    const StartupCase& c = GetParam();
    if (c.debugStartup.isValid())
        setRegistryValue(Brenn::Registry::HKEY_CURRENT_USER, kSwitchKey, "DebugStartup", c.debugStartup);
    if (c.assertStartup.isValid())
        setRegistryValue(Brenn::Registry::HKEY_CURRENT_USER, kSwitchKey, "AssertStartup", c.assertStartup);
    Brenn::Maintenance::initialise("Kerv", dlopen(nullptr, RTLD_NOW), false, true);
    EXPECT_EQ(Diagnostics::isLoggingToFile(), c.bDiagnostics);
    EXPECT_EQ(Diagnostics::isLoggingToConsole(), c.bDiagnostics);
    EXPECT_EQ(Diagnostics::checksEnabled(), c.bChecks);
    Brenn::Maintenance::uninitialise();
}

INSTANTIATE_TEST_SUITE_P(Maintenance, StartupSwitches,
                         ::testing::Values(StartupCase{"NoSwitches", QVariant(), QVariant(), false, false},
                                           StartupCase{"DebugOne", 1, QVariant(), true, true},
                                           StartupCase{"DebugTwo", 2, QVariant(), false, false},
                                           StartupCase{"DebugOneAsText", QString("1"), 0, true, true},
                                           StartupCase{"AssertOne", QVariant(), 1, false, true},
                                           StartupCase{"AssertTwo", 0, 2, false, false}),
                         [](const ::testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

TEST(Maintenance, FirstStartPurgesOldLogsWhateverTheKeepLogArgument)
{
    const QString old = diagnosticsFolder() + programFileName() + ".20010101000000_20010101000100_1.log";
    writeFile(old, "old");
    setRegistryValue(Brenn::Registry::HKEY_CURRENT_USER, kSwitchKey, "DebugStartup", 1);
    Brenn::Maintenance::initialise("Kerv", dlopen(nullptr, RTLD_NOW), false, false);
    EXPECT_FALSE(QFile::exists(old));
    Diagnostics::log("kept nowhere");
    Brenn::Maintenance::uninitialise();
    // Without keep-log the working log stays and no final log is made.
    EXPECT_TRUE(QFile::exists(workingLog()));
    EXPECT_FALSE(QFile::exists(finalLog()));
}

TEST(Maintenance, StateBetweenStartAndStop)
{
    void* program = dlopen(nullptr, RTLD_NOW);
    Brenn::Maintenance::initialise("Kerv", program, false, true);
    EXPECT_EQ(Brenn::Maintenance::getApplicationName(), "Kerv");
    EXPECT_EQ(Brenn::Maintenance::getCurrentModule(), program);
    EXPECT_EQ(Brenn::Registry::getRemoteConfigurableApplication(), "Kerv");
    Brenn::Maintenance::uninitialise();
    EXPECT_TRUE(Brenn::Maintenance::getApplicationName().isEmpty());
    EXPECT_EQ(Brenn::Maintenance::getCurrentModule(), nullptr);
}

} // namespace
