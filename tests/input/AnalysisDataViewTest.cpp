#include "InputTestModel.h"

#include "common/Screenshot.h"
#include "input/AnalysisDataView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    emit first->textEdited("abc");
    m.AddResults();
    view.Apply();
    ASSERT_FALSE(m.ui.m_messages.isEmpty());
    EXPECT_EQ(m.ui.m_messages.last(), "Please enter a number.");
    EXPECT_EQ(m.Model().m_stages[2].m_Analysis.m_dBoundaryDistLeft, before);
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
}
