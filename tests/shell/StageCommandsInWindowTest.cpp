// Stage commands of the window on a model holding integral-bridge results:
// deleting the results takes away the stages the analysis added. A model
// saved after a stage edit is saved the same once opened again.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/FileBytes.h"
#include "common/Screenshot.h"
#include "input/Gateway.h"
#include "input/StageTreeDlg.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/ViewRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

namespace {

// Types the new stage's title in "New Stage Title" and presses OK.
ModalScript::Step TypeTitle(const QString& title)
{
    return [=](QWidget& window) {
        auto* dialog = qobject_cast<StageView*>(&window);
        if (!dialog)
            return false;
        dialog->TitleEdit().setText(title);
        dialog->accept();
        return true;
    };
}

// Presses OK on the refusal, keeping its text, after a picture of it.
ModalScript::Step RefusalSeen(QString* text, const QString& picture)
{
    return [=](QWidget& window) {
        if (qobject_cast<QMessageBox*>(&window))
            SaveScreenshot(window, picture);
        return Answer(QMessageBox::Ok, text)(window);
    };
}

QStringList StageNames(const KervData& model)
{
    QStringList names;
    for (const auto& stage : model.m_stages)
        names << stage.Name();
    return names;
}

// In the Stage Operations view, as the user does: Add stage (after the current
// one), or Delete stage on the stage chosen; the script answers its windows.
void AddOrDeleteStage(StageTreeDlg& stages, bool add, int stage, std::vector<ModalScript::Step> steps)
{
    ModalScript script(std::move(steps));
    if (add) {
        stages.OnAddStage();
    } else {
        stages.Tree().topLevelItem(stage)->setSelected(true);
        stages.Tree().setCurrentItem(stages.Tree().topLevelItem(stage));
        stages.OnDeleteStage();
    }
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(script.Failed());
}

} // namespace

// The regression model carries its results: stages 0 to 2 are its own, 3 and 4 the analysis added. Adding a
// stage after an added one, or deleting one, is refused naming it once the results are gone; the current
// stage, status bar and Gateway name a stage there is; a stage of the model is still added.
TEST(StageCommandsInWindow, AnEditOfAStageTheIntegralBridgeAnalysisAddedIsRefused)
{
    const QString kResults = QStringLiteral("This change will invalidate your results and they will be deleted.");
    const struct
    {
        const char* name;
        bool add;
        int stage;
        bool refused;
    } cases[] = {
        {"add after added stage 3", true, 3, true},
        {"delete added stage 4", false, 4, true},
        {"add after the model's last stage", true, 2, false},
    };
    ShellFixture f;
    f.Frame().resize(1100, 650);
    f.Frame().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = f.dir.filePath(QStringLiteral("IntegralBridgeAbutment%1.kvd").arg(&c - cases));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd"), path));
        CKervDoc* doc = f.app.OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        const QStringList opened = StageNames(doc->ModelData());
        ASSERT_EQ(opened.size(), 5) << opened.join(", ").toStdString();
        for (int next = 0; next < c.stage; ++next)
            ASSERT_TRUE(f.Frame().Commands().Execute(ID_STAGE_NEXT));
        ASSERT_EQ(doc->m_nCurrentStage, c.stage);
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_VIEW_STAGES));
        auto* stages = dynamic_cast<StageTreeDlg*>(f.Frame().Views().GetView(*doc, QStringLiteral("Stage Operations")));
        ASSERT_NE(stages, nullptr);

        QString results;
        QString refusal;
        const QString picture = QStringLiteral("shell_stage_refused_%1").arg(c.add ? "add" : "delete");
        std::vector<ModalScript::Step> steps;
        if (!c.add)
            steps.push_back(Answer(QMessageBox::Ok)); // "Delete stage 4?"
        steps.push_back(Answer(QMessageBox::Ok, &results));
        if (c.add)
            steps.push_back(TypeTitle(QStringLiteral("Dig")));
        if (c.refused)
            steps.push_back(RefusalSeen(&refusal, picture));
        AddOrDeleteStage(*stages, c.add, c.stage, std::move(steps));
        EXPECT_EQ(results, kResults);
        const QStringList now = StageNames(doc->ModelData());
        const QString own = now.value(2);
        EXPECT_TRUE(doc->ModelData().m_stages[2].m_Analysis.GetIntegralBridgeCalcs()) << "the model's own stage 2";
        EXPECT_TRUE(doc->ModelData().m_setResults.empty());
        if (!c.refused) {
            EXPECT_EQ(now, (QStringList{opened[0], opened[1], own, "Dig"}));
            EXPECT_EQ(doc->m_nCurrentStage, 3);
        } else {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Stage %1 (%2)").arg(c.stage).arg(opened[c.stage]) + " was added by the integral-bridge analysis"))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.endsWith("(the model's own stages are 0 to 2)")) << refusal.toStdString();
            EXPECT_EQ(now, (QStringList{opened[0], opened[1], own})) << "the model's own stages are kept";
            EXPECT_EQ(doc->m_nCurrentStage, 2);
            SaveScreenshot(f.Frame(), picture + "_after");
        }
        const int current = doc->m_nCurrentStage;
        EXPECT_EQ(f.Frame().StatusPaneText(48913), QStringLiteral("Stage %1").arg(current));
        Pelix::CTreeControlEx& gateway = f.Frame().Explorer().Tree();
        EXPECT_FALSE(gateway.findItems(QStringLiteral("Data for Stage %1").arg(current),
                                       Qt::MatchStartsWith | Qt::MatchRecursive)
                         .isEmpty());
        EXPECT_EQ(stages->Tree().topLevelItemCount(), now.size());
        f.Frame().Views().CloseAllViews(*doc);
        QCoreApplication::processEvents();
    }
}

