// The data check's findings on lists of levels given out of order. A side's
// water points, its soil layers and the wall's EI profile run from the top
// down: each entry holds from its level down to the next, so an entry above
// the one before it would be read as some other profile than the file gives.
#include "app/KervDataCheck.h"

#include "app/KervDoc.h"
#include "platform/util/Level.h"

using namespace Pelix::Data;

namespace {

// The first entry (from 0) whose level and the level of the entry before it
// meet `meets(level, levelBefore)`; 0 when none does.
template <class Entry, class LevelOf, class Meets>
std::size_t FirstAgainstBefore(const std::vector<Entry>& entries, LevelOf levelOf, Meets meets)
{
    for (std::size_t k = 1; k < entries.size(); ++k)
        if (meets(levelOf(entries[k]), levelOf(entries[k - 1])))
            return k;
    return 0;
}

// "layer 3 (TopLevel -1.000 m)": entry i (from 0) of a list, with its level.
QString EntryText(const char* entry, std::size_t i, const char* field, const QString& level)
{
    return QStringLiteral("%1 %2 (%3 %4)").arg(QLatin1String(entry)).arg(i + 1).arg(QLatin1String(field), level);
}

QString SideName(int side) { return side == 0 ? QStringLiteral("Left") : QStringLiteral("Right"); }

} // namespace

template <class Entry, class LevelOf>
void KervDataCheck::CheckDescending(const QString& list, int n, const std::vector<Entry>& entries, const char* entry,
                                    const char* field, LevelOf levelOf)
{
    const std::size_t k = FirstAgainstBefore(entries, levelOf, Pelix::AboveLevel);
    if (k == 0)
        return;
    const auto named = [&](std::size_t i) { return EntryText(entry, i, field, ShownLevel(levelOf(entries[i]))); };
    Error(QStringLiteral("ERROR: %1 levels are not entered in descending order-(Stage %2): %3 is above %4")
              .arg(list)
              .arg(n)
              .arg(named(k), named(k - 1)));
}

template <class Entry, class LevelOf>
void KervDataCheck::CheckLevelsApart(const QString& list, int n, const std::vector<Entry>& entries, const char* entry,
                                     const char* field, LevelOf levelOf)
{
    // An entry less than 1 mm from the one before it is at one level with it.
    const std::size_t k = FirstAgainstBefore(entries, levelOf, Pelix::SameLevel);
    if (k == 0)
        return;
    const auto named = [&](std::size_t i) { return EntryText(entry, i, field, FineLevel(levelOf(entries[i]))); };
    Error(QStringLiteral("ERROR: %1 levels at one level-(Stage %2): %3 and %4 are less than 1 mm apart, and levels "
                         "that close are one level: the lower entry would hide the upper. Keep one of them, or set "
                         "them at least 1 mm apart")
              .arg(list)
              .arg(n)
              .arg(named(k - 1), named(k)));
}

void KervDataCheck::CheckWaterOrder(int n)
{
    // Two points at one level are a step in the pore pressure.
    for (int side = 0; side < 2; ++side)
        CheckDescending(SideName(side) + QStringLiteral(" piezometric data"), n,
                        m_model.m_stages[static_cast<std::size_t>(n)].Water(side).m_vPoints, "point", "Level",
                        [](const VekGroundWater::Point& p) { return p.m_dLevel; });
}

void KervDataCheck::CheckLayerOrder(int n)
{
    const auto top = [](const VekLayer& layer) { return layer.GetTopLevel(); };
    for (int side = 0; side < 2; ++side) {
        const QString list = SideName(side) + QStringLiteral(" material layer");
        const std::vector<VekLayer>& layers = m_model.m_stages[static_cast<std::size_t>(n)].Layers(side);
        CheckDescending(list, n, layers, "layer", "TopLevel", top);
        CheckLevelsApart(list, n, layers, "layer", "TopLevel", top);
    }
}

void KervDataCheck::CheckWallEIProfileOrder(int n)
{
    // Nodes by hand carry their own EI: the profile is not read.
    if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        return;
    const QString list = QStringLiteral("Wall EI profile");
    const std::vector<VekLevelRelatedParameter>& profile = m_model.m_stages[static_cast<std::size_t>(n)].m_vWallEIProfile;
    const auto level = [](const VekLevelRelatedParameter& p) { return p.GetLevel(); };
    CheckDescending(list, n, profile, "point", "Level", level);
    CheckLevelsApart(list, n, profile, "point", "Level", level);
}

void KervDataCheck::CheckListOrder(int n)
{
    CheckWaterOrder(n);
    CheckLayerOrder(n);
    CheckWallEIProfileOrder(n);
}
