#include "platform/util/StringFrom.h"

#include <gtest/gtest.h>

#include <limits>

using Pelix::Util::CNumFormat;
using Pelix::Util::NumFormat;

TEST(StringFrom, WritesEachFormatKind)
{
    const CNumFormat dec2(NumFormat::Decimal, 2, 1e-6, false);
    const CNumFormat dec2Kept(NumFormat::Decimal, 2, 1e-6, true);
    const CNumFormat dec0(NumFormat::Decimal, 0, 0.001, false);
    const CNumFormat eng4(NumFormat::Engineering, 4, 1e-6, false);
    const CNumFormat sci3(NumFormat::Scientific, 3, 1e-6, false);
    const CNumFormat coarseZero(NumFormat::Decimal, 3, 0.01, false);
    const struct
    {
        double value;
        const CNumFormat& format;
        const char* text;
    } cases[] = {
        {12.346, dec2, "12.35"},     {12.3, dec2, "12.3"},        {12.0, dec2, "12"},
        {12.0, dec2Kept, "12.00"},   {-0.004, dec2, "0"},         {-0.004, coarseZero, "0"},
        {1234.6, dec0, "1235"},      {123.456, eng4, "123.5"},    {0.00123456, eng4, "0.001235"},
        {123456.0, eng4, "123500"},  {-100000.0, eng4, "-100000"}, {1.5, eng4, "1.5"},
        {12345.0, sci3, "1.23e+04"}, {0.0, eng4, "0"},
        {std::numeric_limits<double>::infinity(), dec2, "-"},
        {std::numeric_limits<double>::quiet_NaN(), eng4, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Brenn::StringFrom(c.value, c.format), QString::fromUtf8(c.text)) << c.value;
}

TEST(StringFrom, SinglePrecisionGoesThroughItsShortestForm)
{
    // 0.1f is 0.100000001490116 as a double; its text is that of 0.1.
    EXPECT_EQ(Brenn::StringFrom(0.1f, CNumFormat(NumFormat::Engineering, 12, 1e-9, false)), "0.1");
}
