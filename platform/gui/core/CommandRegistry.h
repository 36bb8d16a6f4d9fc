#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QObject>
#include <QString>
#include <QHash>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QKeySequence;

namespace Pelix {

// Every command of the program: one QAction per command id. A command runs
// through the route active view -> its document -> main frame: the first
// map on the route that handles the id runs it, and only when its update
// handler enables it. An id that no map handles is disabled. Update
// handlers run on a short idle timer and whenever ScheduleUpdate is called
// (view activation, model changes); a command's key takes the command's state
// at the moment it is pressed.
class CommandRegistry : public QObject
{
    Q_OBJECT

public:
    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    // The process-wide registry of the main window (null before there is one).
    static CommandRegistry* Instance();

    // Declares a command: its label (the ribbon's text) and status-bar
    // prompt; returns its action. Action(id) makes an undeclared one.
    QAction* AddCommand(int id, const QString& label, const QString& prompt = {});
    QAction* Action(int id);
    bool HasAction(int id) const { return m_actions.count(id) != 0; }
    std::vector<int> Ids() const;

    // The maps of the document level (handlers read the active document
    // from the route) and of the main frame.
    CommandMap& DocumentCommands() { return m_documentCommands; }
    CommandMap& FrameCommands() { return m_frameCommands; }

    // How the route finds the active view's target and whether a document
    // is active (set by the view registry).
    void SetRoute(std::function<ICommandTarget*()> activeTarget, std::function<bool()> hasDocument);

    // The map entry that would run the id, or null.
    const CommandMap::Entry* Route(int id) const;
    // The state the update handlers give the id (disabled when unrouted).
    CCmdUI Query(int id) const;
    // Runs the command when it is routed and enabled; false otherwise.
    bool Execute(int id);

    // A value that goes with a command (the text chosen in its combo box).
    void SetValue(int id, const QVariant& value) { m_values[id] = value; }
    QVariant Value(int id) const { return m_values.value(id); }

    // Applies every command's state to its action now.
    void UpdateAll();
    // Updates on the next turn of the event loop.
    void ScheduleUpdate();
    // The idle timer's period; 0 stops it.
    void SetIdleInterval(int ms);

signals:
    // After a command ran.
    void CommandExecuted(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(QAction& action, const CCmdUI& state) const;
    // Applies the state of the commands whose key is key.
    void UpdateKeyed(const QKeySequence& key);

    std::map<int, QAction*> m_actions;
    QHash<int, QVariant> m_values;
    CommandMap m_documentCommands;
    CommandMap m_frameCommands;
    std::function<ICommandTarget*()> m_activeTarget;
    std::function<bool()> m_hasDocument;
    QTimer m_idleTimer;
    bool m_bUpdateScheduled = false;
};

} // namespace Pelix
