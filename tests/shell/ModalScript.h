// Window tests: the program's modal windows answered as the user answers them.
#pragma once

#include "ShellFixture.h"
#include "common/FileDialogTyping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

// Answers the program's modal windows in turn, as the user would: each step
// acts on the next one shown and says whether it was the window it expected.
class ModalScript
{
public:
    using Step = std::function<bool(QWidget&)>;

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool Done() const { return m_next == m_steps.size(); }
    bool Failed() const { return m_failed; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || Done())
            return;
        if (!m_steps[m_next](*modal)) {
            m_failed = true;
            static_cast<QDialog*>(modal)->reject(); // an unexpected window: leave it
        }
        ++m_next;
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_failed = false;
    QTimer m_timer;
};

// Types name in the save dialog (in folder, with the type filter chosen when
// given) and presses Save.
inline ModalScript::Step TypeName(const QString& folder, const QString& name, const QString& filter = {})
{
    return [=](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        return dialog && TypeFileNameAndAccept(*dialog, folder, name, filter);
    };
}

inline ModalScript::Step CancelFileDialog()
{
    return [](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        if (dialog)
            dialog->reject();
        return dialog != nullptr;
    };
}

// Reads the file dialog's folder and the name in its name field, then presses
// Save on what it shows, or Cancel.
inline ModalScript::Step SeeFileDialog(QString* folder, QString* name, bool save)
{
    return [=](QWidget& window) {
        auto* dialog = qobject_cast<QFileDialog*>(&window);
        auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!field)
            return false;
        *folder = dialog->directory().absolutePath();
        *name = field->text();
        if (save)
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Save button
        else
            dialog->reject();
        return true;
    };
}

// Answers a message box with button, keeping its text.
inline ModalScript::Step Answer(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return [=](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (!box || !box->button(button))
            return false;
        if (text)
            *text = box->text();
        box->button(button)->click();
        return true;
    };
}

// Presses Enter on a message box, as a user who reads no further does,
// keeping its text.
inline ModalScript::Step PressEnter(QString* text = nullptr)
{
    return [=](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    };
}

// Runs a command while the script answers its windows.
inline void RunScripted(ShellFixture& f, int command, std::vector<ModalScript::Step> steps)
{
    ModalScript script(std::move(steps));
    ASSERT_TRUE(f.Frame().Commands().Execute(command));
    EXPECT_TRUE(script.Done()) << "a window the script expected was not shown";
    EXPECT_FALSE(script.Failed()) << "a window the script did not expect was shown";
}
