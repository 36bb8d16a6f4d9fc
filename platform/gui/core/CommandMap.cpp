#include "platform/gui/core/CommandMap.h"

namespace Pelix {

void CommandMap::On(int id, std::function<void()> handler, Updater update)
{
    OnRange(id, id, [handler = std::move(handler)](int) { handler(); }, std::move(update));
}

void CommandMap::OnRange(int first, int last, Handler handler, Updater update)
{
    Remove(first);
    Remove(last);
    m_entries[first] = Entry{first, last, std::move(handler), std::move(update)};
}

const CommandMap::Entry* CommandMap::Find(int id) const
{
    auto it = m_entries.upper_bound(id);
    if (it == m_entries.begin())
        return nullptr;
    --it;
    return id <= it->second.m_nLast ? &it->second : nullptr;
}

void CommandMap::Remove(int id)
{
    if (const Entry* entry = Find(id))
        m_entries.erase(entry->m_nFirst);
}

} // namespace Pelix
