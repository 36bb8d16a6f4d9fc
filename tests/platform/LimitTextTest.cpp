#include "platform/util/LimitText.h"

#include <gtest/gtest.h>

using Pelix::Util::LimitText;

// Limits exact in a few figures are written as they are; a converted limit
// is rounded outwards to the fewest figures that hold it (within a float's
// step), so that the number a message asks for is accepted and a value it
// refuses lies beyond the number written.
TEST(LimitText, WritesALimitAsItIsOrRoundedOutwardsToTheFiguresThatHoldIt)
{
    const struct
    {
        double limit;
        bool lower;
        const char* text;
    } cases[] = {
        {20.0, true, "20"},
        {0.0001, true, "0.0001"},
        {99999.0, false, "99999"},
        {1.01, false, "1.01"},
        {0.1 + 0.2, true, "0.3"},            // the noise of arithmetic is no figure
        {1e-4 / 0.3048, true, "0.00032808398"}, // 0.1 mm in feet: 0.000328083989 ft
        {1e-4 / 0.3048, false, "0.000328084"},
        {9.99e10 * 0.3048 * 0.3048 / 4448.2216152605, false, "2086454.9"},  // 99.9 GPa in ksf: 2086454.88
        {-1e4 / 0.3048, true, "-32808.4"},   // 10 km below the datum in feet: -32808.399
        {1e4 / 0.3048, false, "32808.4"},
        {1e-6, true, "1e-06"},
        {1e19, false, "1e+19"},
        {0.0, true, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitText(c.limit, c.lower).toStdString(), c.text) << c.limit;
}

// A usual range refuses nothing, so its converted bounds are rounded to the
// nearest figure rather than inwards: 12 to 24 kN/m³ is 76.39 to 152.78 pcf
// (1 kN/m³ = 6.3659 pcf).
TEST(LimitText, WritesAUsualBoundRoundedToTheNearest)
{
    const double pcf = 1000.0 / (4.4482216152605 / (0.3048 * 0.3048 * 0.3048));
    const struct
    {
        double bound;
        const char* text;
    } cases[] = {
        {24.0 * pcf, "153"},
        {12.0 * pcf, "76.4"},
        {24.0, "24"},
        {1.01, "1.01"},
        {0.0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pelix::Util::UsualBoundText(c.bound).toStdString(), c.text) << c.bound;
}

// A refused value is written to six figures, or to as many more as keep it
// from reading as the limit it passes, against the limit as written: 99.9 GPa
// in kPa (9.99e+07 would read as 99900000), 999 kN/m³, 999 kN/m³ in pcf (6359.51451, written 6359.5145).
TEST(LimitText, WritesARefusedValueSoThatItDiffersFromItsLimit)
{
    const double pcf = 1000.0 / (4.4482216152605 / (0.3048 * 0.3048 * 0.3048));
    const struct
    {
        double value, min, max;
        bool minExcluded;
        const char* text;
    } cases[] = {
        {99900010.0, 0.1, 99900000.0, false, "9.990001e+07"},
        {999.0005, 0.0, 999.0, false, "999.0005"},
        {1.000002, -1.0, 1.0, false, "1.000002"},
        {-1.000002, -1.0, 1.0, false, "-1.000002"},
        {999.0005 * pcf, 0.0, 999.0 * pcf, false, "6359.52"},  // six figures pass 6359.5145
        {0.0999999, 0.1, 1.0, false, "0.0999999"},
        {19.0, 0.0, 9.99, true, "19"},        // six figures are plenty
        {0.0, 0.0, 9.99, true, "0"},          // the excluded limit itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pelix::Util::RefusedValueText(c.value, c.min, c.max, c.minExcluded).toStdString(), c.text)
            << c.value;
}

// A value is held within the limits themselves, whatever figures a message
// writes them with: 9998 m is within 10 km in feet (32801.8 ft against
// 32808.399 ft), and the number LimitText writes is within too.
TEST(LimitText, AValueIsHeldWithinTheLimitsThemselves)
{
    const double foot = 0.3048;
    EXPECT_TRUE(Pelix::Util::WithinLimits(-9998.0 / foot, -1e4 / foot, 1e4 / foot));
    EXPECT_TRUE(Pelix::Util::WithinLimits(LimitText(1e4 / foot, false).toDouble(), -1e4 / foot, 1e4 / foot));
    EXPECT_TRUE(Pelix::Util::WithinLimits(LimitText(-1e4 / foot, true).toDouble(), -1e4 / foot, 1e4 / foot));
    EXPECT_FALSE(Pelix::Util::WithinLimits(10000.01 / foot, -1e4 / foot, 1e4 / foot));
    EXPECT_TRUE(Pelix::Util::WithinLimits(0.6000000238418579, 0.0, 0.6)) << "typed at a limit, held in single precision";
    EXPECT_FALSE(Pelix::Util::WithinLimits(0.0, 0.0, 1.0, true));
}
