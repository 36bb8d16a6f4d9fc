// The offline help: every help topic the program names has a page, the
// pages' links resolve, F1 in the views of the bundled example opens the
// page of the view, and the help window works without a network.
#include "common/Screenshot.h"
#include "input/DlgMaterialWizard.h"
#include "input/Gateway.h"
#include "input/IntegralBridgeView.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "reports/PageSetup.h"
#include "shell/HelpWindow.h"
#include "shell/PropertyPanes.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QMenu>
#include <QToolButton>

#include <set>
#include "KervTestPaths.h"

namespace {

// The pages as the program finds them beside its data in the build tree.
const QString kPages = QStringLiteral(KERV_BINARY_DIR "/share/kerv/help");

QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every help topic number written in the program's sources: the topics
// views set, the topics tables and frames return, and those shown directly.
std::set<int> TopicsNamedInCode()
{
    const QRegularExpression setTopic(QStringLiteral("SetTopic\\([^;]*?,\\s*(?:k\\w+|(\\d+))\\)"));
    const QRegularExpression constant(QStringLiteral("constexpr int k\\w*HelpTopic\\w* = (\\d+);"));
    const QRegularExpression helpFunction(QStringLiteral("HelpTopic\\(\\) const(?: override)?\\s*\\{"));
    const QRegularExpression returned(QStringLiteral("return (\\d+);"));
    std::set<int> topics;
    for (const char* folder : {"app", "graphics", "input", "platform", "reports", "shell", "stability"}) {
        QDirIterator it(QStringLiteral(KERV_SOURCE_DIR "/") + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = ReadAll(it.next());
            for (const QRegularExpression* re : {&setTopic, &constant}) {
                for (auto m = re->globalMatch(text); m.hasNext();) {
                    const auto match = m.next();
                    if (!match.captured(1).isEmpty())
                        topics.insert(match.captured(1).toInt());
                }
            }
            for (auto m = helpFunction.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                // Up to the first closing brace: the end of the body or of its switch.
                const qsizetype end = text.indexOf(QLatin1Char('}'), match.capturedEnd());
                const QString body = text.mid(match.capturedEnd(), end - match.capturedEnd());
                for (auto r = returned.globalMatch(body); r.hasNext();)
                    topics.insert(r.next().captured(1).toInt());
            }
        }
    }
    topics.erase(0);
    return topics;
}

HelpWindow* OpenHelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<HelpWindow*>(widget); help && help->isVisible())
            return help;
    }
    return nullptr;
}

// Where the keyboard goes in a view: its first control that takes focus.
QWidget& FocusTarget(QWidget& view)
{
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(&view))
            return *child;
    }
    return view;
}

// F1 on the widget; the page the help window then shows ("" for none).
QString PageAfterF1(QWidget& widget)
{
    widget.setFocus();
    QTest::keyClick(&widget, Qt::Key_F1);
    HelpWindow* help = OpenHelpWindow();
    return help ? help->CurrentPage() : QString();
}

} // namespace

TEST(Help, EveryTopicTheProgramNamesHasAPage)
{
    const std::set<int> topics = TopicsNamedInCode();
    // The scan sees the topics of tables, frames, forms, reports and plots.
    for (int topic : {130, 151, 163, 165, 166, 167, 168, 184, 189, 195, 196, 204, 214, 215, 223, 1140})
        EXPECT_TRUE(topics.count(topic)) << topic;
    HelpWindow::SetPagesFolder(kPages);
    HelpWindow help;
    for (int topic : topics) {
        const QString page = help.TopicPage(topic);
        EXPECT_FALSE(page.isEmpty()) << "topic " << topic << " has no page";
        EXPECT_TRUE(QFileInfo::exists(kPages + "/" + page)) << "topic " << topic << ": " << page.toStdString();
    }
    EXPECT_FALSE(help.ShowTopic(999999));
    EXPECT_EQ(help.CurrentPage(), "index.md");
    HelpWindow::SetPagesFolder(QString());
}

