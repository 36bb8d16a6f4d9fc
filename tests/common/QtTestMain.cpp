// Runs a window-side test program's tests inside one QApplication, with
// folders of its own. Without a platform chosen, windows go to the offscreen
// platform (no display needed).
#include "common/PrivateFolders.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateFolders folders;
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pelix");
    QApplication::setApplicationName("KervTests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
