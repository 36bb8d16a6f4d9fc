// The data check's findings on wall loads off the wall: a load above the
// wall's top or below its toe would be lumped onto the top node, or carried
// by soil nodes, and analysed as a load the file does not give.
#include "app/KervDataCheck.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"

using namespace Pelix::Data;

namespace {

// "a uniform pressure", as the Wall Loads table names the distribution.
QString PressureKind(int distribution)
{
    return QStringLiteral("a %1").arg(VekKervWallLoad::LoadDistDesc(distribution).toLower());
}

} // namespace

void KervDataCheck::RefuseWallLoad(int k, const QString& placed, const QString& refusal)
{
    if (refusal.isEmpty())
        return;
    const VekKervWallLoad& load = m_model.m_wallLoads[static_cast<std::size_t>(k)];
    Error(QStringLiteral("ERROR : Wall load %1 (stages %2 to %3) is %4: %5")
              .arg(k + 1)
              .arg(load.GetStageIn())
              .arg(load.GetStageOut())
              .arg(placed, refusal));
}

void KervDataCheck::CheckWallLoadsOnWall()
{
    const bool generated = m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0;
    const std::vector<VekKervNode>& nodes = m_model.m_stages[0].m_vNodes;
    const int count = static_cast<int>(nodes.size());
    for (int k = 0; k < static_cast<int>(m_model.m_wallLoads.size()); ++k) {
        const VekKervWallLoad& load = m_model.m_wallLoads[static_cast<std::size_t>(k)];
        // The seismic loads an analysis generates are placed by it, on the wall.
        if (load.GetIsSeismic())
            continue;
        const auto offWall = [&](const QString& subject, double level, const char* kind) {
            return FieldRules::OffWallRefusal(m_model, subject, level, load.GetStageIn(), load.GetStageOut(),
                                              QString::fromLatin1(kind));
        };
        if (load.m_nLoadDistribution != VekKervWallLoad::PointLoad) {
            // Each end of the pressure: a band reaching past the top or the toe is refused whole.
            const QString top = offWall(QStringLiteral("Level Top %1"), load.m_dTopLevel, "a pressure");
            RefuseWallLoad(k, PressureKind(load.m_nLoadDistribution) + QStringLiteral(" (TopLevel, BaseLevel)"),
                           top.isEmpty() ? offWall(QStringLiteral("Level Bottom %1"), load.m_dBaseLevel, "a pressure")
                                         : top);
            continue;
        }
        // Placed by its level, it acts at the node nearest it: one of the wall's.
        if (generated || load.m_nNode == 0) {
            RefuseWallLoad(k, QStringLiteral("a point load at its level (TopLevel)"),
                           FieldRules::PointLoadLevelRefusal(m_model, load.m_dTopLevel, load.GetStageIn(),
                                                             load.GetStageOut()));
            continue;
        }
        const QString outOfRange = FieldRules::WallLoadNodeRefusal(load.m_nNode, count);
        RefuseWallLoad(k, QStringLiteral("a point load at a node (Node)"),
                       !outOfRange.isEmpty()
                           ? outOfRange
                           : offWall(QStringLiteral("Node %1 (at %2)").arg(load.m_nNode).arg(QStringLiteral("%1")),
                                     nodes[static_cast<std::size_t>(load.m_nNode - 1)].GetLevel(),
                                     "a point load at a node"));
    }
}
