#pragma once

#include "platform/gui/core/ReportRender.h"

#include <QString>

#include <functional>

class QWidget;

namespace Pelix {

// Runs the long work of a report's print or export (building the text, laying
// it out, drawing its pages, writing the file) in a worker thread, so that the
// window keeps painting. Once the work has taken half a second a progress
// dialog, modal to the window, shows the pages drawn with a Cancel button
// (Escape presses it); cancelled, it says so until the work stops at its next
// step. Nothing is shown while the prompter is quiet. Until the dialog shows,
// keys wait and reach the window, in the order typed, once the work is over
// (a shortcut among them runs no command), and clicks do nothing; while it
// shows, keys and clicks go to the dialog. The program counts as busy meanwhile.
class ReportPrintJob
{
public:
    enum class Outcome { Done, Failed, Cancelled };
    // The work, run in the worker with nothing of the caller's but what it
    // owns: it tells progress how far it has come and stops once progress
    // answers false; true when it finished its task.
    using Work = std::function<bool(const ReportPrintProgress& progress)>;

    // Runs work with the dialog's label (parent: the widget whose window the
    // dialog blocks) and waits for it to end.
    static Outcome Run(const QWidget* parent, const QString& label, Work work);
};

} // namespace Pelix
