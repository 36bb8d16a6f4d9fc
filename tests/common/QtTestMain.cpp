// Runs a window-side test program's tests inside one QApplication. Without a
// platform chosen, windows go to the offscreen platform (no display needed).
// Each test process keeps its settings and its data files (backup copies of
// untitled documents) in a folder of its own, so tests run in parallel, by
// this build or another on the same machine, never read, overwrite or remove
// one another's.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    if (settingsDir.isValid()) {
        qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", settingsDir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelix");
    QApplication::setApplicationName("KervTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
