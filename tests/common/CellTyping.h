#pragma once
// Typing into a record table's cell as a user does, for window tests.

#include "platform/gui/RecordTableView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// Types text into the cell through the grid's editor: F2, select all, the
// text (empty: the cell cleared), Return. A value refused stays in its
// editor as typed: the user then gives it up with Esc.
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
    // Return gives the value to its cell once the key is handled (a queued call).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!open.isNull() && open->isVisible())
        QTest::keyClick(open, Qt::Key_Escape);
    EXPECT_TRUE(open.isNull() || !open->isVisible()) << "the editor is closed";
}
