/*
 * Converts between a VekKervMaterial in the model's units and the dialog's values in display
 * units, and decides whether entered values may become a material. A conversion factor multiplies
 * on the way to the dialog (ValuesOf) and divides on the way back (Build). Accept pairs the values
 * with their rules, refuses on the first bad one, then asks about unusual ones, and has m_material
 * built once all of them pass. Build starts from m_edited, so SetEdited has to come before Accept
 * when an existing material is edited.
 */
#include "input/core/MaterialWizardForm.h"

#include "app/FieldRules.h"
#include "app/KervDocUIServices.h"
#include "app/NameRule.h"
#include "platform/data/EarthPressureCoefficients.h"
#include "platform/util/Dimension.h"
#include "platform/util/LimitText.h"

#include <cmath>
#include <vector>

using Pelix::Data::VekKervMaterial;
namespace Dimension = Pelix::Dimension;

namespace {

// Unit conversions are computed in double and rounded to float here, so a converted value keeps
// about seven significant digits.
float Single(double value) { return static_cast<float>(value); }

// A specified Kac or Kpc left empty: 2 sqrt(K), as in the Materials table.
float CohesionCoefficientOrDefault(float given, double k)
{
    // NaN marks the empty field, so a typed 0 stays 0. With k = 0.25 an empty field gives 1.0.
    return std::isnan(given) ? Single(Pelix::Data::CohesionEarthPressureCoefficient(k, 0.0)) : given;
}

} // namespace

MaterialWizardForm::MaterialWizardForm(const Pelix::Data::CUnit& units, IKervDocUIServices& ui)
    : m_units(units), m_ui(ui)
{
}

QString MaterialWizardForm::UnitWeightLabel() const
{
    return "Unit weight " + m_units.Label(Dimension::UnitWeight, true);
}

QString MaterialWizardForm::E0Label() const { return "E0 " + m_units.Label(Dimension::Stress, true); }

QString MaterialWizardForm::C0Label() const { return "c0 " + m_units.Label(Dimension::Stress, true); }

QString MaterialWizardForm::LengthLabel(const QString& text) const
{
    return text + m_units.Label(Dimension::Length, true);
}

QString MaterialWizardForm::GradientLabel(const QString& text) const
{
    // The brackets go around the whole quotient here; Label's second argument would bracket the
    // two units one by one. No space is added, so text has to bring its own.
    return text + "[" + m_units.Label(Dimension::Stress) + "/" + m_units.Label(Dimension::Length) + "]";
}

std::array<QString, 4> MaterialWizardForm::CoefficientLabels(int coefficients)
{
    // The order is that of m_coefficients and of Coefficient1 to Coefficient4, because
    // CheckedValues pairs label, rule and value by index.
    if (coefficients == 1)
        return {"Ka", "Kp", "Kac", "Kpc"};
    return {"Phi", "Delta/phi", "Beta", "Cw/c ratio"};
}

std::array<QString, 4> MaterialWizardForm::CoefficientPlaceholders(int coefficients)
{
    const QString required = RequiredPlaceholder();
    // Ka and Kp stay required because the defaults of Kac and Kpc are computed from them.
    if (coefficients == 1)
        return {required, required, QStringLiteral("2√Ka"), QStringLiteral("2√Kp")};
    return {required, required, required, required};
}

double MaterialWizardForm::Value(const MaterialWizardValues& v, Field field)
{
    switch (field) {
    case Field::UnitWeight:
        return v.m_fUnitWeight;
    case Field::K0:
        return v.m_fK0;
    case Field::Kr:
        return v.m_dKr;
    case Field::E0:
        return v.m_fE0;
    case Field::C0:
        return v.m_fC0;
    case Field::ReferenceLevel:
        return v.m_fY0;
    case Field::EGradient:
        return v.m_fEGradient;
    case Field::CGradient:
        return v.m_fCGradient;
    case Field::Coefficient1:
    case Field::Coefficient2:
    case Field::Coefficient3:
    case Field::Coefficient4:
        break;
    }
    // Only the coefficient fields get here. Their distance from Coefficient1 is the array index,
    // Coefficient3 giving 2, so the four enumerators must stay consecutive and in the array's
    // order.
    return v.m_coefficients[static_cast<size_t>(field) - static_cast<size_t>(Field::Coefficient1)];
}

