#include "common/PromptLog.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/WindowPlacement.h"
#include "platform/util/Profile.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <cstdio>

namespace {
bool Enabled(CMainFrame& frame, int id) { return frame.Commands().Query(id).m_bEnabled; }
bool Checked(CMainFrame& frame, int id) { return frame.Commands().Query(id).m_bChecked; }

// File New, its wizard cancelled: the new untitled document, active.
CKervDoc& NewUntitledDocument(ShellFixture& f)
{
    QTimer::singleShot(0, [] {
        if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget()))
            wizard->reject();
    });
    f.app.OnFileNew();
    return *f.app.Documents().back();
}

// An untitled document named title, with this job title, autosaved; its copy's path.
QString AutosaveUntitled(ShellFixture& f, const QString& title, const QString& job)
{
    CKervDoc* doc = &NewUntitledDocument(f);
    // Each program numbers its untitled documents from 1: File New until the name is the one asked.
    for (int n = 0; n < 100 && !title.isEmpty() && doc->GetTitle() != title; ++n)
        doc = &NewUntitledDocument(f);
    EXPECT_EQ(f.Frame().ActiveDoc(), doc);
    Pelix::Data::CTitles titles = doc->ModelData().Titles();
    titles.m_sJobTitle = job;
    doc->ModelData().SetTitle(titles);
    doc->SetModifiedFlag(true);
    f.Frame().OnAutosave();
    return doc->BackupPath();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Set in the second program of the test below: its data folder and its document's name.
const char* const kOtherProgramData = "KERV_TEST_OTHER_PROGRAM_DATA";
const char* const kOtherProgramTitle = "KERV_TEST_OTHER_PROGRAM_TITLE";
const char* const kFirstProgramCopy = "KERV_TEST_FIRST_PROGRAM_COPY";
} // namespace

TEST(MainFrameRules, EachEnableRuleWithAndWithoutItsCondition)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    KervData& model = doc.ModelData();
    ASSERT_GE(model.m_stages.size(), 2u);
    const int last = static_cast<int>(model.m_stages.size()) - 1;
    struct Case
    {
        const char* rule;
        int id;
        std::function<void()> set;
        bool enabled;
    };
    const Case cases[] = {
        {"next on stage 0", ID_STAGE_NEXT, [&] { doc.m_nCurrentStage = 0; }, true},
        {"next on the last stage", ID_STAGE_NEXT, [&] { doc.m_nCurrentStage = last; }, false},
        {"previous on stage 0", ID_STAGE_PREVIOUS, [&] { doc.m_nCurrentStage = 0; }, false},
        {"previous on the last stage", ID_STAGE_PREVIOUS, [&] { doc.m_nCurrentStage = last; }, true},
        {"stage wall after stage 0", ID_STAGE_WALL, [&] { doc.m_nCurrentStage = 1; }, !model.m_stages[1].m_vNodes.empty()},
        {"stage wall on stage 0", ID_STAGE_WALL, [&] { doc.m_nCurrentStage = 0; }, false},
        {"Wall after stage 0", ID_GRAPHICAL_WALL, [&] { doc.m_nCurrentStage = 1; }, true},
        {"Wall on stage 0", ID_GRAPHICAL_WALL, [&] { doc.m_nCurrentStage = 0; }, false},
        {"graphical nodes with automatic nodes", ID_GRAPHICAL_NODES, [&] { model.m_nodeGenParams.m_nNodeGeneration = 1; }, false},
        {"graphical nodes with manual nodes", ID_GRAPHICAL_NODES, [&] { model.m_nodeGenParams.m_nNodeGeneration = 0; }, true},
        {"material layers with automatic nodes", ID_MATERIAL_LAYERS, [&] { model.m_nodeGenParams.m_nNodeGeneration = 1; }, true},
        {"material layers with manual nodes", ID_MATERIAL_LAYERS, [&] { model.m_nodeGenParams.m_nNodeGeneration = 0; }, false},
        {"soil zones with materials", ID_STAGE_SOIL_ZONES, [&] { model.m_nodeGenParams.m_nNodeGeneration = 1; }, true},
        {"soil zones without materials", ID_STAGE_SOIL_ZONES, [&] { model.m_materials.clear(); }, false},
        {"stages without stability only", ID_VIEW_STAGES, [&] { model.m_nodeGenParams.m_bStabilityCheckOnly = 0; }, true},
        {"stages with stability only", ID_VIEW_STAGES, [&] { model.m_nodeGenParams.m_bStabilityCheckOnly = 1; }, false},
        {"save templates with templates", ID_SAVE_TEMPLATES, [&] { doc.m_vTemplates.resize(1); }, true},
        {"save templates without", ID_SAVE_TEMPLATES, [&] { doc.m_vTemplates.clear(); }, false},
        {"titles pane with a document", ID_DATA_TITLES, [] {}, true},
        {"explorer always", ID_VIEW_GATEWAY, [] {}, true},
        {"a command with no handler", ID_DIG_FILL, [] {}, false},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(Enabled(frame, c.id), c.enabled) << c.rule;
    }

    // Without a document every document command is disabled.
    frame.Views().CloseAllViews(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.app.Documents().empty());
    for (int id : {ID_STAGE_NEXT, ID_DATA_TITLES, ID_GLOBAL_STRUTS, ID_VIEW_GRAHICALINPUT, ID_READ_TEMPLATES})
        EXPECT_FALSE(Enabled(frame, id)) << id;
    EXPECT_TRUE(Enabled(frame, ID_FILE_NEW));
}

