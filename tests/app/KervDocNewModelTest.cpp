// A new document takes its units from the unit profile in the settings, and
// its stages the iterations a new model gets.
#include "app/KervDoc.h"
#include "platform/data/VekUnitProfile.h"
#include "KervTestPaths.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(NewModel, TakesTheUnitsOfTheUnitProfile)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    Pelix::Data::CUnit metric;
    Pelix::VekGlobal::SetVekUnitDefaults(metric);
    Pelix::Data::CUnit customary;
    customary.SetSystem(Pelix::Data::CUnit::System::USCustomary);
    ASSERT_NE(customary, metric);

    // No profile stored: the default unit set.
    CKervDoc first;
    ASSERT_TRUE(first.OnNewDocument());
    EXPECT_EQ(first.ModelData().Units(), metric);

    Pelix::VekGlobal::WriteVekUnitProfile(customary);
    CKervDoc second;
    ASSERT_TRUE(second.OnNewDocument());
    EXPECT_EQ(second.ModelData().Units(), customary);
}

// A new model's stage gets 500 iterations, and keeps them through a save and
// an open; a data file that gives none (the Mindlin cantilever has no
// convergence control) reads 200 as it always has.
TEST(NewModel, GetsItsOwnIterationsWhileAFileWithoutThemReadsTheOldDefault)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("New.json"));
    {
        CKervDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.ModelData().m_stages.at(0).m_Converge.m_nMaxIterations, 500);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    CKervDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    EXPECT_EQ(saved.ModelData().m_stages.at(0).m_Converge.m_nMaxIterations, 500);
    CKervDoc old;
    ASSERT_TRUE(old.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MindlinCantileverTwoDigs.json")));
    for (const Pelix::Data::VekKervStage& stage : old.ModelData().m_stages)
        EXPECT_EQ(stage.m_Converge.m_nMaxIterations, 200);
}

} // namespace
