#include "ShellFixture.h"

#include "input/NewModelWizard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using Pelix::Data::CUnit;

// File New runs the wizard in the program's units; the finished wizard's
// values reach the new model and its units become the program's, and the
// soil zones' graphical input opens on it (nodes typed: the node table beside
// the Data Entry View).
TEST(FileNew, LeadsThroughTheWizardToTheNewModel)
{
    ShellFixture f(false);
    f.app.m_Units.SetSystem(CUnit::System::USCustomary);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<CNewModelWizard*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        shown = true;
        wizard->Form().Basic().Edit({10.0f, -30.0f, 1, 1, -20.0f, 1});
        wizard->accept();
    });
    f.app.OnFileNew();
    EXPECT_TRUE(shown);
    ASSERT_EQ(f.app.Documents().size(), 1u);
    const KervData& model = f.Doc().ModelData();
    EXPECT_NEAR(model.m_nodeGenParams.m_dTopLevel, 3.048, 1e-6) << "10 ft";
    EXPECT_EQ(model.m_nodeGenParams.m_nNodeGeneration, 0);
    EXPECT_EQ(model.m_stages.front().m_vNodes.size(), 3u);
    EXPECT_TRUE(f.Frame().WizardNewModel());
    EXPECT_EQ(f.Doc().m_graphicalInputMode, CKervDoc::GraphicalInputMode::SoilZones);
    EXPECT_TRUE(f.Frame().Views().IsViewOpen(f.Doc(), IDS_NODE_DATA));
    QWidget* active = f.Frame().Views().ActiveView();
    EXPECT_EQ(active ? f.Frame().Views().TitleOf(active) : QString(), "Data Entry View");
}

// A cancelled wizard leaves the new model open as File New makes it: one
// stage "Initial condition", nodes generated automatically, none of the
// titles typed on the first page.
TEST(FileNew, ACancelledWizardLeavesAutomaticNodeGenerationOn)
{
    ShellFixture f(false);
    QTimer::singleShot(0, [] {
        if (auto* wizard = qobject_cast<CNewModelWizard*>(QApplication::activeModalWidget())) {
            if (auto* jobTitle = wizard->currentPage()->findChild<QLineEdit*>())
                jobTitle->setText("Typed, then cancelled");
            wizard->reject();
        }
    });
    f.app.OnFileNew();
    ASSERT_EQ(f.app.Documents().size(), 1u);
    const KervData& model = f.Doc().ModelData();
    EXPECT_EQ(model.m_nodeGenParams.m_nNodeGeneration, 1);
    ASSERT_EQ(model.m_stages.size(), 1u);
    EXPECT_EQ(model.m_stages.front().Name(), "Initial condition");
    EXPECT_EQ(model.Titles().m_sJobTitle, "");
    EXPECT_FALSE(f.Frame().WizardNewModel());
}
