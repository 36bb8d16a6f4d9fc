// "Stability Check" from the command registry on the bundled example, as a
// cantilever (its struts taken out) and as the propped wall it is: the
// report and the graphics open and the toe level reaches node generation.
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "common/Screenshot.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/TolvanGraphicsView.h"
#include "stability/gui/TolvanResultsView.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

TEST(StabilityCheckInWindow, CantileverAndProppedExamples)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> build;
    };
    const Case cases[] = {
        {"cantilever", [](KervData& model) { model.m_struts.clear(); }},
        {"propped", [](KervData&) {}},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        // The dialog and any message are answered with OK.
        QStringList dialogs;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->accept();
            }
        });
        answer.start(20);
        CMainFrame& frame = f.Frame();
        CKervDoc& doc = f.Doc();
        KervData& model = doc.ModelData();
        c.build(model);
        model.m_nodeGenParams.m_nNodeGeneration = 1;
        model.m_nodeGenParams.m_bOverrideToeLevel = 0;
        model.m_nodeGenParams.m_nStabilityToeFlag = 0;
        Pelix::CommandRegistry& commands = frame.Commands();
        commands.UpdateAll();
        ASSERT_TRUE(commands.Query(ID_ANALYSIS_STABILITYCHECK).m_bEnabled) << c.name;
        ASSERT_TRUE(commands.Execute(ID_ANALYSIS_STABILITYCHECK)) << c.name;
        EXPECT_TRUE(dialogs.contains(QStringLiteral("Stability check"))) << c.name;

        ASSERT_FALSE(model.m_setResults.empty()) << c.name;
        int succeeded = 0;
        for (const auto& stage : model.m_stages)
            succeeded += stage.m_StabilityParams.m_nResultCode == 0 ? 1 : 0;
        EXPECT_GT(succeeded, 0) << c.name;
        // The toe level for node generation is the lowest found.
        EXPECT_EQ(model.m_nodeGenParams.m_nStabilityToeFlag, 1) << c.name;
        EXPECT_DOUBLE_EQ(model.m_nodeGenParams.m_dCalculatedToeLevel, model.m_dLowestStabilityToeLevel) << c.name;
        EXPECT_LT(model.m_dLowestStabilityToeLevel, 0.0) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;

        auto* report = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(doc, QStringLiteral("Stability Check Results")));
        ASSERT_NE(report, nullptr) << c.name;
        EXPECT_NE(qobject_cast<TolvanResultsView*>(report->View()), nullptr) << c.name;
        frame.Views().OpenView(doc, QStringLiteral("Stability Graphical Output"));
        auto* graphics = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(doc, IDS_STABILITY_GRAPHICAL_OUTPUT));
        ASSERT_NE(graphics, nullptr) << c.name;
        auto* plot = qobject_cast<TolvanGraphicsView*>(graphics->View());
        ASSERT_NE(plot, nullptr) << c.name;
        EXPECT_EQ(model.m_stages[plot->Plot().Stage()].m_StabilityParams.m_nResultCode, 0) << c.name;
        frame.resize(1200, 800);
        QTest::qWait(50);
        SaveScreenshot(frame, QStringLiteral("shell_stability_%1").arg(QLatin1String(c.name)));

        // Deleting the results closes both views.
        ASSERT_TRUE(commands.Execute(ID_DELETE_RESULTS)) << c.name;
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Check Results"))) << c.name;
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Graphical Output"))) << c.name;
        doc.SetModifiedFlag(false);
    }
}
