// The data check's findings on lists of levels given out of order. A side's
// water points, its soil layers and the wall's EI profile run from the top
// down: each entry holds from its level down to the next, so an entry above
// the one before it would be read as some other profile than the file gives.
#include "app/KervDataCheck.h"

#include "app/KervDoc.h"
#include "platform/util/Level.h"

using namespace Pelix::Data;

namespace {

// The first entry (from 0) whose level lies above the entry's before it; 0 when none does.
template <class Entry, class LevelOf> std::size_t FirstRising(const std::vector<Entry>& entries, LevelOf levelOf)
{
    for (std::size_t k = 1; k < entries.size(); ++k)
        if (Pelix::AboveLevel(levelOf(entries[k]), levelOf(entries[k - 1])))
            return k;
    return 0;
}

QString SideName(int side) { return side == 0 ? QStringLiteral("Left") : QStringLiteral("Right"); }

} // namespace

template <class Entry, class LevelOf>
void KervDataCheck::CheckDescending(const QString& list, int n, const std::vector<Entry>& entries, const char* entry,
                                    const char* field, LevelOf levelOf)
{
    const std::size_t k = FirstRising(entries, levelOf);
    if (k == 0)
        return;
    const auto named = [&](std::size_t i) {
        return QStringLiteral("%1 %2 (%3 %4)")
            .arg(QLatin1String(entry))
            .arg(i + 1)
            .arg(QLatin1String(field), ShownLevel(levelOf(entries[i])));
    };
    Error(QStringLiteral("ERROR: %1 levels are not entered in descending order-(Stage %2): %3 is above %4")
              .arg(list)
              .arg(n)
              .arg(named(k), named(k - 1)));
}

void KervDataCheck::CheckWaterOrder(int n)
{
    for (int side = 0; side < 2; ++side)
        CheckDescending(SideName(side) + QStringLiteral(" piezometric data"), n,
                        m_model.m_stages[static_cast<std::size_t>(n)].Water(side).m_vPoints, "point", "Level",
                        [](const VekGroundWater::Point& p) { return p.m_dLevel; });
}

void KervDataCheck::CheckLayerOrder(int n)
{
    for (int side = 0; side < 2; ++side)
        CheckDescending(SideName(side) + QStringLiteral(" material layer"), n,
                        m_model.m_stages[static_cast<std::size_t>(n)].Layers(side), "layer", "TopLevel",
                        [](const VekLayer& layer) { return layer.GetTopLevel(); });
}

void KervDataCheck::CheckWallEIProfileOrder(int n)
{
    // Nodes by hand carry their own EI: the profile is not read.
    if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        return;
    CheckDescending(QStringLiteral("Wall EI profile"), n, m_model.m_stages[static_cast<std::size_t>(n)].m_vWallEIProfile,
                    "point", "Level", [](const VekLevelRelatedParameter& p) { return p.GetLevel(); });
}

void KervDataCheck::CheckListOrder(int n)
{
    CheckWaterOrder(n);
    CheckLayerOrder(n);
    CheckWallEIProfileOrder(n);
}
