// The results plot's text size in the program window: every copy of the
// ribbon's Quick Font combo (Home and Graphical Output) shows the plot's
// size after Bigger or Smaller font, and the status texts say what those do.
#include "ShellFixture.h"

#include "graphics/GraphicsView.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"

#include <QComboBox>

TEST(PlotTextSize, EveryQuickFontComboShowsThePlotsSize)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    ASSERT_TRUE(f.Analyse());
    QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
    ASSERT_NE(opened, nullptr);
    auto* view = opened->findChild<GraphicsView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const QList<QComboBox*> combos = frame.Ribbon().FindCombos(ID_QUICK_FONT);
    ASSERT_EQ(combos.size(), 2);
    for (int id : {ID_EXPAND_TEXT, ID_EXPAND_TEXT, ID_SHRINK_TEXT}) {
        ASSERT_TRUE(frame.Commands().Execute(id));
        const QString size = QString::number(view->Plot().m_nFontSize / 10.0);
        for (QComboBox* combo : combos)
            EXPECT_EQ(combo->currentText(), size);
    }
    // A size chosen in either combo reaches the plot.
    for (QComboBox* chosen : combos) {
        for (const char* size : {"18", "8"}) {
            chosen->setCurrentIndex(chosen->findText(size));
            emit chosen->textActivated(chosen->currentText());
            EXPECT_EQ(view->Plot().m_nFontSize, 10 * QString(size).toInt());
            for (QComboBox* other : combos)
                EXPECT_EQ(other->currentText(), size);
        }
    }
    // Bigger and smaller font serve plots as well as reports.
    for (int id : {ID_EXPAND_TEXT, ID_SHRINK_TEXT})
        EXPECT_TRUE(frame.Commands().Action(id)->statusTip().contains(QStringLiteral("plot")))
            << frame.Commands().Action(id)->statusTip().toStdString();
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// A plot view shows its own size in the ribbon as soon as it is active,
// before it is ever clicked: opened from the explorer while the combos read
// another size, and made active again by its tab. Smaller font five times
// from 18 gives 13, a size the combo's list lacks: the combos read 13 too.
TEST(PlotTextSize, TheCombosFollowTheActivePlotBeforeItIsClicked)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    ASSERT_TRUE(f.Analyse());
    const QList<QComboBox*> combos = frame.Ribbon().FindCombos(ID_QUICK_FONT);
    ASSERT_EQ(combos.size(), 2);
    for (QComboBox* combo : combos)
        combo->setCurrentIndex(combo->findText(QStringLiteral("18")));
    QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
    ASSERT_NE(opened, nullptr);
    auto* view = opened->findChild<GraphicsView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->hasFocus());
    const auto shown = [&] { return QString::number(view->Plot().m_nFontSize / 10.0); };
    ASSERT_EQ(shown(), QStringLiteral("8"));
    for (QComboBox* combo : combos)
        EXPECT_EQ(combo->currentText(), shown()) << "just opened";

    // Another view's size in the combos, then the plot's tab again.
    frame.Views().OpenView(f.Doc(), QStringLiteral("Materials"));
    for (QComboBox* combo : combos)
        combo->setCurrentIndex(combo->findText(QStringLiteral("24")));
    frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
    for (QComboBox* combo : combos)
        EXPECT_EQ(combo->currentText(), shown()) << "active again";

    view->Plot().m_nFontSize = 180;
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(frame.Commands().Execute(ID_SHRINK_TEXT));
    EXPECT_EQ(view->Plot().m_nFontSize, 130);
    for (QComboBox* combo : combos)
        EXPECT_EQ(combo->currentText(), QStringLiteral("13"));
    f.Doc().SetModifiedFlag(false);
    frame.close();
}
