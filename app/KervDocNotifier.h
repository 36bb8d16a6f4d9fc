#pragma once

#include <QObject>

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

// The document's broadcast of an update hint to its views (the document
// itself is no QObject). sender is the view that made the change (it may
// skip its own hint), null for the document; object narrows the change.
//
// It also keeps, while the document is open (not saved with the model),
// the switches a plot view of each kind left (Show switches, grid, text
// size), so that the next view of that kind opens with them: a
// re-analysis closes the results views.
class KervDocNotifier : public QObject
{
    Q_OBJECT

public:
    void KeepViewSwitches(const std::string& kind, std::span<int* const> switches)
    {
        std::vector<int>& kept = m_keptSwitches[kind];
        kept.clear();
        for (const int* value : switches)
            kept.push_back(*value);
    }
    // Sets the switches to those a view of the kind kept; false, and
    // nothing changed, when it kept none (or another number of them).
    bool TakeKeptViewSwitches(const std::string& kind, std::span<int* const> switches) const
    {
        const auto kept = m_keptSwitches.find(kind);
        if (kept == m_keptSwitches.end() || kept->second.size() != switches.size())
            return false;
        for (std::size_t k = 0; k < switches.size(); ++k)
            *switches[k] = kept->second[k];
        return true;
    }

signals:
    void ViewsUpdated(QObject* sender, long hint, QObject* object);

private:
    std::map<std::string, std::vector<int>> m_keptSwitches;
};