std::vector<MaterialWizardForm::Checked> MaterialWizardForm::CheckedValues(const MaterialWizardValues& v) const
{
    namespace R = FieldRules;
    // The order of this list decides which refusal is shown and which question comes first.
    std::vector<Checked> checked = {
        {Field::UnitWeight, "Unit weight", R::MaterialUnitWeight, v.m_fUnitWeight},
        {Field::K0, "K0", R::MaterialK0, v.m_fK0},
        {Field::Kr, "Kr", R::MaterialKr, v.m_dKr},
        {Field::E0, "E0", R::MaterialE, v.m_fE0},
        {Field::C0, "c0", R::MaterialCohesion, v.m_fC0},
    };
    // With a constant stiffness the three depth fields are left out, so a value still standing in
    // them cannot hold up OK.
    if (DepthValuesEnabled(v)) {
        checked.push_back({Field::ReferenceLevel, "Reference level y0", R::MaterialReferenceLevel, v.m_fY0});
        checked.push_back({Field::EGradient, "Gradient of E", R::MaterialEGradient, v.m_fEGradient});
        checked.push_back({Field::CGradient, "Gradient of c", R::MaterialCohesionGradient, v.m_fCGradient});
    }
    const auto labels = CoefficientLabels(v.m_nCoefficients);
    const std::array<const FieldRule*, 4> coefficients =
        v.m_nCoefficients == 1 ? std::array{&R::MaterialKa, &R::MaterialKp, &R::MaterialKac, &R::MaterialKpc}
                               : std::array{&R::MaterialPhi, &R::MaterialDeltaPhi, &R::MaterialBeta, &R::MaterialCwC};
    for (size_t i = 0; i < 4; ++i) {
        const auto field = static_cast<Field>(static_cast<size_t>(Field::Coefficient1) + i);
        // A specified Kac or Kpc left empty takes its default.
        if (v.m_nCoefficients == 1 && i >= 2 && std::isnan(v.m_coefficients[i]))
            continue;
        checked.push_back({field, labels[i], *coefficients[i], v.m_coefficients[i]});
    }
    return checked;
}

QString MaterialWizardForm::Refusal(const std::vector<Checked>& checked) const
{
    for (const Checked& c : checked) {
        // An empty field is tested before the limits because NaN fails every comparison; the user
        // is then asked for a value instead of being told a range.
        if (std::isnan(c.value))
            return Named(c.label, c.rule, Pelix::Util::ValueRequest());
        const FieldRule::Limits l = c.rule.Shown(m_units);
        if (!Pelix::Util::WithinLimits(c.value, l.min, l.max, l.minExcluded))
            return Named(c.label, c.rule, Pelix::Util::RangeRequest(l.min, l.max, l.minExcluded));
    }
    return {};
}

QString MaterialWizardForm::Named(const QString& label, const FieldRule& rule, const QString& message) const
{
    const QString unit = rule.UnitText(m_units);
    return (unit.isEmpty() ? label : label + ' ' + unit) + ": " + message;
}

bool MaterialWizardForm::Kept(const Checked& c) const
{
    using UI = IKervDocUIServices;
    const FieldRule::Limits l = c.rule.Shown(m_units);
    if (Pelix::Util::WithinUsualRange(c.value, l.lowWarn, l.highWarn))
        return true;
    const QString question = Named(c.label, c.rule, Pelix::Util::UsualRangeQuestion(c.value, l.lowWarn, l.highWarn));
    // Any answer other than Ok counts as not keeping the value.
    return m_ui.MessageBox(question, UI::Buttons::OkCancel, UI::Icon::Question, UI::Answer::Ok) == UI::Answer::Ok;
}

