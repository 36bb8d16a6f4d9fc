#pragma once

#include <QString>

#include <functional>
#include <map>

namespace Pelix {

// What an update handler decides for one command: enabled, checked (a check
// or radio mark) and, when set, its text.
class CCmdUI
{
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(bool on = true)
    {
        m_bCheckable = true;
        m_bChecked = on;
    }
    void SetRadio(bool on = true) { SetCheck(on); }
    void SetText(const QString& text)
    {
        m_sText = text;
        m_bTextSet = true;
    }

    int m_nID;
    bool m_bEnabled = true;
    bool m_bCheckable = false;
    bool m_bChecked = false;
    bool m_bTextSet = false;
    QString m_sText;
};

// The commands one target handles: a handler and an optional update handler
// per id (or id range). A command without an update handler is enabled.
class CommandMap
{
public:
    using Handler = std::function<void(int id)>;
    using Updater = std::function<void(CCmdUI&)>;

    struct Entry
    {
        int m_nFirst = 0;
        int m_nLast = 0;
        Handler m_handler;
        Updater m_update;
    };

    // A later entry replaces the one that handled its first or last id.
    void On(int id, std::function<void()> handler, Updater update = {});
    void OnRange(int first, int last, Handler handler, Updater update = {});
    const Entry* Find(int id) const;
    bool Handles(int id) const { return Find(id) != nullptr; }
    void Remove(int id);

private:
    std::map<int, Entry> m_entries; // by first id
};

// A view (or any object on the command route) that handles commands.
class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;
    virtual CommandMap& Commands() = 0;
};

} // namespace Pelix
