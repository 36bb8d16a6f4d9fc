#pragma once
// Typing into a form's number fields as a user does, for window tests.

#include <QLineEdit>
#include <QTest>
#include <QWidget>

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