TEST(MainFrameRules, StageNavigationMovesAndBroadcastsAndTheStatusBarFollows)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    QList<long> hints;
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [&](QObject*, long hint, QObject*) { hints << hint; });
    EXPECT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 1);
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "Stage 1");
    doc.m_graphicalInputMode = CKervDoc::GraphicalInputMode::WallEI;
    EXPECT_TRUE(frame.Commands().Execute(ID_STAGE_PREVIOUS));
    EXPECT_EQ(doc.m_nCurrentStage, 0);
    EXPECT_EQ(doc.m_graphicalInputMode, CKervDoc::GraphicalInputMode::NodeLevels);
    EXPECT_EQ(hints, (QList<long>{UpdateHint::StageNext, UpdateHint::StagePrevious}));
    // The operation on stage 0 still refreshes and broadcasts (the command is disabled there).
    frame.OnStagePrevious();
    EXPECT_EQ(doc.m_nCurrentStage, 0);
    EXPECT_EQ(hints.size(), 3);

    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_HINT), "  ");
    frame.SetStatusStage(-1);
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_HINT),
              "Double click to select a stage or item : double R click to reset values");
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "Stage 0");
    frame.SetStatusStage(7);
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "Stage 7");

    // Closed, the model leaves no stage behind in the status bar.
    EXPECT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    ASSERT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "Stage 2");
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(frame.Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "");
}

