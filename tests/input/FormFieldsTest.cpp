// The input forms' number fields as a user types in them.
#include "InputTestModel.h"

#include "input/AnalysisDataView.h"
#include "input/ConvergenceView.h"
#include "input/DlgMaterialWizard.h"
#include "input/IntegralBridgeView.h"
#include "input/NodeGenView.h"
#include "input/SeismicView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using Pelix::Data::CUnit;

namespace {

// Types text into the form's field as a user does (select all, type) and
// presses the form's Apply or OK.
void TypeAndApply(QWidget& form, QLineEdit& field, const QString& text)
{
    field.setFocus();
    // Selecting the old value first makes the typed text replace it; otherwise the keys would be
    // inserted next to the number already shown.
    field.selectAll();
    QTest::keyClicks(&field, text);
    // The button is found by its caption with the mnemonic mark taken out, so "&Apply" matches
    // "Apply". The first match is clicked and ends the helper, so a form with both buttons gets
    // one click.
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        const QString name = QString(button->text()).remove('&');
        if (name == "Apply" || name == "OK") {
            ASSERT_TRUE(button->isEnabled()) << "the typed text enables " << qPrintable(name);
            button->click();
            return;
        }
    }
    // Reached when no caption matched. Like the ASSERT above, it ends this helper but not the
    // calling test, whose checks on the message and the field still run for that case.
    FAIL() << "no Apply or OK";
}

} // namespace

// A text that is not a number is refused by every form, and the message names
// the field with its unit as the tables name a column, in metres and in feet.
TEST(FormFields, EveryFormNamesTheFieldThatIsNotANumber)
{
    using Open = std::function<std::unique_ptr<QWidget>(CKervDoc&)>;
    // The rows of the table share these openers and hold them by reference, so they must stay in
    // scope for as long as the table is used.
    const Open material = [](CKervDoc& doc) { return std::make_unique<CDlgMaterialWizard>(doc); };
    const Open analysis = [](CKervDoc& doc) { return std::make_unique<AnalysisDataView>(doc); };
    const Open convergence = [](CKervDoc& doc) { return std::make_unique<ConvergenceView>(doc); };
    const Open seismic = [](CKervDoc& doc) { return std::make_unique<SeismicView>(doc); };
    const Open nodeGen = [](CKervDoc& doc) {
        auto view = std::make_unique<CNodeGenView>(doc);
        for (QRadioButton* radio : view->findChildren<QRadioButton*>())
            if (radio->text() == "Au&tomatic")
                radio->click(); // the generation's own fields open
        return view;
    };
    const Open bridge = [](CKervDoc& doc) { return std::make_unique<CIntegralBridgeData>(doc); };
    const Open bridgeOptions = [](CKervDoc& doc) {
        return std::make_unique<CIBA_AdvancedOptionsDlg>(IntegralBridgeValues(), doc);
    };
    const auto Metric = CUnit::System::Metric;
    const auto US = CUnit::System::USCustomary;
    // The field index counts the line edits found anywhere below the form, nested ones included,
    // so a line edit added to or moved within a form can shift the numbers here.
    const struct
    {
        const Open& open;
        CUnit::System system;
        int field; // the form's line edits in order
        const char* told;
    } cases[] = {
        {material, Metric, 1, "Unit weight [kN/m³]: Please enter a number."},
        {material, US, 4, "E0 [ksf]: Please enter a number."},
        {material, Metric, 9, "Phi: Please enter a number."},
        {analysis, Metric, 1, "Boundary distances [m] Right: Please enter a number."},
        {analysis, US, 8, "Wall plan length [ft]: Please enter a number."},
        {analysis, Metric, 7, "Global Poisson's ratio: Please enter a number."},
        {convergence, Metric, 1, "Tolerance for displacement convergence [mm]: Please enter a number."},
        {convergence, US, 4, "Maximum incremental displacement [ft]: Please enter a number."},
        {seismic, Metric, 0, "Design ground acceleration [m/s²]: Please enter a number."},
        {seismic, US, 1, "Gravity acceleration [ft/s²]: Please enter a number."},
        {seismic, Metric, 3, "Soil S Value (for calculated Kh): Please enter a number."},
        {nodeGen, Metric, 0, "Ratio of maximum to minimum element length: Please enter a number."},
        {nodeGen, US, 7, "Rigid boundary level [ft]: Please enter a number."},
        {bridge, Metric, 1, "d'd at left of wall [mm]: Please enter a number."},
        {bridge, US, 2, "H' at right of wall [ft]: Please enter a number."},
        {bridge, Metric, 5, "Maximum number of iterations: Please enter a number."},
        {bridgeOptions, US, 1,
         "Threshold nodal rotational strain below which strain ratcheting effects will be ignored: Please enter a "
         "number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        // A new model for each case keeps the messages of earlier cases out of the comparison. It
        // is declared before the form, so the form built on its document is destroyed first.
        InputTestModel m;
        m.Model().Units().SetSystem(c.system);
        const std::unique_ptr<QWidget> form = c.open(m.doc);
        form->show();
        const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
        // Guards the index below: field 9 needs at least ten line edits. A failure here ends the
        // whole test, so later rows are not tried.
        ASSERT_GT(fields.size(), c.field);
        QLineEdit* field = fields[c.field];
        // A field that ignores the keys would otherwise show up as a puzzling missing message. The
        // failure is recorded and the remaining rows still run.
        if (!field->isEnabled() || field->isReadOnly()) {
            ADD_FAILURE() << "the field takes no typing";
            continue;
        }
        TypeAndApply(*form, *field, "abc");
        // Joining all messages makes a second one appear after a '|' and fail the comparison, so
        // exactly one message is accepted.
        EXPECT_EQ(m.ui.m_messages.join('|'), c.told);
        EXPECT_EQ(field->text(), "abc") << "the typed text stays to be corrected";
    }
}
