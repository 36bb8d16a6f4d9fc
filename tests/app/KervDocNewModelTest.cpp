// A new document takes its units from the unit profile in the settings.
#include "app/KervDoc.h"
#include "platform/data/VekUnitProfile.h"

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

} // namespace
