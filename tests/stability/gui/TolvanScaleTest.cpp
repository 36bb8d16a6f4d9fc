#include "stability/gui/core/TolvanScale.h"

#include <gtest/gtest.h>

TEST(TolvanScale, RoundedScale)
{
    struct Case { double v, xmax; float scale; };
    const Case cases[] = {
        {3.7, 1.0, 0.2f},    // axis value 5
        {0.04, 1.0, 20.0f},  // axis value 0.05: a small value still reaches most of the width
        {0.011, 1.0, 80.0f}, // axis value 0.0125, not 0.125 (the value at a tenth of the width)
        {2.0, 1.0, 0.5f},    // exactly 2 stays 2
        {370.0, 100.0, 0.2f},
        {12.0, 1.0, 0.08f},  // axis value 12.5
        {0.0, 1.0, 1.0f},    // nothing to scale
        {-5.0, 1.0, 1.0f},
        {5.0, 0.0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RoundedScale(c.v, c.xmax), c.scale) << c.v << " / " << c.xmax;
}
