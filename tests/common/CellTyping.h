#pragma once
// Typing into a record table's cell as a user does, for window tests.

#include "common/Patience.h"
#include "platform/gui/RecordTableView.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// Types text into the cell through the grid's editor: F2, select all, the
// text (empty: the cell cleared), Return; waits for the editor to close.
inline void TypeIntoCell(Pelix::RecordTableView& view, int rec, int field, const QString& text)
{
    view.SetCurrentCell(rec, field);
    QTest::keyClick(&view.Grid(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != &view.Grid()) << "no editor opened";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    const QPointer<QWidget> open(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid commits the value once the editor closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, kPatientWaitMs));
}
