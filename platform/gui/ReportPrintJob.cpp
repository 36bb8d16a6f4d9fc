#include "platform/gui/ReportPrintJob.h"

#include "platform/gui/Prompter.h"
#include "platform/gui/core/BusyGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace Pelix {

namespace {

constexpr int kShowAfterMs = 500;
constexpr int kPollMs = 30;

// What the worker and the window share: the window reads how far the work
// has come and asks it to stop; the worker says when it has ended.
struct JobState
{
    std::atomic<int> pagesDone{0};
    std::atomic<int> pages{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> finished{false};
};

// The progress window. Cancel, Escape and the title bar's close ask the work
// to stop: the window then says so and stays, its keys kept from the window
// behind, until the work has stopped at its next step.
class JobProgressDialog : public QProgressDialog
{
public:
    JobProgressDialog(const QString& label, QWidget* parent, JobState& state)
        : QProgressDialog(label, QString(), 0, 0, parent), m_state(state),
          m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    {
        setCancelButton(m_cancel);
        setWindowTitle(QCoreApplication::applicationName());
        setWindowModality(Qt::WindowModal);
        setMinimumDuration(kShowAfterMs);
        setAutoClose(false);
        setAutoReset(false);
        // In place of the dialog's own answer, which hides it at once.
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        connect(this, &QProgressDialog::canceled, this, [this] { Stop(); });
    }

    void reject() override { Stop(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        Stop();
    }

private:
    void Stop()
    {
        m_state.stop = true;
        setLabelText(QStringLiteral("Cancelling..."));
        m_cancel->setEnabled(false);
    }

    JobState& m_state;
    QPushButton* m_cancel;
};

// The dialog shows the pages drawn once the page count is known (a busy bar
// before), until it is cancelled.
void ShowProgress(QProgressDialog& dialog, const JobState& state)
{
    if (state.stop)
        return;
    const int pages = state.pages;
    if (pages > 0 && dialog.maximum() != pages)
        dialog.setMaximum(pages);
    dialog.setValue(std::min<int>(state.pagesDone, dialog.maximum()));
}

} // namespace

ReportPrintJob::Outcome ReportPrintJob::Run(const QWidget* parent, const QString& label, Work work)
{
    const BusyGuard busy;
    JobState state;
    std::thread worker([&state, &work] {
        state.finished = work([&state](int pagesDone, int pages) {
            state.pagesDone = pagesDone;
            state.pages = pages;
            return !state.stop;
        });
        state.ended = true;
    });
    std::unique_ptr<QProgressDialog> dialog;
    if (!Prompter::IsQuiet())
        dialog = std::make_unique<JobProgressDialog>(label, parent ? parent->window() : nullptr, state);
    // Wakes the loop below to follow the work.
    QTimer poll;
    poll.start(kPollMs);
    QEventLoop loop;
    while (!state.ended) {
        const bool shown = dialog && dialog->isVisible();
        loop.processEvents(QEventLoop::WaitForMoreEvents |
                           (shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
        if (dialog)
            ShowProgress(*dialog, state);
    }
    worker.join();
    if (state.finished)
        return Outcome::Done;
    return state.stop ? Outcome::Cancelled : Outcome::Failed;
}

} // namespace Pelix