// Offscreen the platform tells no lock keys: the CAP, NUM and SCRL panes
// stand between the hint and the stage, and stay blank when a lock key is pressed.
TEST(MainFrameRules, WithoutLockKeyStateTheLockKeyPanesStayBlank)
{
    ShellFixture f;
    QTest::keyClick(&f.Frame(), Qt::Key_CapsLock);
    QTest::keyClick(&f.Frame(), Qt::Key_NumLock);
    QStringList panes;
    for (const QLabel* pane : f.Frame().statusBar()->findChildren<QLabel*>())
        panes << pane->text();
    EXPECT_EQ(panes, (QStringList{"  ", "", "", "", "Stage 0"}));
    for (const int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        EXPECT_EQ(f.Frame().StatusPaneText(id), "");
}

TEST(MainFrameRules, PlacementAndLookClamps)
{
    struct Case
    {
        QRect stored;
        int show;
        QRect opened;
        int opensAs;
    };
    const Case cases[] = {
        {QRect(10, 20, 600, 400), 1, QRect(10, 20, 800, 500), 1},
        {QRect(10, 20, 1000, 700), 2, QRect(10, 20, 1000, 700), 1},
        {QRect(0, 0, 900, 450), 3, QRect(0, 0, 900, 500), 3},
    };
    for (const Case& c : cases) {
        const Pelix::WindowPlacement placement = Pelix::ClampPlacement({c.stored, c.show});
        EXPECT_EQ(placement.m_rcNormal, c.opened);
        EXPECT_EQ(placement.m_nShowCmd, c.opensAs);
    }
    for (const auto& [id, clamped] : std::vector<std::pair<int, int>>{{124, 130}, {125, 125}, {136, 136}, {137, 130}})
        EXPECT_EQ(CMainFrame::ClampLook(id), clamped) << id;

    // A stored look outside the range is applied and written back as 130.
    {
        ShellFixture f(false);
        f.Frame().OnApplicationLook(132);
        EXPECT_EQ(f.app.m_nAppLook, 132);
        EXPECT_TRUE(Checked(f.Frame(), 132));
        EXPECT_FALSE(Checked(f.Frame(), 136));
    }
    ShellFixture::ClearSettings();
    Pelix::Util::OpenPelixProfile(QString())->setValue("ApplicationLook", 140);
    CKervApp app;
    app.InitInstance({});
    EXPECT_EQ(app.m_nAppLook, 130);
    EXPECT_EQ(Pelix::Util::OpenPelixProfile(QString())->value("ApplicationLook").toInt(), 130);
    app.ExitInstance();
}

TEST(MainFrameRules, AWindowClosedSmallOrMinimisedOpensAtTheMinimumInTheNormalState)
{
    ShellFixture::ClearSettings();
    Pelix::WritePelixWindowPlacement({QRect(30, 40, 600, 400), 2});
    ShellFixture f(false, false);
    EXPECT_EQ(f.Frame().size(), QSize(800, 500));
    EXPECT_FALSE(f.Frame().isMinimized());
    EXPECT_FALSE(f.Frame().isMaximized());
}

TEST(MainFrameRules, AutosaveWritesTheBackupCopyUnlessTheBusyGuardHoldsIt)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    const QString backup = f.Doc().BackupPath();
    f.Doc().SetModifiedFlag(true);
    {
        Pelix::BusyGuard busy;
        frame.OnAutosave();
        EXPECT_FALSE(QFileInfo::exists(backup));
    }
    frame.StartAutosave(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(backup); }, kPatientWaitMs));
    EXPECT_TRUE(f.Doc().IsModified());
    EXPECT_EQ(f.Doc().GetPathName(), f.model);

    // An untitled document autosaves to its own file in the user's data folder.
    frame.StartAutosave(0);
    CKervDoc& untitled = NewUntitledDocument(f);
    ASSERT_EQ(f.app.Documents().size(), 2u);
    ASSERT_EQ(frame.ActiveDoc(), &untitled);
    untitled.SetModifiedFlag(true);
    frame.OnAutosave();
    const QString copy = untitled.BackupPath();
    EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_TRUE(copy.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_TRUE(untitled.GetPathName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists("bak.kvd"));
    QFile::remove(copy);
}

// Two programs running at once both call their first untitled document
// Kerv1: the autosave copy of one never overwrites the other's, and each
// program's goes when it ends.
TEST(MainFrameRules, TwoProgramsKeepTheirOwnAutosaveCopiesOfUntitledDocumentsOfTheSameName)
{
    if (qEnvironmentVariableIsSet(kOtherProgramData)) {
        qputenv("XDG_DATA_HOME", qgetenv(kOtherProgramData));
        ShellFixture other(false);
        const QString copy = AutosaveUntitled(other, qEnvironmentVariable(kOtherProgramTitle), "the other program");
        EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
        EXPECT_NE(copy, qEnvironmentVariable(kFirstProgramCopy));
        return;
    }
    ShellFixture f(false);
    const QString copy = AutosaveUntitled(f, QString(), "this program");
    const QByteArray ours = Contents(copy);
    ASSERT_FALSE(ours.isEmpty()) << copy.toStdString();

    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kOtherProgramData, qEnvironmentVariable("XDG_DATA_HOME"));
    environment.insert(kOtherProgramTitle, f.app.Documents().back()->GetTitle());
    environment.insert(kFirstProgramCopy, copy);
    other.setProcessEnvironment(environment);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=MainFrameRules.TwoProgramsKeepTheirOwnAutosaveCopiesOfUntitledDocumentsOfTheSameName"});
    ASSERT_TRUE(other.waitForFinished(kPatientWaitMs));
    const QString output = QString::fromLocal8Bit(other.readAll());
    ASSERT_EQ(other.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    EXPECT_TRUE(Contents(copy) == ours) << "the other program wrote over " << copy.toStdString();
    const QStringList copies = QFileInfo(copy).dir().entryList({"*bak.kvd"}, QDir::Files);
    EXPECT_EQ(copies, QStringList{QFileInfo(copy).fileName()}) << "the other program's copy outlived it";
}

