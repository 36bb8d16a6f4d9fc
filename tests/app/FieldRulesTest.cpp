// The field rules: limits stored in SI follow the unit set, limits of shown
// values do not, and a refusal names the field, the value and the range.
#include "app/FieldRules.h"

#include "platform/util/CUnit.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <limits>

using Pelix::Data::CUnit;

namespace {
CUnit UnitsOf(CUnit::System system)
{
    CUnit units;
    units.SetSystem(system);
    return units;
}
} // namespace

TEST(FieldRules, StoredLimitsFollowTheUnitsAndShownLimitsDoNot)
{
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const CUnit units = UnitsOf(system);
        const double c = units.Conversion(Pelix::Dimension::UnitWeight);
        const FieldRule::Limits weight = FieldRules::MaterialUnitWeight.Shown(units);
        EXPECT_DOUBLE_EQ(weight.max, 999000 * c);
        EXPECT_DOUBLE_EQ(weight.lowWarn, 12000 * c);
        // Taken up to the limit the refusal writes: 999 kN/m³; 6359.51447 pcf, written 6359.5145.
        const double written = system == CUnit::System::Metric ? 999.0 : 6359.5145;
        EXPECT_TRUE(FieldRules::MaterialUnitWeight.Refusal(written, units).isEmpty());
        EXPECT_FALSE(FieldRules::MaterialUnitWeight.Refusal(written * 1.000002, units).isEmpty());
        EXPECT_TRUE(FieldRules::MaterialUnitWeight.RefusalOfStored(written / c * 0.999999, units).isEmpty());
        EXPECT_FALSE(FieldRules::MaterialUnitWeight.RefusalOfStored(written / c * 1.000002, units).isEmpty());
        EXPECT_DOUBLE_EQ(FieldRules::MaterialCohesion.Shown(units).max, 99999.0) << "c0 is limited as shown";
    }
}

TEST(FieldRules, RefusalNamesFieldValueAndRange)
{
    const CUnit metric = UnitsOf(CUnit::System::Metric);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const FieldRule& rule;
        double shown;
        const char* reason;  // empty: accepted
    } cases[] = {
        {FieldRules::MaterialPhi, 95.0, "Phi 95 is out of range (0 to 50)"},
        {FieldRules::MaterialPhi, 50.0, ""},
        {FieldRules::MaterialPhi, nan, "Phi nan is not a finite number"},
        {FieldRules::MaterialReferenceLevel, -1e4, ""},
        {FieldRules::MaterialReferenceLevel, -1e300, "Reference level -1e+300"},
        {FieldRules::WaterLevel, 1e308, "Water level 1e+308"},
        {FieldRules::StrutLeverArm, 1e308, "Lever arm 1e+308"},
        {FieldRules::StageERigidBoundary, -1000.0, "E at the rigid boundary -1000"},
        // A specified modulus of 0 is no soil stiffness.
        {FieldRules::StageERigidBoundary, 0.0, "E at the rigid boundary 0 kPa is out of range (greater than 0 and at most 99900000 kPa)"},
        {FieldRules::StageERigidBoundary, 1e-7, ""},
        {FieldRules::MaterialReferenceLevel, inf, "Reference level inf is not a finite number"},
        {FieldRules::MaterialKr, 0.05, ""},  // outside the warning band: a table asks, the rule accepts
        {FieldRules::StrutAngle, -180.5, "Angle -180.5 is out of range (-180 to 180)"},
    };
    for (const auto& c : cases) {
        const QString reason = c.rule.Refusal(c.shown, metric);
        EXPECT_TRUE(*c.reason ? reason.startsWith(QString::fromUtf8(c.reason)) : reason.isEmpty())
            << c.rule.name << " " << c.shown << ": " << qPrintable(reason);
    }
    const QString spring = FieldRules::SpringLength.Refusal(0.0, metric);
    EXPECT_TRUE(spring.startsWith(QStringLiteral("Spring length 0 ")) && spring.contains(QStringLiteral("at least 1e-06")))
        << qPrintable(spring);
    const QString weight = FieldRules::MaterialUnitWeight.Refusal(-1.0, metric);
    EXPECT_TRUE(weight.contains(metric.Label(Pelix::Dimension::UnitWeight))) << qPrintable(weight);
}

// A documented range holds in every unit set: the value is compared with the
// limit itself, never with the figures a message writes it with. At the
// limit and just inside it the value is taken, in SI and in US units alike;
// just outside it is refused, and the refusal writes a limit the value does
// not meet, rounded outwards (a US level of -32808.4 ft is -10 km, taken).
TEST(FieldRules, ADocumentedRangeHoldsInEveryUnitSet)
{
    const struct
    {
        const FieldRule& rule;
        double stored; // the documented limit, stored
        bool upper;
    } limits[] = {
        {FieldRules::Level, -1e4, false},
        {FieldRules::Level, 1e4, true},
        {FieldRules::WaterLevel, 1e4, true},
        {FieldRules::MaterialReferenceLevel, -1e4, false},
        {FieldRules::StrutLeverArm, 1e4, true},
        {FieldRules::MaxIncDisplacement, 10.0, true},
        {FieldRules::DisplacementTolerance, 1.0, true},
        {FieldRules::PressureTolerance, 1e6, true},
        {FieldRules::MaterialE, 100.0, false},
        {FieldRules::MaterialE, 9.99e10, true},
        {FieldRules::SmallStrainE, 9.99e10, true},
        {FieldRules::StageERigidBoundary, 9.99e10, true},
        {FieldRules::MaterialUnitWeight, 999000.0, true},
        {FieldRules::SeismicDryDensity, 999000.0, true},
        {FieldRules::MaxElementLength, 0.0, false},
    };
    const QRegularExpression written(QStringLiteral("\\((?:greater than |at least |at most )?(\\S+)(?: to | and at most )?(\\S+)?"));
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (const auto& l : limits) {
            const CUnit units = UnitsOf(system);
            SCOPED_TRACE(std::string(l.rule.name) + (l.upper ? " upper " : " lower ") +
                         (system == CUnit::System::Metric ? "SI" : "US"));
            const double inward = l.upper ? -1.0 : 1.0;
            const double step = l.stored == 0 ? 1e-3 : std::abs(l.stored) * 1e-4;
            EXPECT_EQ(l.rule.RefusalOfStored(l.stored, units), QString());
            EXPECT_EQ(l.rule.RefusalOfStored(l.stored + inward * step, units), QString());
            // Typed as shown, to the digits a double holds.
            EXPECT_EQ(l.rule.Refusal(l.stored * l.rule.Conversion(units), units), QString());
            const double outside = l.stored - inward * step;
            const QString refusal = l.rule.RefusalOfStored(outside, units);
            ASSERT_FALSE(refusal.isEmpty());
            const QRegularExpressionMatch match = written.match(refusal);
            ASSERT_TRUE(match.hasMatch()) << qPrintable(refusal);
            const QString limitText = match.captured(l.upper && match.lastCapturedIndex() == 2 ? 2 : 1);
            const double shownLimit = limitText.toDouble();
            const double shownOutside = outside * l.rule.Conversion(units);
            EXPECT_TRUE(l.upper ? shownOutside > shownLimit : shownOutside < shownLimit) << qPrintable(refusal);
            EXPECT_EQ(l.rule.Refusal(shownLimit, units), QString()) << "the limit written is taken: " << qPrintable(refusal);
        }
}
