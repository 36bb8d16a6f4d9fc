/*
 * Sends mouse and key events to a shown tree to check that a grey item cannot be selected and that
 * bold is read back per item.
 */
#include "platform/gui/TreeControlEx.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(TreeControlEx, GreyItemsRefuseSelectionByClickAndKeyboard)
{
    Pelix::CTreeControlEx tree;
    auto* plain = new QTreeWidgetItem(&tree, {"plain"});
    auto* grey = new QTreeWidgetItem(&tree, {"grey"});
    auto* bold = new QTreeWidgetItem(&tree, {"bold"});
    Pelix::CTreeControlEx::SetItemData(*plain, 5);
    // The -1 makes this row refuse selection; plain holds 5, and bold is given no data yet stays
    // selectable.
    Pelix::CTreeControlEx::SetItemData(*grey, -1);
    Pelix::CTreeControlEx::SetBold(*bold, true);
    tree.resize(200, 120);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(plain).center());
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{plain});
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(grey).center());
    EXPECT_TRUE(tree.selectedItems().isEmpty()); // the attempt clears the selection

    tree.setCurrentItem(plain);
    ASSERT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{plain});
    // The current item moves onto grey with nothing selected, so the second Down goes on from
    // there to bold instead of sticking at plain.
    QTest::keyClick(tree.viewport(), Qt::Key_Down);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    QTest::keyClick(tree.viewport(), Qt::Key_Down);
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{bold});
    EXPECT_TRUE(Pelix::CTreeControlEx::IsBold(*bold));
    EXPECT_FALSE(Pelix::CTreeControlEx::IsBold(*plain));
}
