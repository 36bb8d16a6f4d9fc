/*
 * Turns the integer result code of a stage check into the sentence shown for it. Matching
 * fixed-earth and free-earth outcomes share one text, so the text does not tell which mechanism
 * was used.
 */
#include "stability/TolvanResultCode.h"

QString GetFailureReason(int code, int stage)
{
    // The enum has int as its underlying type, so casting a number that matches no enumerator is
    // well defined; such a code passes through the switch to the empty string at the end.
    switch (static_cast<TolvanResultCode>(code)) {
    case TolvanResultCode::SkippedNoChange:
        return QStringLiteral("Analysis skipped: No change in data from previous stage");
    case TolvanResultCode::SkippedNoDigOrFill:
        return QStringLiteral("Analysis skipped: No dig or fill in stage %1").arg(stage);
    case TolvanResultCode::SkippedInitialStage:
        return QStringLiteral("Analysis skipped: Initial stage");
    // Success has a text of its own, so an empty string means an unknown code and not a stage that
    // passed.
    case TolvanResultCode::Success:
        return QStringLiteral("N.A.");
    case TolvanResultCode::FixedToeBelowBase:
    case TolvanResultCode::FreeToeBelowBase:
        return QStringLiteral("Required toe level is below base of problem - increase the output interval");
    case TolvanResultCode::FixedToeAbovePassive:
    case TolvanResultCode::FreeToeAbovePassive:
        return QStringLiteral("Required toe level is above or near passive GL");
    case TolvanResultCode::FixedNoSolution:
    case TolvanResultCode::FreeNoSolution:
        return QStringLiteral("Solution not found within maximum number of iterations");
    case TolvanResultCode::ZeroMomentAtTop:
        return QStringLiteral("Zero bending moment at top of wall");
    case TolvanResultCode::NoMomentSignChange:
        return QStringLiteral("Change in sign of bending moment not detected. Reduce calculation interval");
    case TolvanResultCode::FreeStrutBelowDig:
        return QStringLiteral("The rotation strut is at or below the dig level. Free earth needs a support above the "
                              "dig; choose fixed earth for this stage");
    case TolvanResultCode::FreeNoEquilibrium:
        return QStringLiteral("No toe level balances the wall about the rotation strut: what acts above the strut "
                              "turns the wall more than the ground below it can hold. Free earth has no "
                              "equilibrium; choose fixed earth for this stage");
    case TolvanResultCode::NoToeBalances:
        return QStringLiteral("No toe level balances the wall: below the dig the ground pushes the wall towards the "
                              "dig more than it holds it back, down to the base of problem and deeper. Check the "
                              "soil strengths, factors, water and loads");
    }
    // There is no default label, which lets a compiler warn when a new enumerator has no case
    // here. A code without a case ends at this line.
    return QString();
}
