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
