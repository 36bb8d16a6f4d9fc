/*
 * Checks the form's window: what its fields show, and how typed text passes through it to the
 * model when Apply is pressed. Text is compared as shown, so a value that was merely rounded for
 * display must not count as an edit. The tests find fields by their order among the view's
 * children, and the left boundary distance has to stay the first line edit.
 */
#include "InputTestModel.h"

#include "common/FieldTyping.h"
#include "common/Screenshot.h"
#include "input/AnalysisDataView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(AnalysisDataView, ShowsTheStageAndRefusesATextThatIsNotANumber)
{
    InputTestModel m;
    m.doc.m_nCurrentStage = 2;
    m.doc.SetTitle("Model");
    AnalysisDataView view(m.doc);
    view.resize(view.sizeHint());
    view.show();
    EXPECT_EQ(view.windowTitle(), "Model : Analysis data");
    EXPECT_FALSE(SaveScreenshot(view, "analysis-data-form").isEmpty());
    // Young's modulus and its gradient name their units.
    QStringList labels;
    for (const QLabel* label : view.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Value (at\nbottom node) [kPa]")) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains("Gradient [kPa/m]")) << labels.join('|').toStdString();

    const double before = m.Model().m_stages[2].m_Analysis.m_dBoundaryDistLeft;
    QLineEdit* first = view.findChildren<QLineEdit*>().front();
    first->setText("abc");
    // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand.
    emit first->textEdited("abc");
    // Results are present so that the refused Apply can be seen to keep them.
    m.AddResults();
    view.Apply();
    ASSERT_FALSE(m.ui.m_messages.isEmpty());
    EXPECT_EQ(m.ui.m_messages.last(), "Boundary distances [m] Left: Please enter a number.");
    EXPECT_EQ(m.Model().m_stages[2].m_Analysis.m_dBoundaryDistLeft, before);
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
}

// Every field typed back as the form shows it (a 12.5 m boundary distance
// shows as 41.0105 ft) is no change: Apply asks nothing and deletes
// nothing. A real change still asks and deletes the results.
TEST(AnalysisDataView, ValuesTypedBackAsShownAreNoChange)
{
    struct Case
    {
        bool us;
        const char* typed;    // the left boundary distance's new text, or null
        double leftStored;    // m
    };
    const Case cases[] = {
        {false, nullptr, 12.5},
        {true, nullptr, 12.5},
        {false, "30", 30.0},
        {true, "30", 30 * 0.3048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.us ? "ft, " : "m, ") + (c.typed ? c.typed : "no change"));
        InputTestModel m;
        if (c.us)
            m.UseUSCustomaryUnits();
        m.doc.m_nCurrentStage = 1;
        // A reference into the model, so it shows what Apply stores; the copy taken below keeps
        // the old values.
        auto& a = m.Model().m_stages[1].m_Analysis;
        a.m_dBoundaryDistLeft = 12.5;
        a.m_dPlanLength = 0.7;
        m.AddResults();
        const auto before = a;
        AnalysisDataView view(m.doc);
        TypeShownTextsBack(view);
        if (c.typed) {
            QLineEdit* left = view.findChildren<QLineEdit*>().front();
            // 12.5 m is 41.0105 ft when rounded for display, but 41.0105 ft is 12.5000004 m.
            // Converting the shown text back would therefore alter the stored value.
            ASSERT_EQ(left->text(), c.us ? "41.0105" : "12.5");
            left->selectAll();
            // The selected text is replaced by key presses, which mark the field as edited.
            QTest::keyClicks(left, c.typed);
        }
        ClickEnabledButton(view, "Apply");  // typing enabled it
        EXPECT_EQ(m.ui.m_messages,
                  c.typed ? QStringList{"This change will invalidate your results and they will be deleted."}
                          : QStringList{});
        EXPECT_EQ(m.Model().m_setResults.size(), c.typed ? 0u : 1u);
        EXPECT_NEAR(a.m_dBoundaryDistLeft, c.leftStored, 1e-5);
        if (!c.typed) {
            // Compared exactly, since a tolerance would hide a value stored again from its rounded
            // text.
            EXPECT_EQ(a.m_dPlanLength, before.m_dPlanLength) << "typed back, kept exactly";
            EXPECT_EQ(a.m_dELeft, before.m_dELeft) << "typed back, kept exactly";
        }
        // After Apply the shown values are the stored ones, so there is nothing left to apply.
        EXPECT_FALSE(ButtonNamed(view, "Apply")->isEnabled());
    }
}
