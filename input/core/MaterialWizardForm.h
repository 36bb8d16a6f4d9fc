#pragma once

#include "platform/data/VekKervMaterial.h"
#include "platform/util/CUnit.h"

#include <QString>

#include <array>
#include <limits>
#include <optional>
#include <vector>

class IKervDocUIServices;
struct FieldRule;

// One material as entered in the "Material Data" dialog, in display units.
// A new material starts as a new row of the Materials table: the values it
// has no sound default for are not given (NaN) and wait empty for the
// user's own; the stiffness is constant (gradients 0) and the earth
// pressure coefficients are those of a new material.
struct MaterialWizardValues
{
    static constexpr float kNotGiven = std::numeric_limits<float>::quiet_NaN();

    QString m_sDescription;
    float m_fUnitWeight = kNotGiven;
    float m_fK0 = kNotGiven;
    float m_fY0 = 0.0f;
    float m_fE0 = kNotGiven;
    float m_fC0 = kNotGiven;
    float m_fEGradient = 0.0f;
    float m_fCGradient = 0.0f;
    int m_nStiffness = 0;       // 0 constant, 1 varying with depth
    int m_nCoefficients = Pelix::Data::VekKervMaterial().m_nIEpc - 1;  // 0 calculated, 1 specified
    // phi, delta/phi, beta, Cw/c or Ka, Kp, Kac, Kpc (Kac and Kpc not given: 2 sqrt(K))
    std::array<float, 4> m_coefficients{kNotGiven, kNotGiven, kNotGiven, kNotGiven};
    double m_dKr = kNotGiven;
};

// The logic of the "Material Data" dialog of the new-model wizard: labels,
// enable states and the material that OK makes.
class MaterialWizardForm
{
public:
    MaterialWizardForm(const Pelix::Data::CUnit& units, IKervDocUIServices& ui);

    // "Unit weight [kN/m³]", "E0 [kN/m²]" and "c0 [kN/m²]".
    QString UnitWeightLabel() const;
    QString E0Label() const;
    QString C0Label() const;
    // text and the length unit, text and the unit of a stress per length.
    QString LengthLabel(const QString& text) const;
    QString GradientLabel(const QString& text) const;
    // The four coefficient labels of the coefficient choice.
    static std::array<QString, 4> CoefficientLabels(int coefficients);
    // What an empty coefficient field says: "required", or the default a
    // specified Kac or Kpc takes when left empty.
    static std::array<QString, 4> CoefficientPlaceholders(int coefficients);
    // What an empty field that needs a value says.
    static QString RequiredPlaceholder() { return QStringLiteral("required"); }
    // y0 and the two gradients take values only for a stiffness varying with depth.
    static bool DepthValuesEnabled(const MaterialWizardValues& values) { return values.m_nStiffness == 1; }

    // A material's values as the dialog shows them, to edit it.
    MaterialWizardValues ValuesOf(const Pelix::Data::VekKervMaterial& material) const;
    // The material being edited: OK changes its values of the dialog and keeps the rest.
    void SetEdited(const Pelix::Data::VekKervMaterial& material) { m_edited = material; }

    // The dialog's number fields; Coefficient1..4 are phi, delta/phi, beta
    // and Cw/c, or Ka, Kp, Kac and Kpc.
    enum class Field { UnitWeight, K0, Kr, E0, C0, ReferenceLevel, EGradient, CGradient,
                       Coefficient1, Coefficient2, Coefficient3, Coefficient4 };
    // The field's number in values.
    static double Value(const MaterialWizardValues& values, Field field);

    // OK: false (the dialog stays) when a value is refused or not given, with
    // the message the Materials table gives for it and the field's name, or when a value
    // outside its usual range is not kept when asked as the table asks (that
    // field is then Unkept()); else the material is built.
    bool Accept(const MaterialWizardValues& values);
    std::optional<Field> Unkept() const { return m_unkept; }
    const Pelix::Data::VekKervMaterial& Material() const { return m_material; }

private:
    struct Checked
    {
        Field field;
        QString label;
        const FieldRule& rule;
        double value;
    };
    // Each entered value with its label and rule, in the dialog's order.
    std::vector<Checked> CheckedValues(const MaterialWizardValues& values) const;
    // Empty when every entered value lies within its field's range, else why not.
    QString Refusal(const std::vector<Checked>& checked) const;
    // message after the field's label and unit ("E0 [kN/m²]: ...").
    QString Named(const QString& label, const FieldRule& rule, const QString& message) const;
    // Whether a value outside its usual range is kept (asked), or lies within it.
    bool Kept(const Checked& checked) const;
    void Build(const MaterialWizardValues& values);

    Pelix::Data::CUnit m_units;
    IKervDocUIServices& m_ui;
    Pelix::Data::VekKervMaterial m_material;
    Pelix::Data::VekKervMaterial m_edited;  // a new material: the defaults
    std::optional<Field> m_unkept;
};
