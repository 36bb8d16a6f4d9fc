#include "input/core/MaterialWizardForm.h"

#include "app/FieldRules.h"
#include "app/KervDocUIServices.h"
#include "platform/util/Dimension.h"

using Pelix::Data::VekKervMaterial;
namespace Dimension = Pelix::Dimension;

namespace {

float Single(double value) { return static_cast<float>(value); }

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
    return text + "[" + m_units.Label(Dimension::Stress) + "/" + m_units.Label(Dimension::Length) + "]";
}

std::array<QString, 4> MaterialWizardForm::CoefficientLabels(int coefficients)
{
    if (coefficients == 1)
        return {"Ka", "Kp", "Kac", "Kpc"};
    return {"Phi", "Delta/phi", "Beta", "Cw/c ratio"};
}

bool MaterialWizardForm::KrAccepted(double kr) const
{
    using UI = IKervDocUIServices;
    const FieldRule::Limits r = FieldRules::MaterialKr.limits;
    if (!(kr >= r.min && kr <= r.max)) {
        m_ui.MessageBox(QString("Please enter a value between %1 and %2.").arg(r.min).arg(r.max),
                        UI::Buttons::Ok, UI::Icon::Warning);
        return false;
    }
    if (kr >= r.lowWarn && kr <= r.highWarn)
        return true;
    const QString question =
        QString("The value %1 lies outside the usual range %2 to %3.\nKeep it?").arg(kr).arg(r.lowWarn).arg(r.highWarn);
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
    v.m_nStiffness = m.m_dEGradient != 0.0 || m.m_dCohesionGradient != 0.0 ? 1 : 0;
    v.m_fY0 = Single(m.m_dRefLevel * length);
    v.m_fEGradient = Single(m.m_dEGradient * stress / length);
    v.m_fCGradient = Single(m.m_dCohesionGradient * stress / length);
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
    if (!KrAccepted(values.m_dKr))
        return false;
    Build(values);
    return true;
}

void MaterialWizardForm::Build(const MaterialWizardValues& v)
{
    const double length = m_units.Conversion(Dimension::Length);
    const double stress = m_units.Conversion(Dimension::Stress);
    VekKervMaterial& m = m_material;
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
        m.m_dKa = m.CalculateKh(true, 1.0);
        m.m_dKp = m.CalculateKh(false, 1.0);
        m.m_dKac = m.CalculateKac(1, 1.0);
        m.m_dKpc = m.CalculateKpc(1, 1.0);
    } else {
        m.m_dKa = c[0];
        m.m_dKp = c[1];
        m.m_dKac = c[2];
        m.m_dKpc = c[3];
    }
    m.m_dKratio = v.m_dKr;
}