TEST(Help, EveryPageIsListedAndEveryLinkResolves)
{
    HelpWindow::SetPagesFolder(kPages);
    HelpWindow help;
    const QStringList listed = help.Search(QString());
    const QRegularExpression link(QStringLiteral("\\]\\(([^)#\\s]*)(#[^)]*)?\\)"));
    for (const QString& page : QDir(kPages).entryList({"*.md"}, QDir::Files)) {
        EXPECT_TRUE(listed.contains(page)) << page.toStdString() << " is not in contents.txt";
        const QString text = ReadAll(kPages + "/" + page);
        EXPECT_TRUE(text.startsWith("# ")) << page.toStdString() << " has no title";
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (target.isEmpty() || target.startsWith("http"))
                continue;
            EXPECT_TRUE(QFileInfo::exists(kPages + "/" + target)) << page.toStdString() << " -> " << target.toStdString();
        }
    }
    for (const QString& page : listed)
        EXPECT_TRUE(QFileInfo::exists(kPages + "/" + page)) << page.toStdString();
    // The search narrows the list to the pages holding every word.
    const QStringList found = help.Search("Mindlin ZENF");
    EXPECT_FALSE(found.isEmpty());
    EXPECT_LT(found.size(), listed.size());
    HelpWindow::SetPagesFolder(QString());
}

TEST(Help, F1InTheViewsOfTheExampleOpensTheirPages)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    // The pages come from beside the program's data in the build tree.
    EXPECT_EQ(QDir(HelpWindow::PagesFolder()).canonicalPath(),
              QDir(QStringLiteral(KERV_BINARY_DIR "/share/kerv/help")).canonicalPath());
    struct Case
    {
        const char* view;
        const char* page;
    };
    const Case cases[] = {
        {"Materials", "materials.md"},           {"Struts", "struts-mefp.md"},
        {"Surcharges", "surcharges-wall-loads.md"}, {"Analysis data", "analysis-options.md"},
        {"Convergence control", "convergence.md"}, {"Graphical Output", "plots.md"},
        {"Output", "report.md"},                 {"Solution Progress", "analysis.md"},
        {"Spring Lengths", "water-spring-lengths.md"},
    };
    for (const Case& c : cases) {
        QWidget* view = frame.Views().OpenView(doc, QString::fromLatin1(c.view));
        ASSERT_NE(view, nullptr) << c.view;
        QTest::qWait(10);
        EXPECT_EQ(PageAfterF1(FocusTarget(*view)), c.page) << c.view;
    }
    // The Titles view, then the frame itself (its status bar names no topic of its own).
    QWidget* titles = frame.Views().OpenView(doc, frame.Views().TitlesView());
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(PageAfterF1(FocusTarget(*titles)), "titles.md");
    // The Titles, Units and Preferences panes (Home > Global Data), on a row of their grids.
    for (const int command : {ID_DATA_TITLES, ID_GLOBAL_UNITS, ID_TOOLS_PREFERENCES}) {
        ASSERT_TRUE(frame.Commands().Execute(command));
        QTest::qWait(10);
    }
    for (const int pane : {1, 2, 3})
        EXPECT_EQ(PageAfterF1(FocusTarget(frame.PropertyPane(pane)->Grid())), "titles.md") << "pane " << pane;
    EXPECT_EQ(PageAfterF1(*frame.statusBar()), "main-window.md");
    // The explorer pane.
    EXPECT_EQ(PageAfterF1(frame.Explorer()), "explorer.md");

    // A dialog: the print selection, and its stage list with its own page.
    PageSetup dialog(PrintSelection::Availability{}, &frame);
    dialog.show();
    QTest::qWait(10);
    EXPECT_EQ(PageAfterF1(FocusTarget(dialog)), "report.md");
    auto* stageList = dialog.findChild<QLineEdit*>();
    ASSERT_NE(stageList, nullptr);
    EXPECT_EQ(PageAfterF1(*stageList), "stage-lists.md");
    dialog.close();

    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    // Back returns to the page before.
    help->Browser().backward();
    EXPECT_EQ(help->CurrentPage(), "report.md");
    help->ShowTopic(0);
    help->resize(1000, 700);
    QTest::qWait(50);
    SaveScreenshot(*help, "shell_help_contents");
    help->ShowPage("getting-started.md");
    QTest::qWait(20);
    SaveScreenshot(*help, "shell_help_getting_started");
}

