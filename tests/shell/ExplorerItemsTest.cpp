// Every item of the explorer opens something: a view, a property pane or,
// for the stage heading, the stage in the status bar.
#include "ShellFixture.h"

#include "input/Gateway.h"
#include "input/core/GatewayTree.h"
#include "platform/gui/TreeControlEx.h"
#include "shell/PropertyPanes.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QTreeWidgetItem>

namespace {

// The path of child indices from the top to each item, in tree order.
void CollectPaths(QTreeWidgetItem* item, QList<int> path, QList<QList<int>>& paths)
{
    paths << path;
    for (int i = 0; i < item->childCount(); ++i)
        CollectPaths(item->child(i), path + QList<int>{i}, paths);
}

QTreeWidgetItem* ItemAt(QTreeWidget& tree, const QList<int>& path)
{
    QTreeWidgetItem* item = tree.topLevelItem(path.front());
    for (int i = 1; item && i < path.size(); ++i)
        item = item->child(path[i]);
    return item;
}

// Closes every view of the document but its titles view, and the property panes.
void CloseViews(ShellFixture& f)
{
    Pelix::ViewRegistry& views = f.Frame().Views();
    for (QWidget* view : views.Views(f.Doc()))
        if (views.TitleOf(view) != views.TitlesView())
            views.CloseView(f.Doc(), views.TitleOf(view));
    QCoreApplication::processEvents();
    for (int kind = 1; kind <= 2; ++kind)
        if (auto* pane = f.Frame().PropertyPane(kind))
            if (auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget()))
                dock->hide();
}

bool PaneShown(ShellFixture& f)
{
    for (int kind = 1; kind <= 2; ++kind)
        if (auto* pane = f.Frame().PropertyPane(kind))
            if (pane->parentWidget() && !pane->parentWidget()->isHidden())
                return true;
    return false;
}

// Double-clicks every item of the explorer in the current stage; returns the
// texts of the items that opened nothing.
QStringList DeadItems(ShellFixture& f, QStringList& walked)
{
    CGateway& gateway = f.Frame().Explorer();
    QTreeWidget& tree = gateway.Tree();
    QList<QList<int>> paths;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        CollectPaths(tree.topLevelItem(i), {i}, paths);
    QStringList dead;
    for (const QList<int>& path : paths) {
        QTreeWidgetItem* item = ItemAt(tree, path);
        if (!item)
            continue;
        const QString text = item->text(0);
        // A folder (children and no action of its own) opens and closes on a double click.
        const bool folder = item->childCount() > 0 && gateway.ActionOf(item).m_kind == GatewayAction::Kind::None;
        if (folder)
            continue;
        CloseViews(f);
        const int viewsBefore = static_cast<int>(f.Frame().Views().Views(f.Doc()).size());
        gateway.OnTreeDblClk(item);
        QCoreApplication::processEvents();
        walked << text;
        const bool opened = f.Frame().Views().Views(f.Doc()).size() > viewsBefore || PaneShown(f);
        const bool stageShown = gateway.ActionOf(ItemAt(tree, path)).m_kind == GatewayAction::Kind::StatusStage &&
                                !f.Frame().StatusPaneText(48913).isEmpty();
        if (!opened && !stageShown)
            dead << text;
    }
    return dead;
}

} // namespace

TEST(ExplorerItems, EveryItemOfTheExampleOpensItsViewOrPane)
{
    ShellFixture f;
    ASSERT_NE(f.app.MainFrame(), nullptr);
    QStringList walked;
    // Stage 0, then stage 1, whose branch holds the wall data.
    EXPECT_EQ(DeadItems(f, walked), QStringList());
    f.Frame().Commands().Execute(ID_STAGE_NEXT);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.Doc().m_nCurrentStage, 1);
    EXPECT_EQ(DeadItems(f, walked), QStringList());
    EXPECT_TRUE(walked.filter("Wall data").size() == 1) << walked.join(", ").toStdString();
    EXPECT_FALSE(walked.filter("Eurocode 7").isEmpty()) << walked.join(", ").toStdString();

    // The stage's wall data opens the wall table of the model's kind of nodes.
    CloseViews(f);
    QTreeWidget& tree = f.Frame().Explorer().Tree();
    const auto wall = tree.findItems("Wall data", Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(wall.size(), 1);
    f.Frame().Explorer().OnTreeDblClk(wall.front());
    const bool automatic = f.Doc().ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() == 1;
    EXPECT_TRUE(f.Frame().Views().IsViewOpen(f.Doc(), automatic ? QStringLiteral("Wall EI profile")
                                                                 : QStringLiteral("Node Data")));

    // Each family of partial factor sets opens its own table.
    for (const char* family : {"Eurocode 7", "AASHTO", "Direct Kp", "Ciria C580"}) {
        const auto items = tree.findItems(family, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty()) << family;
        f.Frame().Explorer().OnTreeDblClk(items.front());
        EXPECT_TRUE(f.Frame().Views().IsViewOpen(f.Doc(), QString(family) + " Partial factor sets")) << family;
    }
}
