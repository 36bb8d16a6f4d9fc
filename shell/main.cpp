// The kerv program: opens a data file given on the command line in the
// program window; --automation starts hidden for an automation client.
#include "shell/KervApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelix"));
    QApplication::setApplicationName(QStringLiteral("Kerv"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kerv"));
    QApplication::setApplicationVersion(QStringLiteral("20.0"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kerv")));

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
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
    const int result = QApplication::exec();
    const int exitCode = app.ExitInstance();
    return result != 0 ? result : exitCode;
}
