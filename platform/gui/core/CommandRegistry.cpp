/*
 * Keeps one QAction per command id in step with the map entry that would run it. A triggered
 * action goes to Execute, which asks Route for the entry and Query for the enabled state. The idle
 * timer, ScheduleUpdate and a key press put the result of the same Query into the actions through
 * Apply. Nothing about the route is cached, so each call sees the target that is active at that
 * moment.
 */
#include "platform/gui/core/CommandRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace Pelix {

namespace {
CommandRegistry* s_instance = nullptr;
constexpr int kIdleIntervalMs = 250;
} // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent)
{
    s_instance = this;
    connect(&m_idleTimer, &QTimer::timeout, this, &CommandRegistry::UpdateAll);
    m_idleTimer.start(kIdleIntervalMs);
    // The filter on the application sees events before the widgets they are meant for. The
    // application object has to exist by now, or keys do not refresh their command's state.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CommandRegistry::~CommandRegistry()
{
    // A registry constructed later has taken the pointer over, so only the current holder clears
    // it.
    if (s_instance == this)
        s_instance = nullptr;
}

CommandRegistry* CommandRegistry::Instance() { return s_instance; }

QAction* CommandRegistry::AddCommand(int id, const QString& label, const QString& prompt)
{
    QAction* action = Action(id);
    action->setText(label);
    action->setStatusTip(prompt);
    action->setToolTip(prompt.isEmpty() ? label : prompt);
    return action;
}

QAction* CommandRegistry::Action(int id)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    // A new action stays disabled until an update finds an entry for its id.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions[id] = action;
    return action;
}

std::vector<int> CommandRegistry::Ids() const
{
    std::vector<int> ids;
    for (const auto& [id, action] : m_actions)
        ids.push_back(id);
    return ids;
}

void CommandRegistry::SetRoute(std::function<ICommandTarget*()> activeTarget, std::function<bool()> hasDocument)
{
    m_activeTarget = std::move(activeTarget);
    m_hasDocument = std::move(hasDocument);
}

const CommandMap::Entry* CommandRegistry::Route(int id) const
{
    // A target without the id does not end the search: the document map, then the frame map, is
    // still tried. The result points into one of these maps and holds only while that entry stays
    // there.
    if (ICommandTarget* target = m_activeTarget ? m_activeTarget() : nullptr)
        if (const CommandMap::Entry* entry = target->Commands().Find(id))
            return entry;
    if (m_hasDocument && m_hasDocument())
        if (const CommandMap::Entry* entry = m_documentCommands.Find(id))
            return entry;
    return m_frameCommands.Find(id);
}

CCmdUI CommandRegistry::Query(int id) const
{
    CCmdUI state(id);
    const CommandMap::Entry* entry = Route(id);
    if (!entry)
        state.Enable(false);
    else if (entry->m_update)
        entry->m_update(state);
    return state;
}

bool CommandRegistry::Execute(int id)
{
    const CommandMap::Entry* entry = Route(id);
    // The state is asked afresh, since the action may still show what the last update found.
    if (!entry || !Query(id).m_bEnabled)
        return false;
    // The handler may change the route (close the view that handled it).
    const CommandMap::Handler handler = entry->m_handler;
    handler(id);
    emit CommandExecuted(id);
    ScheduleUpdate();
    return true;
}

void CommandRegistry::Apply(QAction& action, const CCmdUI& state) const
{
    action.setEnabled(state.m_bEnabled);
    if (state.m_bCheckable) {
        action.setCheckable(true);
        action.setChecked(state.m_bChecked);
    } else if (action.isCheckable()) {
        // The action stays checkable once a state has made it so; only its mark is taken off.
        action.setChecked(false);
    }
    if (state.m_bTextSet)
        action.setText(state.m_sText);
}

void CommandRegistry::UpdateAll()
{
    // Cleared before the update handlers run, so that a ScheduleUpdate call from one of them
    // queues another pass.
    m_bUpdateScheduled = false;
    for (const auto& [id, action] : m_actions)
        Apply(*action, Query(id));
}

void CommandRegistry::UpdateKeyed(const QKeySequence& key)
{
    for (const auto& [id, action] : m_actions)
        if (action->shortcuts().contains(key))
            Apply(*action, Query(id));
}

bool CommandRegistry::eventFilter(QObject* watched, QEvent* event)
{
    // Before a key is matched to the shortcuts, the focused widget is asked
    // whether it wants the key itself: the moment to bring the state of the
    // key's command up to date, so that the key is not lost to a state the
    // idle update has not caught up with yet (a view just activated, a model
    // just opened).
    if (event->type() == QEvent::ShortcutOverride)
        UpdateKeyed(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
    return QObject::eventFilter(watched, event);
}

void CommandRegistry::ScheduleUpdate()
{
    if (m_bUpdateScheduled)
        return;
    m_bUpdateScheduled = true;
    // The zero timer fires once control is back in the event loop, so several requests made before
    // then share one update.
    QTimer::singleShot(0, this, &CommandRegistry::UpdateAll);
}

void CommandRegistry::SetIdleInterval(int ms)
{
    // Stopping the timer leaves scheduled updates and those on a key press working.
    if (ms > 0)
        m_idleTimer.start(ms);
    else
        m_idleTimer.stop();
}

} // namespace Pelix
