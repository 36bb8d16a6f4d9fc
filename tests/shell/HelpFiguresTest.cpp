// The pictures in the help pages are the program's own windows, taken here
// offscreen on the bundled example. Each run saves them under the build's
// screenshots; with KERV_HELP_FIGURES naming the help source folder
// (tools/make-help-figures.sh) it also remakes the pages' copies there.
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "input/NewModelWizard.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KvdcalView.h"
#include "shell/WelcomeDialog.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace {

// A figure as the pages hold it: at most 760 pixels wide, in few colours.
void SaveFigure(QWidget& widget, const QString& name)
{
    QTest::qWait(30);
    const QString shot = SaveScreenshot(widget, QStringLiteral("help_") + name);
    ASSERT_FALSE(shot.isEmpty()) << name.toStdString();
    const QString folder = qEnvironmentVariable("KERV_HELP_FIGURES");
    if (folder.isEmpty())
        return;
    QImage image(shot);
    if (image.width() > 760)
        image = image.scaledToWidth(760, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    EXPECT_TRUE(image.save(folder + "/" + name + ".png", "PNG", 0)) << name.toStdString();
}

} // namespace

TEST(HelpFigures, TheWindowsThePagesShow)
{
    PromptLog log;
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    frame.resize(1100, 680);
    frame.show();
    QTest::qWait(300); // the commands' enabled states follow on the idle update
    SaveFigure(frame, "fig-main-window");

    ASSERT_TRUE(f.Analyse());
    auto* progress = qobject_cast<KvdcalView*>(frame.Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(progress, nullptr);
    SaveFigure(progress->parentWidget() ? *progress->parentWidget() : *progress, "fig-solution-progress");

    doc.m_nCurrentStage = 3;
    ASSERT_TRUE(frame.Commands().Execute(ID_VIEW_DATAANDRESULTS));
    QWidget* plot = frame.Views().GetView(doc, QStringLiteral("Graphical Output"));
    ASSERT_NE(plot, nullptr);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(plot->parentWidget()))
        sub->showMaximized();
    SaveFigure(frame, "fig-graphical-output");

    CWelcomeDialog welcome({"/home/engineer/jobs/quay/ProppedWall.kvd", "/home/engineer/jobs/basement/Cantilever.kvd"},
                           true);
    welcome.show();
    SaveFigure(welcome, "fig-welcome");

    bool wizardShown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* wizard = qobject_cast<CNewModelWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        answer.stop();
        wizardShown = true;
        wizard->next();
        wizard->resize(720, 480);
        SaveFigure(*wizard, "fig-wizard-basic");
        wizard->reject();
    });
    answer.start(10);
    Pelix::Prompter::SetQuiet(false); // the wizard runs only for a user
    frame.Commands().Execute(ID_FILE_NEW);
    Pelix::Prompter::SetQuiet(true);
    EXPECT_TRUE(wizardShown);
    for (const auto& open : f.app.Documents())
        open->SetModifiedFlag(false);
}
