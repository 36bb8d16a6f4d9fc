/*
 * Shows a message box and returns the user's answer, or, while the program-wide quiet flag is set,
 * logs the text and returns the caller's silent answer at once. Message translates its own button
 * and icon enums to Qt's and the pressed button back.
 */
#include "platform/gui/Prompter.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

namespace Pelix {

namespace {
bool s_quiet = false;

QMessageBox::StandardButtons ToButtons(Prompter::Buttons buttons)
{
    switch (buttons) {
    // Both kinds show the same buttons; Message sets the differing default.
    case Prompter::Buttons::YesNo:
    case Prompter::Buttons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompter::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Prompter::Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Error: return QMessageBox::Critical;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Information: break;
    }
    return QMessageBox::Information;
}

// Esc or closing the box gives Cancel where there is one, and No for a Yes/No box.
Prompter::Answer FromButton(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Prompter::Answer::Yes;
    case QMessageBox::No: return Prompter::Answer::No;
    case QMessageBox::Cancel: return Prompter::Answer::Cancel;
    case QMessageBox::Retry: return Prompter::Answer::Retry;
    default: return Prompter::Answer::Ok;
    }
}
} // namespace

void Prompter::SetQuiet(bool quiet) { s_quiet = quiet; }

bool Prompter::IsQuiet() { return s_quiet; }

// The silent answer is returned as given, not matched to the buttons: a YesNo question that leaves
// it out gets Ok while quiet, neither Yes nor No.
Prompter::Answer Prompter::Message(const QString& text, Buttons buttons, Icon icon, Answer silentAnswer,
                                   QWidget* parent)
{
    if (s_quiet) {
        qInfo().noquote() << text;
        return silentAnswer;
    }
    QMessageBox box(ToIcon(icon), QApplication::applicationDisplayName(), text, ToButtons(buttons),
                    parent ? parent : QApplication::activeWindow());
    // Done after construction, since a default button must already be in the box.
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    return FromButton(box.exec());
}

} // namespace Pelix