namespace {

// The file without its history, which records each time the file was opened.
QJsonObject WithoutHistory(const QString& path)
{
    QJsonObject model = QJsonDocument::fromJson(FileBytes(path)).object();
    model.remove(QStringLiteral("History"));
    return model;
}

} // namespace

// The Stage Operations view's edits, then Save As: the file, opened and saved again, holds the same model (the
// stages' change marks are saved as opening the file works them out, not copied from the stage an added stage
// follows, nor left behind by a deleted one).
TEST(StageCommandsInWindow, AModelSavedAfterAStageEditIsSavedTheSameOnceOpenedAgain)
{
    const struct
    {
        const char* name;
        bool add;
        int stage;
    } cases[] = {
        {"add after stage 1", true, 1},
        {"add after the last stage", true, 3},
        {"delete stage 1", false, 1},
        {"delete stage 2", false, 2},
    };
    ShellFixture f(false);
    f.Frame().resize(1100, 650);
    f.Frame().show();
    const QString json = QStringLiteral("Json Data File (*.json)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = f.dir.filePath(QStringLiteral("Staged%1.kvd").arg(&c - cases));
        ASSERT_TRUE(QFile::copy(f.model, path));
        CKervDoc* doc = f.app.OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->SetCurrentStage(c.stage));
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_VIEW_STAGES));
        auto* stages = dynamic_cast<StageTreeDlg*>(f.Frame().Views().GetView(*doc, QStringLiteral("Stage Operations")));
        ASSERT_NE(stages, nullptr);
        const int count = static_cast<int>(doc->ModelData().m_stages.size());
        AddOrDeleteStage(*stages, c.add, c.stage, {c.add ? TypeTitle(QStringLiteral("Dig")) : Answer(QMessageBox::Ok)});
        ASSERT_EQ(static_cast<int>(doc->ModelData().m_stages.size()), count + (c.add ? 1 : -1));
        const QString first = QStringLiteral("edited%1").arg(&c - cases);
        RunScripted(f, ID_FILE_SAVE_AS, {TypeName(f.dir.path(), first, json)});
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));

        const QString saved = f.dir.filePath(first + QStringLiteral(".json"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); })) << "the edited model was closed";
        ASSERT_NE(f.app.OpenDocumentFile(saved), nullptr);
        const QString second = first + QStringLiteral("-again");
        RunScripted(f, ID_FILE_SAVE_AS, {TypeName(f.dir.path(), second, json)});
        EXPECT_TRUE(WithoutHistory(f.dir.filePath(second + QStringLiteral(".json"))) == WithoutHistory(saved))
            << "the model changed on its way through Open and Save";
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    }
}
