// The kerv program: opens a data file given on the command line in the
// program window; --automation starts hidden for an automation client;
// --batch-test DIR compares the results stored in the models of DIR.
#include "shell/BatchTestCommandLine.h"
#include "app/DataFolder.h"
#include "shell/ExitInLoopGuard.h"
#include "shell/KervApp.h"
#include "shell/automation/KervAutomationStartup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTextStream>

namespace {

QStringList ArgumentsAfterProgram(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// kerv --batch-test DIR [--report FILE.html]: no window, no display needed.
int RunBatchTest(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    UseDataFolderBesideProgram();
    QTextStream out(stdout);
    return BatchTestCommandLine::Run(ArgumentsAfterProgram(argc, argv), out);
}

void NameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Pelix"));
    QCoreApplication::setApplicationName(QStringLiteral("Kerv"));
    QCoreApplication::setApplicationVersion(QStringLiteral("20.0"));
}

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Kerv: embedded retaining wall analysis"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("automation"), QStringLiteral("Start hidden, for an automation client.")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A Kerv data file (.kvd or .json) to open."),
                                 QStringLiteral("[file]"));
}

// --help and --version print their text and end, with no window system.
bool HelpOrVersionRequested(const QStringList& arguments)
{
    const QStringList switches = {QStringLiteral("-h"),      QStringLiteral("--help"),    QStringLiteral("-?"),
                                  QStringLiteral("--help-all"), QStringLiteral("-v"), QStringLiteral("--version")};
    for (const QString& argument : arguments)
        if (switches.contains(argument))
            return true;
    return false;
}

int PrintHelpOrVersion(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    NameApplication();
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(application);  // prints and exits
    return 0;
}

// The automation service needs no display: without one it runs on the offscreen platform.
void RunOffscreenWithoutDisplay(const QStringList& arguments)
{
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (arguments.contains(QStringLiteral("--automation")) && noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = ArgumentsAfterProgram(argc, argv);
    if (BatchTestCommandLine::Requested(arguments))
        return RunBatchTest(argc, argv);
    if (HelpOrVersionRequested(arguments))
        return PrintHelpOrVersion(argc, argv);
    RunOffscreenWithoutDisplay(arguments);
    QApplication application(argc, argv);
    NameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Kerv"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kerv")));
    UseDataFolderBesideProgram();

    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(application);

    CKervApp app;
    if (!app.InitInstance(CKervApp::ParseCommandLine(QApplication::arguments())))
        return app.ExitInstance() == 0 ? 1 : 1;
    if (app.m_bAutomationMode && !StartAutomationService(app))
        return app.ExitInstance() == 0 ? 1 : 1;
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    const int result = ExitInLoopGuard::RunEventLoop();
    const int exitCode = app.ExitInstance();
    return result != 0 ? result : exitCode;
}
