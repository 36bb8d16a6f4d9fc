// The report views' commands in the program window: the ribbon's Quick Font
// combo sets the active report's font size and shows it, bigger and
// smaller text, and the Output report's grid view.
#include "ShellFixture.h"

#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "reports/ResultsView.h"

#include <QComboBox>
#include <QTest>

TEST(ReportViewCommands, QuickFontSizeReachesTheActiveReport)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    f.Doc().m_bSelSoilProperties = 1;
    QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Output"));
    ASSERT_NE(opened, nullptr);
    auto* view = opened->findChild<ResultsView*>();
    ASSERT_NE(view, nullptr);
    QComboBox* combo = frame.Ribbon().FindCombo(ID_QUICK_FONT);
    ASSERT_NE(combo, nullptr);
    const QList<QComboBox*> both = frame.Ribbon().findChildren<QComboBox*>();

    // Activating the view shows its size in the combo.
    view->SetReportFont(QFont(view->ReportFont().family(), 11));
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->currentText() == "11"; }, 2000));

    // Choosing a size in either combo sets the view's font; both show it.
    for (QComboBox* chosen : both) {
        for (const char* size : {"14", "10"}) {
            chosen->setCurrentIndex(chosen->findText(size));
            emit chosen->textActivated(chosen->currentText());
            EXPECT_EQ(view->ReportFont().pointSizeF(), QString(size).toDouble());
            for (QComboBox* other : both)
                EXPECT_EQ(other->currentText(), size);
        }
    }
    EXPECT_TRUE(frame.Commands().Query(ID_QUICK_FONT).m_bEnabled);
    EXPECT_TRUE(frame.Commands().Query(ID_CUSTOM_FONT).m_bEnabled);

    // Bigger and smaller text, each enabled only when it changes something.
    EXPECT_FALSE(frame.Commands().Query(ID_EXPAND_TEXT).m_bEnabled);
    ASSERT_TRUE(frame.Commands().Execute(ID_SHRINK_TEXT));
    EXPECT_TRUE(view->IsReducedText());
    EXPECT_FALSE(frame.Commands().Query(ID_SHRINK_TEXT).m_bEnabled);
    ASSERT_TRUE(frame.Commands().Execute(ID_EXPAND_TEXT));
    EXPECT_FALSE(view->IsReducedText());

    ASSERT_TRUE(frame.Commands().Execute(ID_GRID_VIEW));
    ASSERT_NE(view->GridView(), nullptr);
    EXPECT_GT(view->GridView()->model()->rowCount(), 0);
    view->GridView()->close();

    f.Doc().SetModifiedFlag(false);
    frame.close();
}
