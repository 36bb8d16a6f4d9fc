// The kerv program: opens a data file given on the command line in the
// program window; --automation starts hidden for an automation client;
// --batch-test DIR compares the results stored in the models of DIR.
#include "shell/BatchTestCommandLine.h"
#include "app/DataFolder.h"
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

} // namespace

int main(int argc, char** argv)
{
    if (BatchTestCommandLine::Requested(ArgumentsAfterProgram(argc, argv)))
        return RunBatchTest(argc, argv);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelix"));
    QApplication::setApplicationName(QStringLiteral("Kerv"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kerv"));
    QApplication::setApplicationVersion(QStringLiteral("20.0"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kerv")));
    UseDataFolderBesideProgram();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kerv: embedded retaining wall analysis"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("automation"), QStringLiteral("Start hidden, for an automation client.")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A Kerv data file (.kvd or .json) to open."),
                                 QStringLiteral("[file]"));
    parser.process(application);

    CKervApp app;
    if (!app.InitInstance(CKervApp::ParseCommandLine(QApplication::arguments())))
        return app.ExitInstance() == 0 ? 1 : 1;
    if (app.m_bAutomationMode && !StartAutomationService(app))
        return app.ExitInstance() == 0 ? 1 : 1;
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    const int result = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return result != 0 ? result : exitCode;
}
