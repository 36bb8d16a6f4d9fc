/*
 * Edits the convergence controls of the current stage through a copy held in display units. Load
 * fills the copy, Edit replaces it, and Apply compares it with the stage, checks it, has the loss
 * of results confirmed and only then converts the values back and stores them. The refusals all
 * come before the first write, so a false result leaves the stage's controls as they were.
 * FromStage and Apply must use the same factor for the same field.
 */
#include "input/core/ConvergenceForm.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"
#include "input/core/ShownNumber.h"
#include "platform/util/Dimension.h"

namespace Dimension = Pelix::Dimension;

ConvergenceForm::ConvergenceForm(CKervDoc& doc, QObject* sender) : m_doc(doc), m_pSender(sender) {}

// Stored values are multiplied by this factor for display and divided by it when stored: with a
// factor of 1000, a stored 0.01 shows as 10, and 10 / 1000 is stored again.
double ConvergenceForm::Factor(int dimension) const { return m_doc.ModelData().Units().Conversion(dimension); }

QString ConvergenceForm::Label(const char* text, int dimension) const
{
    // Nothing is put between text and unit, so the callers' texts end in a space.
    return QString::fromUtf8(text) + m_doc.ModelData().Units().Label(dimension, true);
}

QString ConvergenceForm::DisplacementToleranceLabel() const
{
    return Label("Tolerance for displacement convergence ", Dimension::Displacement);
}

QString ConvergenceForm::PressureToleranceLabel() const
{
    return Label("Tolerance for pressure convergence ", Dimension::Stress);
}

QString ConvergenceForm::MaxIncrementLabel() const
{
    return Label("Maximum incremental displacement ", Dimension::Length);
}

ConvergenceValues ConvergenceForm::FromStage() const
{
    const auto& c = m_doc.ModelData().m_stages[static_cast<size_t>(m_doc.m_nCurrentStage)].m_Converge;
    ConvergenceValues v;
    v.m_nMaxIterations = c.m_nMaxIterations;
    v.m_dDisplacementTolerance = c.m_dDisplacementTolerance * Factor(Dimension::Displacement);
    v.m_dPressureTolerance = c.m_dPressureTolerance * Factor(Dimension::Stress);
    v.m_dDamping = c.m_dDamping;
    v.m_dMaxIncDisplacement = c.m_dMaxIncDisplacement * Factor(Dimension::Length);
    return v;
}

bool ConvergenceForm::ValuesChanged() const
{
    using V = ConvergenceValues;
    const ConvergenceValues stored = FromStage();
    return m_values.m_nMaxIterations != stored.m_nMaxIterations ||
           AnyFieldChanged(m_values, stored,
                           {&V::m_dDisplacementTolerance, &V::m_dPressureTolerance, &V::m_dDamping,
                            &V::m_dMaxIncDisplacement});
}

void ConvergenceForm::Load()
{
    m_values = FromStage();
    m_bChanged = false;
}

void ConvergenceForm::Edit(const ConvergenceValues& values)
{
    m_values = values;
    // Set even when the new values equal the old ones; Apply goes by ValuesChanged, not by this
    // flag.
    m_bChanged = true;
}

QString ConvergenceForm::ValidationMessage() const
{
    const Pelix::Data::CUnit& units = m_doc.ModelData().Units();
    const std::pair<const FieldRule&, double> values[] = {
        {FieldRules::MaxIterations, m_values.m_nMaxIterations},
        {FieldRules::DisplacementTolerance, m_values.m_dDisplacementTolerance},
        {FieldRules::PressureTolerance, m_values.m_dPressureTolerance},
        {FieldRules::Damping, m_values.m_dDamping},
        {FieldRules::MaxIncDisplacement, m_values.m_dMaxIncDisplacement}};
    for (const auto& [rule, shown] : values)
        if (const QString refusal = rule.Refusal(shown, units); !refusal.isEmpty())
            return refusal + QLatin1Char('.');
    return {};
}

bool ConvergenceForm::Apply()
{
    if (!ValuesChanged()) {
        Load();
        return true;
    }
    if (const QString invalid = ValidationMessage(); !invalid.isEmpty()) {
        m_doc.UI().MessageBox(invalid, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
        return false;
    }
    if (!ConfirmAndDeleteAllResults(m_doc)) {
        // Cancelling drops the edits, unlike a refused value, which stays in the copy.
        Load();
        return false;
    }
    const int n = m_doc.m_nCurrentStage;
    // Looked up before the write: the following stages that still equal this one are to take the
    // new values, and once it is changed they would differ from it.
    const int limit = m_doc.NextStageWithChange(StageDataKind::ConvergenceControl);
    auto& c = m_doc.ModelData().m_stages[static_cast<size_t>(n)].m_Converge;
    c.m_nMaxIterations = m_values.m_nMaxIterations;
    c.m_dDisplacementTolerance = m_values.m_dDisplacementTolerance / Factor(Dimension::Displacement);
    c.m_dPressureTolerance = m_values.m_dPressureTolerance / Factor(Dimension::Stress);
    c.m_dDamping = m_values.m_dDamping;
    // Rounded to float precision, so the value read back can differ from the typed one in its last
    // digits.
    c.m_dMaxIncDisplacement = static_cast<float>(m_values.m_dMaxIncDisplacement / Factor(Dimension::Length));
    m_bChanged = false;
    m_doc.PropagateStageData(StageDataKind::ConvergenceControl, n, limit);
    m_doc.SetModifiedFlag();
    m_doc.UpdateViewsAndGateway(m_pSender, UpdateHint::StageData(StageDataKind::ConvergenceControl));
    return true;
}
