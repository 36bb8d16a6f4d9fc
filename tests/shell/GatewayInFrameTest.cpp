#include "ShellFixture.h"

#include "input/Gateway.h"
#include "input/StageTreeDlg.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>

namespace {

QTreeWidgetItem* FindItem(QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

TEST(GatewayInFrame, FollowsTheActiveDocumentAndOpensEditors)
{
    ShellFixture f;
    ASSERT_NE(f.app.MainFrame(), nullptr);
    CGateway& gateway = f.Frame().Explorer();
    Pelix::CTreeControlEx& tree = gateway.Tree();
    ASSERT_NE(FindItem(tree, "Data for Stage 0"), nullptr);
    EXPECT_EQ(gateway.Model().Document(), &f.Doc());

    // A double click runs the item's command: the node-generation form ("Specification") opens.
    gateway.OnTreeDblClk(FindItem(tree, "Specification"));
    EXPECT_TRUE(f.Frame().Views().IsViewOpen(f.Doc(), QStringLiteral("Specification")));
    f.Frame().Commands().Execute(ID_VIEW_STAGES);
    auto* stages = dynamic_cast<StageTreeDlg*>(f.Frame().Views().GetView(f.Doc(), QStringLiteral("Stage Operations")));
    ASSERT_NE(stages, nullptr);
    // A double click on a kind of stage data opens its editor through the commands.
    QTreeWidgetItem* analysis = stages->Tree().topLevelItem(1)->child(5);
    ASSERT_EQ(analysis->text(0), "Analysis method");
    emit stages->Tree().itemDoubleClicked(analysis, 0);
    EXPECT_EQ(f.Doc().m_nCurrentStage, 1);
    EXPECT_TRUE(f.Frame().Views().IsViewOpen(f.Doc(), QStringLiteral("Analysis data")));
    EXPECT_EQ(f.Frame().StatusPaneText(48913), "Stage 1");

    // The stage selection reached the pane through the frame.
    EXPECT_NE(FindItem(tree, "Data for Stage 1"), nullptr);

    // Hidden, it misses the hints and catches up when shown again.
    f.Frame().Commands().Execute(ID_VIEW_GATEWAY);
    EXPECT_FALSE(f.Frame().IsExplorerVisible());
    f.Doc().ModelData().m_struts.resize(4);
    f.Doc().UpdateViewsAndGateway(nullptr, UpdateHint::StrutsChanged);
    f.Frame().Commands().Execute(ID_VIEW_GATEWAY);
    EXPECT_NE(FindItem(tree, "Strut properties (4)"), nullptr);
    // Hidden, it still follows a closed document.
    f.Frame().Commands().Execute(ID_VIEW_GATEWAY);
    f.Frame().Views().CloseAllViews(f.Doc());
    QCoreApplication::processEvents();
    f.Frame().Commands().Execute(ID_VIEW_GATEWAY);
    EXPECT_TRUE(f.Frame().IsExplorerVisible());
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// With the Data Entry View active, "Node levels" and "Wall data" open the
// node table again beside it after the user closed it.
TEST(GatewayInFrame, NodeItemsReopenTheClosedNodeTable)
{
    QuietShellFixture f;
    f.Frame().show();
    CKervDoc& doc = f.Doc();
    Pelix::ViewRegistry& views = f.Frame().Views();
    // The example's nodes, typed in by hand.
    doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_LEVELS_AT_NODES));
    doc.m_nCurrentStage = 1;
    doc.UpdateViewsAndGateway(nullptr, UpdateHint::StageNext);
    CGateway& gateway = f.Frame().Explorer();
    for (const char* item : {"Node levels", "Wall data"}) {
        ASSERT_TRUE(views.CloseView(doc, QStringLiteral("Node Data"))) << item;
        QCoreApplication::processEvents();
        ASSERT_FALSE(views.IsViewOpen(doc, QStringLiteral("Node Data"))) << item;
        // The user works in the graphical input.
        ASSERT_NE(views.OpenView(doc, QStringLiteral("Data Entry View")), nullptr) << item;
        QTreeWidgetItem* found = FindItem(gateway.Tree(), QString::fromLatin1(item));
        ASSERT_NE(found, nullptr) << item;
        gateway.OnTreeDblClk(found);
        EXPECT_TRUE(views.IsViewOpen(doc, QStringLiteral("Node Data"))) << item;
    }
    EXPECT_EQ(doc.m_graphicalInputMode, CKervDoc::GraphicalInputMode::WallEI);
    doc.SetModifiedFlag(false);
}
