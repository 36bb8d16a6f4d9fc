#include "calc/CKervAnalysisStatus.h"

namespace AnalysisStatus {

namespace {
const char* SideName(int side)
{
    return side == 0 ? "LEFT" : "RIGHT";
}
} // namespace

QString Message(int status, int iteration, int side, int node)
{
    switch (status) {
    case WallInversion:
        return QStringLiteral("Failure to invert wall stiffness matrix");
    case SoilFlexibilityInversion:
        return QStringLiteral("Failure to invert soil flexibility matrix");
    case ZenfInversion:
        return QStringLiteral("Failure to invert ZENF matrix");
    case ZenfFileOpen:
        return QStringLiteral("Failure to open ZENF matrix file");
    case MindlinInversion:
        return QStringLiteral("Failure to invert Mindlin matrix");
    case ExcessiveDisplacement:
        return QString::asprintf("Displacement excessive at iteration %d", iteration);
    case NegativeEffectiveStress:
        return QString::asprintf("Negative effective stress on the %s side, node %d", SideName(side), node + 1);
    case ActiveAbovePassive:
        return QString::asprintf("Active > passive in iteration %d on %s side, node %d", iteration, SideName(side),
                                 node + 1);
    case NoConvergence:
        return QString::asprintf("Convergence incomplete at end of %d iterations", iteration);
    case NegativeModulus:
        return QStringLiteral("Negative Youngs Modulus calculated for best fit line");
    case NotAnalysable:
        // The cause follows in the stage's messages.
        return QStringLiteral("The analysis cannot solve this stage");
    case IntegralBridgeDH:
        return QStringLiteral("Integral bridge analysis: maximum number of d'/H' iterations exceeded");
    default:
        // A status this build does not know (a file from a later version).
        return QString::asprintf("The analysis stopped with status %d", status);
    }
}

} // namespace AnalysisStatus
