#include "stability/TolvanResultCode.h"

#include <gtest/gtest.h>

TEST(TolvanResultCode, ReasonTexts)
{
    const struct { int code; const char* text; } cases[] = {
        {-3, "Analysis skipped: No change in data from previous stage"},
        {-2, "Analysis skipped: No dig or fill in stage 1"},
        {-1, "Analysis skipped: Initial stage"},
        {0, "N.A."},
        {1, "Required toe level is below base of problem - increase the output interval"},
        {2, "Required toe level is above or near passive GL"},
        {3, "Solution not found within maximum number of iterations"},
        {4, "Required toe level is below base of problem - increase the output interval"},
        {5, "Required toe level is above or near passive GL"},
        {6, "Solution not found within maximum number of iterations"},
        {7, "Zero bending moment at top of wall"},
        {8, "Change in sign of bending moment not detected. Reduce calculation interval"},
        {9, "The rotation strut is at or below the dig level. Free earth needs a support above the dig; choose fixed "
            "earth for this stage"},
        {10, "No toe level balances the wall about the rotation strut: what acts above the strut turns the wall "
             "more than the ground below it can hold. Free earth has no equilibrium; choose fixed earth for this "
             "stage"},
        {11, "No toe level balances the wall: below the dig the ground pushes the wall towards the dig more than "
             "it holds it back, down to the base of problem and deeper. Check the soil strengths, factors, water and "
             "loads"},
        {-4, ""},
        {12, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFailureReason(c.code, 1), QString::fromUtf8(c.text)) << "code " << c.code;
    // The first stage a stability-check-only problem checks is stage 0.
    EXPECT_EQ(GetFailureReason(-2, 0), QStringLiteral("Analysis skipped: No dig or fill in stage 0"));
}