// Set in a second program started by the test below: what it does with the model.
const char* const kSecondRunModel = "KERV_TEST_SECOND_RUN_MODEL";
const char* const kSecondRunRole = "KERV_TEST_SECOND_RUN_ROLE";
const char* const kSecondRunData = "KERV_TEST_SECOND_RUN_DATA";

// The texts of the message boxes the window shows while it opens path, each
// answered OK as a user would.
QStringList BoxesOnOpening(CKervApp& app, const QString& path)
{
    Pelix::Prompter::SetQuiet(false);
    QStringList told;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&told] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        told << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    user.start(50);
    EXPECT_NE(app.OpenDocumentFile(path), nullptr);
    user.stop();
    return told;
}

const QString kStillRunning = QStringLiteral("This model is open in another run of Kerv that is still running.");
const QString kEnded = QStringLiteral("A backup copy of this model was left by a run of Kerv that has ended");

// The second program of the test below: "open" opens the model and checks
// what it is told; "keep" opens it, changes it, writes its backup copy,
// names it and waits to be ended.
void SecondRun(const QString& role, const QString& model, const QString& firstCopy)
{
    qputenv("XDG_DATA_HOME", qgetenv(kSecondRunData));
    ShellFixture f(false);
    const QStringList told = BoxesOnOpening(f.app, model);
    if (role == QLatin1String("open")) {
        ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
        EXPECT_TRUE(told[0].startsWith(kStillRunning)) << qPrintable(told[0]);
        EXPECT_TRUE(told[0].endsWith(QDir::toNativeSeparators(firstCopy))) << qPrintable(told[0]);
        EXPECT_FALSE(told[0].contains(QStringLiteral("ended"))) << qPrintable(told[0]);
        return;
    }
    CKervDoc& doc = *f.app.Documents().back();
    doc.SetModifiedFlag(true);
    f.Frame().OnAutosave();
    std::printf("KEPT %s\n", qPrintable(doc.BackupPath()));
    std::fflush(stdout);
    QTest::qWait(kPatientWaitMs);
}

// Two programs on one model: the second is told that the first, still
// running, keeps a backup copy of it; the copy of a run that was ended
// without a chance to clean up (killed) is told as left by a run that has ended.
TEST(MainFrameRules, ASecondProgramOnAModelTellsALiveRunsCopyFromOneLeftByAnEndedRun)
{
    if (qEnvironmentVariableIsSet(kSecondRunRole)) {
        SecondRun(qEnvironmentVariable(kSecondRunRole), qEnvironmentVariable(kSecondRunModel),
                  qEnvironmentVariable(kFirstProgramCopy));
        return;
    }
    ShellFixture f(false);
    QString ours;
    const auto start = [&](QProcess& other, const char* role) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kSecondRunData, qEnvironmentVariable("XDG_DATA_HOME"));
        environment.insert(kSecondRunModel, f.model);
        environment.insert(kSecondRunRole, role);
        environment.insert(kFirstProgramCopy, ours);
        other.setProcessEnvironment(environment);
        other.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=MainFrameRules.ASecondProgramOnAModelTellsALiveRunsCopyFromOneLeftByAnEndedRun"});
    };
    // A run that keeps a copy and is killed, as a crash ends it: its copy stays.
    QProcess keeper;
    start(keeper, "keep");
    QString kept;
    const auto readKept = [&] {
        while (keeper.canReadLine()) {
            const QString line = QString::fromLocal8Bit(keeper.readLine()).trimmed();
            if (line.startsWith(QLatin1String("KEPT ")))
                kept = line.section(' ', 1);
        }
        return !kept.isEmpty();
    };
    ASSERT_TRUE(QTest::qWaitFor(readKept, kPatientWaitMs));
    ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    keeper.kill();
    ASSERT_TRUE(keeper.waitForFinished(kPatientWaitMs));
    ASSERT_TRUE(QFileInfo::exists(kept));

    QStringList told = BoxesOnOpening(f.app, f.model);
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told[0].startsWith(kEnded)) << qPrintable(told[0]);
    EXPECT_TRUE(told[0].endsWith(QDir::toNativeSeparators(kept))) << qPrintable(told[0]);
    EXPECT_FALSE(told[0].contains(kStillRunning)) << qPrintable(told[0]);
    QFile::remove(kept); // as the user told would

    // This program keeps a copy of its changes: the second one, opening the model, is told so.
    CKervDoc& doc = *f.app.Documents().back();
    doc.SetModifiedFlag(true);
    f.Frame().OnAutosave();
    ours = doc.BackupPath();
    ASSERT_TRUE(QFileInfo::exists(ours));
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    start(other, "open");
    ASSERT_TRUE(other.waitForFinished(kPatientWaitMs));
    const QString output = QString::fromLocal8Bit(other.readAll());
    EXPECT_EQ(other.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    doc.SetModifiedFlag(false);
    Pelix::Prompter::SetQuiet(true);
}