// Node Data opened by the command that shows nodes, the wall or the soil
// zones (nodes entered by hand): F1 opens the page of what it shows, and the
// nodes' page beside the water. Opened by node generation, after the
// graphical input showed the soil zones, it shows the nodes.
TEST(Help, F1InNodeDataOpensThePageOfWhatItShows)
{
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    ASSERT_TRUE(frame.Commands().Execute(ID_STAGE_SOIL_ZONES));
    ASSERT_TRUE(frame.Commands().Execute(ID_GENERATE_NODES));
    QWidget* generated = frame.Views().GetView(doc, QStringLiteral("Node Data"));
    ASSERT_NE(generated, nullptr);
    QTest::qWait(10);
    EXPECT_EQ(PageAfterF1(FocusTarget(*generated)), "nodes.md");
    frame.Views().CloseView(doc, QStringLiteral("Node Data"));

    doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
    doc.m_nCurrentStage = 1;
    const std::pair<int, const char*> commands[] = {
        {ID_STAGE_WALL, "wall.md"}, {ID_STAGE_SOIL_ZONES, "soil-zones.md"}, {ID_LEVELS_AT_NODES, "nodes.md"},
        {ID_STAGE_WATER, "nodes.md"}};
    for (const auto& [command, page] : commands) {
        ASSERT_TRUE(frame.Commands().Execute(command)) << command;
        QWidget* view = frame.Views().GetView(doc, QStringLiteral("Node Data"));
        ASSERT_NE(view, nullptr) << command;
        QTest::qWait(10);
        EXPECT_EQ(PageAfterF1(FocusTarget(*view)), page) << command;
    }
}

TEST(Help, F1InEveryFormAndDialogOpensItsOwnPage)
{
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    struct Case
    {
        const char* view;
        const char* page;
    };
    const Case forms[] = {
        {"Partial factor sets", "partial-factors.md"},     {"Specification", "node-generation.md"},
        {"Seismic analysis options", "seismic.md"},        {"Integral bridge analysis data", "integral-bridge.md"},
        {"Stage Operations", "stages.md"},                 {"Seismic material properties", "materials.md"},
    };
    for (const Case& c : forms) {
        QWidget* view = frame.Views().OpenView(doc, QString::fromLatin1(c.view));
        ASSERT_NE(view, nullptr) << c.view;
        QTest::qWait(10);
        EXPECT_EQ(PageAfterF1(FocusTarget(*view)), c.page) << c.view;
    }

    // Dialogs the user reaches inside forms and the wizard.
    CDlgMaterialWizard material(doc, &frame);
    CIBA_AdvancedOptionsDlg advanced(IntegralBridgeValues{}, doc, &frame);
    const std::pair<QDialog*, const char*> shown[] = {{&material, "materials.md"}, {&advanced, "integral-bridge.md"}};
    for (const auto& [dialog, page] : shown) {
        dialog->show();
        QTest::qWait(10);
        EXPECT_EQ(PageAfterF1(FocusTarget(*dialog)), page) << qPrintable(dialog->windowTitle());
        dialog->close();
    }

    // Modal dialogs run by their commands (shown only when not quiet): F1 in
    // them, then Cancel. The help opens over the dialog, as a window of its
    // own that takes input while the dialog waits, and stays open after it.
    Pelix::Prompter::SetQuiet(false);
    const Case commands[] = {{"stability check", "stability.md"},
                             {"new model wizard", "new-model-wizard.md"},
                             {"welcome screen", "getting-started.md"}};
    const int ids[] = {ID_ANALYSIS_STABILITYCHECK, ID_FILE_NEW, ID_HELP_WELCOME};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        QString page;
        bool helpUsable = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !page.isEmpty())
                return;
            answer.stop();
            QWidget& target = FocusTarget(*dialog);
            target.setFocus();
            QTest::keyClick(&target, Qt::Key_F1);
            auto* help = dialog->findChild<HelpWindow*>();
            page = help ? help->CurrentPage() : QStringLiteral("(none)");
            helpUsable = help && help->isVisible() && help->isWindow();
            dialog->reject();
        });
        answer.start(10);
        frame.Commands().Execute(ids[i]);
        EXPECT_EQ(page, QString::fromLatin1(commands[i].page)) << commands[i].view;
        EXPECT_TRUE(helpUsable) << commands[i].view;
        HelpWindow* kept = OpenHelpWindow();
        EXPECT_TRUE(kept && kept->CurrentPage() == page) << commands[i].view << ": the help closed with the dialog";
    }
}