MaterialWizardValues MaterialWizardForm::ValuesOf(const VekKervMaterial& m) const
{
    const double length = m_units.Conversion(Dimension::Length);
    const double stress = m_units.Conversion(Dimension::Stress);
    MaterialWizardValues v;
    v.m_sDescription = m.Name();
    v.m_fUnitWeight = Single(m.m_dUnitWeight * m_units.Conversion(Dimension::UnitWeight));
    v.m_fK0 = Single(m.m_dKref);
    v.m_fE0 = Single(m.m_dEref * stress);
    v.m_fC0 = Single(m.m_dRefCohesion * stress);
    // One gradient other than 0 is enough to show the material as varying with depth.
    v.m_nStiffness = m.m_dEGradient != 0.0 || m.m_dCohesionGradient != 0.0 ? 1 : 0;
    v.m_fY0 = Single(m.m_dRefLevel * length);
    // With factors of 10 for stress and 2 for length, a stored gradient of 3 is shown as 3 * 10 /
    // 2 = 15; Build turns it back with 15 * 2 / 10 = 3.
    v.m_fEGradient = Single(m.m_dEGradient * stress / length);
    v.m_fCGradient = Single(m.m_dCohesionGradient * stress / length);
    // The dialog's choice is m_nIEpc less one: 2 becomes 1 (specified) and 1 becomes 0
    // (calculated). Any other stored number is also shown as calculated.
    v.m_nCoefficients = m.m_nIEpc == 2 ? 1 : 0;
    if (v.m_nCoefficients == 0)
        v.m_coefficients = {Single(m.m_dPhi), Single(m.m_dWallSoilfric_Ratio), Single(m.m_dBeta), Single(m.m_dCw_C_Ratio)};
    else
        v.m_coefficients = {Single(m.m_dKa), Single(m.m_dKp), Single(m.m_dKac), Single(m.m_dKpc)};
    v.m_dKr = m.m_dKratio;
    return v;
}

bool MaterialWizardForm::Accept(const MaterialWizardValues& values)
{
    // Cleared first so that Unkept() tells about this call and not an earlier one.
    m_unkept.reset();
    const std::vector<Checked> checked = CheckedValues(values);
    const QString nameRefusal = NameRule::Refusal(values.m_sDescription);
    // The name goes before the numbers, and all refusals before the first question, so the user is
    // not asked to confirm a value while another one still blocks OK.
    const QString refusal = nameRefusal.isEmpty() ? Refusal(checked) : QStringLiteral("Description ") + nameRefusal;
    if (!refusal.isEmpty()) {
        m_ui.MessageBox(refusal, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
        return false;
    }
    for (const Checked& c : checked)
        if (!Kept(c)) {
            // Build has not run at this point, so m_material is still what it was before the call.
            m_unkept = c.field;
            return false;
        }
    Build(values);
    return true;
}

void MaterialWizardForm::Build(const MaterialWizardValues& v)
{
    const double length = m_units.Conversion(Dimension::Length);
    const double stress = m_units.Conversion(Dimension::Stress);
    VekKervMaterial& m = m_material;
    // Starting from the edited material carries over the values that the dialog does not show.
    m = m_edited;
    m.SetName(v.m_sDescription);
    m.m_dUnitWeight = Single(v.m_fUnitWeight / m_units.Conversion(Dimension::UnitWeight));
    m.m_dKref = v.m_fK0;
    m.m_dEref = Single(v.m_fE0 / stress);
    m.m_dRefCohesion = Single(v.m_fC0 / stress);
    if (v.m_nStiffness == 1) {
        m.m_dRefLevel = Single(v.m_fY0 / length);
        // Gradients are stresses per length.
        m.m_dEGradient = Single(v.m_fEGradient * length / stress);
        m.m_dCohesionGradient = Single(v.m_fCGradient * length / stress);
    }
    m.m_nIEpc = v.m_nCoefficients + 1;
    const auto& c = v.m_coefficients;
    if (v.m_nCoefficients == 0) {
        m.m_dPhi = c[0];
        m.m_dWallSoilfric_Ratio = c[1];
        m.m_dBeta = c[2];
        m.m_dCw_C_Ratio = c[3];
        // These calls read their inputs from m itself, so the four values above must be stored
        // first. The results are stored too, which leaves Ka to Kpc filled for either choice.
        m.m_dKa = m.CalculateKh(true, 1.0);
        m.m_dKp = m.CalculateKh(false, 1.0);
        m.m_dKac = m.CalculateKac(1, 1.0);
        m.m_dKpc = m.CalculateKpc(1, 1.0);
    } else {
        m.m_dKa = c[0];
        m.m_dKp = c[1];
        // The default is derived from the Ka stored just above, so that assignment has to come
        // first.
        m.m_dKac = CohesionCoefficientOrDefault(c[2], m.m_dKa);
        m.m_dKpc = CohesionCoefficientOrDefault(c[3], m.m_dKp);
    }
    m.m_dKratio = v.m_dKr;
}
