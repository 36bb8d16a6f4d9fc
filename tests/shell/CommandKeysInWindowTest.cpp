// The command keys pressed in the program window, whatever view has the
// keyboard: a table, the graphical input or a form.
#include "ShellFixture.h"

#include "input/InputTableView.h"
#include "platform/gui/ViewRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace command_keys_in_window {

bool ShowActive(QWidget& frame)
{
    frame.resize(1100, 650);
    frame.show();
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
}

// Gives the keyboard to the view as a click would (a table's grid, or the
// view itself), the program window active again after a dialog.
bool Focus(QWidget& view)
{
    view.activateWindow();
    if (!QTest::qWaitForWindowActive(&view))
        return false;
    auto* table = qobject_cast<InputTableView*>(&view);
    QWidget& target = table ? static_cast<QWidget&>(table->Grid()) : view;
    target.setFocus();
    return QTest::qWaitFor([&] { return target.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &target; },
                           kPatientWaitMs);
}

// Closes each modal dialog as soon as it shows, keeping its class name.
class DialogCloser
{
public:
    DialogCloser()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_shown << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        m_poll.start(5);
    }
    std::string TakeShown() { return m_shown.isEmpty() ? std::string() : m_shown.takeFirst().toStdString(); }

private:
    QTimer m_poll;
    QStringList m_shown;
};

// Each key runs its command at once, in every view where the command has a
// meaning, and shows the command's dialog: the keys are pressed as soon as
// the view has the keyboard, the way a user presses them after a click.
TEST(CommandKeysInWindow, EachCommandKeyActsWhateverViewHasTheFocus)
{
    const struct
    {
        const char* m_view;
        bool m_bPrints;
    } views[] = {{"Materials", true}, {"Material layers", true}, {"Data Entry View", true}, {"Analysis data", false}};
    const struct
    {
        Qt::Key m_key;
        int m_nID;
        const char* m_dialog;
    } keys[] = {{Qt::Key_O, ID_FILE_OPEN, "QFileDialog"},
                {Qt::Key_N, ID_FILE_NEW, "CNewModelWizard"},
                {Qt::Key_P, ID_FILE_PRINT, "QPrintDialog"},
                {Qt::Key_S, ID_FILE_SAVE, ""}};
    for (const auto& v : views) {
        // The program as it starts on the model, the view just opened.
        QuietShellFixture f;
        ASSERT_TRUE(ShowActive(f.Frame()));
        CKervDoc& doc = f.Doc();
        QWidget* view = f.Frame().Views().OpenView(doc, QString::fromLatin1(v.m_view));
        ASSERT_NE(view, nullptr) << v.m_view;
        std::vector<int> ran;
        QObject::connect(&f.Frame().Commands(), &Pelix::CommandRegistry::CommandExecuted, [&ran](int id) { ran.push_back(id); });
        DialogCloser dialogs;
        for (const auto& k : keys) {
            const bool acts = k.m_nID != ID_FILE_PRINT || v.m_bPrints;
            ASSERT_TRUE(Focus(*view)) << v.m_view;
            ran.clear();
            const bool saves = k.m_nID == ID_FILE_SAVE;
            if (saves) {
                doc.SetModifiedFlag(true);
                ASSERT_TRUE(QFile::remove(f.model));
            }
            QTest::keyClick(QApplication::focusWidget(), k.m_key, Qt::ControlModifier);
            const QString which = QString::fromLatin1(v.m_view) + " Ctrl+" + QKeySequence(k.m_key).toString();
            EXPECT_EQ(ran, acts ? std::vector<int>{k.m_nID} : std::vector<int>{}) << which.toStdString();
            EXPECT_EQ(dialogs.TakeShown(), acts ? k.m_dialog : "") << which.toStdString();
            EXPECT_TRUE(!saves || (QFile::exists(f.model) && !doc.IsModified())) << which.toStdString();
        }
        doc.SetModifiedFlag(false);
    }
    Pelix::Prompter::SetQuiet(false);
}

} // namespace command_keys_in_window
