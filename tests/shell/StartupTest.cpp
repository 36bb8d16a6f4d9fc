/*
 * Checks how the application starts and exits, how view template files are read, and how documents
 * opened by automation differ from the user's own. Start-up and exit append step names to one list
 * in the application, so order is checked by comparing that list. Three tests work through the
 * shell fixture, while the automation start builds its own application and calls start and exit
 * itself.
 */
#include "platform/gui/core/CommandIds.h"
#include "platform/util/Profile.h"
#include "ShellFixture.h"

#include <QFile>

TEST(Startup, StartUpAndExitRunInTheirOrder)
{
    ShellFixture f;
    EXPECT_EQ(f.app.m_steps,
              (QStringList{"support library", "usage events", "recent files", "timed backup interval", "units",
                           "preferences", "main frame", "file opened"}));
    EXPECT_EQ(f.app.m_nTimedBackupInterval, 10); // nothing stored: 10 minutes, on
    EXPECT_TRUE(f.app.m_bTimedBackup);
    EXPECT_TRUE(f.Frame().IsAutosaveRunning());
    EXPECT_EQ(f.app.RecentFiles(), QStringList{QFileInfo(f.model).absoluteFilePath()});
    // Emptied so that the next comparison sees the exit steps alone.
    f.app.m_steps.clear();
    f.app.ExitInstance();
    EXPECT_EQ(f.app.m_steps, (QStringList{"preferences deleted", "timed backup interval written", "units written",
                                         "support library stopped"}));
    // Read after exit: the default of 10 was written although nothing had been stored before.
    EXPECT_EQ(Pelix::Util::OpenPelixProfile("Preferences")->value("Timed Backup Interval").toInt(), 10);
}

TEST(Startup, AutomationStartsHidden)
{
    ShellFixture::ClearSettings();
    {
        CKervApp app;
        app.InitInstance(CKervApp::ParseCommandLine({"kerv", "--automation"}));
        EXPECT_TRUE(app.m_bAutomationMode);
        EXPECT_FALSE(app.MainFrame()->isVisible());
        EXPECT_EQ(app.m_steps.last(), "hidden for automation");
        app.ExitInstance();
    }
    // Parsing only takes the name over, so the path need not exist.
    EXPECT_EQ(CKervApp::ParseCommandLine({"kerv", "/no/such/model.kvd"}).m_sFileName, "/no/such/model.kvd");
}

TEST(Startup, ViewTemplateFilesAppendAndADamagedFileAddsNothing)
{
    ShellFixture f;
    CKervDoc& doc = f.Doc();
    doc.m_vTemplates.resize(3);
    for (int i = 0; i < 3; ++i) {
        doc.m_vTemplates[i].SetName(QStringLiteral("Template %1").arg(i));
        doc.m_vTemplates[i].m_dMaxMoment = 100.0 * i;
    }
    const QString path = f.dir.filePath("three.kvt");
    ASSERT_TRUE(CMainFrame::WriteTemplateFile(path, doc));

    // Two templates are left so that appending (2 + 3 = 5) can be told from replacing (3); those
    // read start at index 2.
    doc.m_vTemplates.resize(2);
    ASSERT_TRUE(CMainFrame::ReadTemplateFile(path, doc));
    ASSERT_EQ(doc.m_vTemplates.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.m_vTemplates[2 + i].Name(), QStringLiteral("Template %1").arg(i));
        EXPECT_EQ(doc.m_vTemplates[2 + i].m_dMaxMoment, 100.0 * i);
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString damaged = f.dir.filePath("damaged.kvt");
    auto write = [&](const QByteArray& bytes) {
        // Truncating leaves no tail of a longer earlier case, and leaving the lambda closes the
        // file before it is read.
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    // The first four bytes, read as a little-endian integer, become 0x7fffffff (2147483647); the
    // rest stays intact.
    QByteArray hugeCount = whole;
    hugeCount[0] = char(0xff);
    hugeCount[1] = char(0xff);
    hugeCount[2] = char(0xff);
    hugeCount[3] = char(0x7f);
    // The document is shared by the three cases, so a template added by any of them would break
    // the count of 5.
    for (const QByteArray& bytes : {whole.left(whole.size() / 2), hugeCount, QByteArray("xy")}) {
        write(bytes);
        EXPECT_FALSE(CMainFrame::ReadTemplateFile(damaged, doc));
        EXPECT_EQ(doc.m_vTemplates.size(), 5u);
    }
}

// Automation clients open a document of their own each, even of the same
// file, and their files stay out of the user's recent documents.
TEST(Startup, AutomationDocumentsAreTheClientsOwnAndNotRecent)
{
    // With false the fixture opens no document, so the two counted below are the automation ones.
    ShellFixture f(false);
    CKervDoc* first = f.app.OpenAutomationDocument(f.model);
    CKervDoc* second = f.app.OpenAutomationDocument(f.model);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.app.Documents().size(), 2u);
    EXPECT_TRUE(f.app.RecentFiles().isEmpty());
    EXPECT_NE(f.app.OpenDocumentFile(f.model), nullptr);
    EXPECT_EQ(f.app.RecentFiles(), QStringList{QFileInfo(f.model).absoluteFilePath()}) << "the user's own open is recent";
}
