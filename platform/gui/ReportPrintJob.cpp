#include "platform/gui/ReportPrintJob.h"

#include "platform/gui/Prompter.h"
#include "platform/gui/core/BusyGuard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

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

// Until the progress window shows, the keys typed in any window of the
// program are held back and the clicks made do nothing, so that nothing acts
// on the model under the work; Deliver gives the held keys, in the order
// typed, to the objects they were typed to. Shortcuts typed meanwhile run no
// command.
class HeldKeys : public QObject
{
public:
    explicit HeldKeys(const QWidget* progress) : m_progress(progress)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldKeys() override { Release(); }

    // Holds no more keys (those held wait for Deliver).
    void Release() { QCoreApplication::instance()->removeEventFilter(this); }

    void Deliver()
    {
        Release();
        for (auto& [receiver, key] : std::exchange(m_keys, {}))
            if (receiver)
                QCoreApplication::sendEvent(receiver, key.get());
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (m_progress && m_progress->isVisible()) {
            Release();
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            m_keys.emplace_back(receiver, static_cast<QKeyEvent*>(event->clone()));
            event->accept();
            return true;
        case QEvent::ShortcutOverride: // taken as the focus widget's key: no shortcut is tried
            event->accept();
            return true;
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<const QWidget> m_progress;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_keys;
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
    HeldKeys held(dialog.get());
    // Wakes the loop below to follow the work.
    QTimer poll;
    poll.start(kPollMs);
    QEventLoop loop;
    while (!state.ended) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (dialog)
            ShowProgress(*dialog, state);
    }
    worker.join();
    // The window no longer blocked, the keys typed before the dialog showed reach it.
    dialog.reset();
    held.Deliver();
    if (state.finished)
        return Outcome::Done;
    return state.stop ? Outcome::Cancelled : Outcome::Failed;
}

} // namespace Pelix
