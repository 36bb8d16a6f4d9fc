// The new-model wizard's units: which it starts in and says so, what
// switching them does to the values typed so far, and number fields that show
// the whole value in metres and in feet.
#include "common/Screenshot.h"
#include "input/NewModelWizard.h"
#include "input/core/NewModelWizardForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using Pelix::Data::CUnit;

namespace {

// A new document as File New leaves it before the wizard, in the program's units.
struct UnitsTestDocument
{
    explicit UnitsTestDocument(CUnit::System system)
    {
        doc.OnNewDocument();
        doc.ModelData().Units().SetSystem(system);
    }
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// Goes back to the titles page and chooses a unit set there, as the user does.
void ChooseUnits(CNewModelWizard& wizard, const QString& units)
{
    while (wizard.currentId() != NewModelWizardForm::TitlesPage)
        wizard.back();
    auto* combo = wizard.currentPage()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(units);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QString Note(CNewModelWizard& wizard)
{
    for (const QLabel* label : wizard.page(NewModelWizardForm::TitlesPage)->findChildren<QLabel*>())
        if (label->text().contains("units"))
            return label->text();
    return {};
}

// Whether the edit shows its whole text.
bool ShowsAll(const QLineEdit& edit)
{
    return edit.width() >= edit.fontMetrics().horizontalAdvance(edit.text()) + 8;
}

// Adds a material on the basic page and goes on to the stage page, as the
// user does; the stage page's fields in order.
QList<QLineEdit*> StagePageAfterAMaterial(CNewModelWizard& wizard)
{
    Pelix::Data::VekKervMaterial sand;
    sand.SetName("Sand");
    wizard.Form().Basic().AddMaterial(sand);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
    return wizard.currentPage()->findChildren<QLineEdit*>();
}

} // namespace

TEST(NewModelWizardUnits, TheWizardSaysWhichUnitsTheModelStartsIn)
{
    for (const auto& [system, name] : {std::pair{CUnit::System::Metric, "Metric"},
                                       std::pair{CUnit::System::USCustomary, "US customary"}}) {
        UnitsTestDocument d(system);
        CNewModelWizard wizard(d.doc);
        wizard.show();
        EXPECT_TRUE(Note(wizard).contains(QStringLiteral("units last used (%1)").arg(name))) << qPrintable(Note(wizard));
    }
}

// Values typed on the basic and stage pages survive going back and a change
// of units: the same levels and distances, shown in the new units.
TEST(NewModelWizardUnits, SwitchingUnitsKeepsWhatWasTyped)
{
    UnitsTestDocument d(CUnit::System::Metric);
    CNewModelWizard wizard(d.doc);
    wizard.show();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
    const auto levels = wizard.currentPage()->findChildren<QLineEdit*>();
    ASSERT_EQ(levels.size(), 3); // top node, rigid boundary, toe
    const auto stage = StagePageAfterAMaterial(wizard);
    ASSERT_EQ(stage.size(), 8);
    stage[2]->setText("30"); // boundary distances, left and right
    stage[3]->setText("12");
    wizard.back(); // typed, then Back on each page
    levels[0]->setText("2.5");
    levels[1]->setText("-20");

    ChooseUnits(wizard, "US customary");
    wizard.next();
    QApplication::processEvents();
    // 2.5 m = 8.2021 ft; -20 m = -65.6168 ft (1 ft = 0.3048 m), shown to the hundredth.
    EXPECT_EQ(levels[0]->text(), "8.2");
    EXPECT_EQ(levels[1]->text(), "-65.62");
    for (const QLineEdit* level : {levels[0], levels[1]})
        EXPECT_TRUE(ShowsAll(*level)) << qPrintable(level->text()) << " in " << level->width() << " pixels";
    SaveScreenshot(wizard, "new-model-wizard-basic-us");
    wizard.next();
    // 30 m = 98.42520 ft; 12 m = 39.37008 ft, shown to the hundredth.
    EXPECT_EQ(stage[2]->text(), "98.43");
    EXPECT_EQ(stage[3]->text(), "39.37");
    SaveScreenshot(wizard, "new-model-wizard-stage-us");

    ChooseUnits(wizard, "Metric");
    wizard.next();
    EXPECT_EQ(levels[0]->text(), "2.5");
    EXPECT_EQ(levels[1]->text(), "-20");
    wizard.next();
    EXPECT_EQ(stage[2]->text(), "30");
    EXPECT_EQ(stage[3]->text(), "12");
    wizard.next();
    wizard.accept();
    const auto& params = d.doc.ModelData().m_nodeGenParams;
    EXPECT_NEAR(params.m_dTopLevel, 2.5, 1e-6);
    EXPECT_NEAR(params.m_dRigidBoundaryLevel, -20.0, 1e-5);
    EXPECT_NEAR(params.m_StageDefaults.m_dBoundaryDistLeft, 30.0, 1e-5);
}

// The levels and lengths a new model offers are shown to the hundredth of the
// unit, as the tables show levels, in feet as in metres; taken as shown, they
// stay the model's own (-20 m, not -65.62 ft); a value typed is taken as typed.
// 1 ft = 0.3048 m: -20 m = -65.6168 ft, -10 m = -32.8084 ft, 100 m = 328.084 ft.
TEST(NewModelWizardUnits, OfferedLengthsShowToTheHundredthAndStayWhole)
{
    const struct
    {
        CUnit::System system;
        const char *top, *rigid, *toe, *planLength;
    } cases[] = {
        {CUnit::System::Metric, "0", "-20", "-10", "100"},
        {CUnit::System::USCustomary, "0", "-65.62", "-32.81", "328.08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planLength);
        UnitsTestDocument d(c.system);
        CNewModelWizard wizard(d.doc);
        wizard.show();
        wizard.next();
        const auto levels = wizard.currentPage()->findChildren<QLineEdit*>();
        ASSERT_EQ(levels.size(), 3);
        EXPECT_EQ(levels[0]->text(), c.top);
        EXPECT_EQ(levels[1]->text(), c.rigid);
        EXPECT_EQ(levels[2]->text(), c.toe);
        levels[0]->setText("2.5");  // typed: taken as typed
        const auto stage = StagePageAfterAMaterial(wizard);
        ASSERT_EQ(stage.size(), 8);
        EXPECT_EQ(stage[1]->text(), c.planLength);
        stage[2]->setText("30");  // boundary distances, left and right
        stage[3]->setText("12");
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage);
        wizard.accept();
        const double foot = c.system == CUnit::System::Metric ? 1.0 : 0.3048;
        const auto& params = d.doc.ModelData().m_nodeGenParams;
        EXPECT_FLOAT_EQ(static_cast<float>(params.m_dTopLevel), static_cast<float>(2.5 * foot));
        // The page holds single-precision values: whole to a few millionths (-65.62 ft would be -20.0010 m).
        EXPECT_NEAR(params.m_dRigidBoundaryLevel, -20.0, 2e-5);
        EXPECT_NEAR(params.m_dUserToeLevel, -10.0, 1e-5);
        EXPECT_NEAR(params.m_StageDefaults.m_dPlanLength, 100.0, 1e-4);
        EXPECT_FLOAT_EQ(static_cast<float>(params.m_StageDefaults.m_dBoundaryDistLeft), static_cast<float>(30.0 * foot));
    }
}

// A text that is not a number keeps the wizard on its page, and the message
// names the field as the tables name a column (its label and unit, with the
// side where the page has two), in metres and in feet.
TEST(NewModelWizardUnits, ATextThatIsNotANumberIsNamedByItsField)
{
    enum Page { Basic, Stage };
    enum Field { Top = 0, Rigid = 1, Poisson = 0, PlanLength = 1, BoundaryRight = 3, ELeft = 4, GradientRight = 7 };
    const struct
    {
        CUnit::System system;
        Page page;
        int field;  // the page's fields in order
        const char* told;
    } cases[] = {
        {CUnit::System::Metric, Basic, Top, "Level of top node [m]: Please enter a number."},
        {CUnit::System::USCustomary, Basic, Rigid, "Level of rigid boundary [ft]: Please enter a number."},
        {CUnit::System::Metric, Stage, Poisson, "Global Poisson's ratio: Please enter a number."},
        {CUnit::System::USCustomary, Stage, PlanLength, "Wall plan length [ft]: Please enter a number."},
        {CUnit::System::Metric, Stage, BoundaryRight, "Boundary distances [m] RIGHT: Please enter a number."},
        {CUnit::System::USCustomary, Stage, ELeft, "Value (at bottom node) [ksf] LEFT: Please enter a number."},
        {CUnit::System::Metric, Stage, GradientRight, "Gradient [kPa/m] RIGHT: Please enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        UnitsTestDocument d(c.system);
        CNewModelWizard wizard(d.doc);
        wizard.show();
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
        const QList<QLineEdit*> fields = c.page == Basic ? wizard.currentPage()->findChildren<QLineEdit*>()
                                                         : StagePageAfterAMaterial(wizard);
        ASSERT_GT(fields.size(), c.field);
        const int page = wizard.currentId();
        fields[c.field]->setText("abc");
        wizard.next();
        EXPECT_EQ(wizard.currentId(), page) << "the wizard stays on the page";
        EXPECT_EQ(d.ui.m_messages.value(0), c.told);
    }
}
