// The window system ends the program with exit(1) from inside the event loop
// when the display goes away (the X server ended), while the windows and
// documents live.
#include "shell/ExitInLoopGuard.h"
#include "ShellFixture.h"

#include <QTimer>

#include <cstdlib>

// The program ends with that status and nothing else: no abort on a heap
// torn down underneath its windows, and the timed backup is still there.
TEST(ExitInLoopGuardDeathTest, AnExitInsideTheEventLoopEndsWithItsStatusAndKeepsTheBackup)
{
    ShellFixture f;
    Pelix::Data::CTitles titles = f.Doc().ModelData().Titles();
    titles.m_sJobTitle = QStringLiteral("Edited since the last save");
    f.Doc().ModelData().SetTitle(titles);
    f.Doc().SetModifiedFlag(true);
    f.Frame().OnAutosave();
    const QString backup = f.Doc().BackupPath();
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [] { std::exit(1); });
            ExitInLoopGuard::RunEventLoop();
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(QFileInfo::exists(backup));
}