TEST(MainFrameRules, WithTimedBackupsOffNoTimerRuns)
{
    ShellFixture::ClearSettings();
    Pelix::Util::OpenPelixProfile("Preferences")->setValue("Timed Backup Interval", -5);
    CKervApp app;
    app.InitInstance({});
    EXPECT_FALSE(app.m_bTimedBackup);
    EXPECT_FALSE(app.MainFrame()->IsAutosaveRunning());
    app.ExitInstance();
    EXPECT_EQ(Pelix::Util::OpenPelixProfile("Preferences")->value("Timed Backup Interval").toInt(), 0);
}

// Next with the Graphical Output open: a model without results closes it;
// a stage without results for the current set leaves it open and says why.
TEST(MainFrameRules, NextStageWhereTheStageHasNoResults)
{
    PromptLog log;
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    auto plotOpen = [&] { return frame.Views().IsViewOpen(doc, IDS_GRAPHICAL_OUTPUT); };
    auto said = [&](const char* start) {
        for (const QString& line : log.Messages())
            if (line.startsWith(QLatin1String(start)))
                return true;
        return false;
    };
    const char* currentHasNone = "The current partial factor set does not have results for the current stage.";
    const char* comparisonHasNone = "The comparison partial factor set does not have results to compare against";

    // No results at all: the plot has no stage to step to; Next from the
    // Materials table closes it without a word, the document stays open.
    ASSERT_NE(frame.Views().OpenView(doc, QStringLiteral("Graphical Output")), nullptr);
    ASSERT_TRUE(plotOpen());
    EXPECT_FALSE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 0);
    frame.ShowDocument(doc);
    ASSERT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_FALSE(plotOpen());
    EXPECT_FALSE(said(currentHasNone));
    EXPECT_EQ(f.app.Documents().size(), 1u);

    // Analysed: the plot opens on stage 0 and follows the stages that have results.
    ASSERT_TRUE(f.Analyse());
    auto& sets = doc.ModelData().m_setResults;
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_GE(sets[0].m_vResults.size(), 4u);
    doc.m_nCurrentStage = 0;
    ASSERT_TRUE(frame.Commands().Execute(ID_VIEW_DATAANDRESULTS));
    ASSERT_TRUE(plotOpen());
    ASSERT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 1);
    EXPECT_TRUE(plotOpen());

    // A run that stopped early leaves later stages without node results: the
    // comparison set's missing stage turns the comparison off, the plot stays.
    doc.m_nCurrentResultSet = 0;
    doc.m_nComparisonResultSet = 1;
    doc.m_bComparisonOn = true;
    sets[1].m_vResults[2].m_vNodeResults.clear();
    sets[0].m_vResults[3].m_vNodeResults.clear();
    ASSERT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 2);
    EXPECT_TRUE(plotOpen());
    EXPECT_TRUE(said(comparisonHasNone));
    EXPECT_FALSE(doc.m_bComparisonOn);
    EXPECT_FALSE(said(currentHasNone));
    // The plot goes no further than the current set's results; stepped to
    // the stage without them from the Materials table, it stays open and the
    // message says why.
    EXPECT_FALSE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 2);
    frame.ShowDocument(doc);
    ASSERT_TRUE(frame.Commands().Execute(ID_STAGE_NEXT));
    EXPECT_EQ(doc.m_nCurrentStage, 3);
    EXPECT_TRUE(plotOpen());
    EXPECT_TRUE(said(currentHasNone));
    EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), "Stage 3");
    doc.SetModifiedFlag(false);
}