// The pages name commands as the user finds them: "**Home > Analyse >
// Analyse**" is the Home tab, the Analyse panel, the Analyse button;
// "**File > Save As**" the File menu. Every such path leads to a command
// that works on the analysed example (one of "A / B" each).
TEST(Help, EveryCommandAPageNamesIsWhereItSaysAndWorks)
{
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    ASSERT_TRUE(f.Analyse());
    f.Doc().m_nCurrentStage = 1;
    // Several pages name commands of the graphical input (Dig/Fill): it is open, as they say.
    ASSERT_NE(frame.Views().OpenView(f.Doc(), IDS_GRAPHICAL_INPUT), nullptr);

    auto plain = [](QString label) { return label.remove('&').remove("...").simplified(); };
    QHash<QString, int> commands; // "Category > Panel > Label" or "File > Label"
    for (const Pelix::Ribbon::Element& e : frame.Ribbon().Inventory()) {
        const QString place = e.m_sPanel.isEmpty() ? e.m_sCategory : e.m_sCategory + " > " + e.m_sPanel;
        commands.insert(place + " > " + plain(e.m_sLabel), e.m_nID);
    }

    const QRegularExpression path(QStringLiteral("\\*\\*((?:Home|Graphical Output|File) > [^*]+)\\*\\*"));
    int named = 0;
    for (const QString& page : QDir(kPages).entryList({"*.md"}, QDir::Files)) {
        const QString text = ReadAll(kPages + "/" + page);
        for (auto m = path.globalMatch(text); m.hasNext();) {
            QStringList parts = m.next().captured(1).simplified().split(" > ");
            if (parts.size() < 2 || (parts.front() != "File" && parts.size() < 3))
                continue; // a tab or panel named as a place
            const QString prefix = QStringList(parts.mid(0, parts.size() - 1)).join(" > ");
            for (const QString& label : parts.back().split(" / ")) {
                const QString key = prefix + " > " + plain(label);
                ++named;
                ASSERT_TRUE(commands.contains(key)) << page.toStdString() << ": " << key.toStdString();
                const int id = commands.value(key);
                EXPECT_TRUE(id > 0 && frame.Commands().Query(id).m_bEnabled) << page.toStdString() << ": " << key.toStdString();
            }
        }
    }
    EXPECT_GT(named, 20);
    f.Doc().SetModifiedFlag(false);
}

// The Help menu's items that the program leaves out (online services of
// Pelix) are named with the reason where a user reads: the main window's
// help page and the README's list of what the program does not do.
TEST(Help, TheHelpItemsLeftOutAreNamedWithTheReason)
{
    QuietShellFixture f(false);
    QMenu* help = nullptr;
    for (auto* button : f.Frame().Ribbon().findChildren<QToolButton*>())
        if (button->text() == "Help")
            help = button->menu();
    ASSERT_NE(help, nullptr);
    const QString page = ReadAll(kPages + "/main-window.md").simplified();
    const QString readme = ReadAll(QStringLiteral(KERV_SOURCE_DIR "/README.md")).simplified();
    const QString notDone = readme.section("## What the program does not do", 1).section(" ## ", 0, 0);
    for (const int id : {ID_HELP_USER_FEEDBACK, ID_HELP_SEND_MAIL, ID_HELP_CHECK_UPDATES}) {
        QAction* item = f.Frame().Commands().Action(id);
        const QString label = item->text().remove('&').remove("...");
        EXPECT_FALSE(help->actions().contains(item)) << qPrintable(label);
        EXPECT_TRUE(page.contains(label)) << "the main window's page names " << qPrintable(label);
        EXPECT_TRUE(notDone.contains(label)) << "the README names " << qPrintable(label);
    }
    for (const QString& text : {page, notDone})
        EXPECT_TRUE(text.contains("online services of Pelix") && text.contains("no address"))
            << "the reason: " << qPrintable(text.left(200));
}
