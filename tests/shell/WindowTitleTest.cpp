// The program window's title: the active view's caption and the program's
// name once, as the desktop shows it.
#include "ShellFixture.h"

#include "platform/gui/ViewRegistry.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace window_title {

// The desktop adds the program's name to a title that does not end with it.
std::string AsTheDesktopShowsIt(const QString& title)
{
    const QString name = QGuiApplication::applicationDisplayName();
    return (title.endsWith(name) ? title : title + QStringLiteral(" — ") + name).toStdString();
}

TEST(WindowTitle, NamesTheViewAndTheProgramOnce)
{
    const QString testName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kerv"));  // as the program names itself
    {
        QuietShellFixture f;
        f.Frame().show();
        const QString section = f.dir.filePath(QStringLiteral("Section 2.1.kvd"));
        ASSERT_TRUE(QFile::copy(f.model, section));
        CKervDoc* doc = f.app.OpenDocumentFile(section);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(f.Frame().Views().OpenView(*doc, QStringLiteral("Materials")), nullptr);
        EXPECT_EQ(AsTheDesktopShowsIt(f.Frame().windowTitle()), "Section 2.1 : Materials — Kerv");

        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
        EXPECT_EQ(AsTheDesktopShowsIt(f.Frame().windowTitle()), "Kerv");
        Pelix::Prompter::SetQuiet(false);
    }
    QGuiApplication::setApplicationDisplayName(testName);
}

// "kerv wall.kvd": the model opens before the window shows, and the window
// names it from the start.
TEST(WindowTitle, AProgramStartedWithAFileNamesItFromTheStart)
{
    const QString testName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kerv"));
    {
        ShellFixture f;
        ASSERT_TRUE(f.Frame().isVisible());
        EXPECT_EQ(AsTheDesktopShowsIt(f.Frame().windowTitle()), "ProppedWall : Materials — Kerv");
    }
    QGuiApplication::setApplicationDisplayName(testName);
}

} // namespace window_title
