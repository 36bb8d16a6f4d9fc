#pragma once
// Typing into a form's number fields as a user does, for window tests.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Types each enabled, editable field's shown text back into it: select all,
// the text, Tab.
inline void TypeShownTextsBack(QWidget& form)
{
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        if (!edit->isEnabled() || edit->isReadOnly())
            continue;
        const QString shown = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, shown);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
}

// The form's push button of that text, or null.
inline QPushButton* ButtonNamed(QWidget& form, const QString& text)
{
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Clicks the form's push button of that text, which must be there and enabled.
inline void ClickEnabledButton(QWidget& form, const QString& text)
{
    QPushButton* button = ButtonNamed(form, text);
    ASSERT_TRUE(button && button->isEnabled()) << qPrintable(text);
    button->click();
}
