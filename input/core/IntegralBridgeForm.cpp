/*
 * Holds a working copy of the integral-bridge settings and the materials, so that edits reach the
 * model only through Apply. Load fills the copy and converts lengths and displacements to display
 * units; Store divides by the same factors on the way back. Apply runs the checks, the question
 * about results, the deletion and Store in that order, and a failure in the first two leaves the
 * model untouched. The modified flag is set by edits and cleared by Load and Store.
 */
#include "input/core/IntegralBridgeForm.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "input/core/ResultsDeletion.h"
#include "platform/util/Dimension.h"

#include <algorithm>
#include <cmath>

using Pelix::Data::VekKervIntegralBridgeData;
using Pelix::Data::VekKervMaterial;
namespace Dimension = Pelix::Dimension;

namespace {

using UI = IKervDocUIServices;

// Half away from zero to the nearest 1e-6.
double RoundMicro(double value) { return std::round(value * 1e6) / 1e6; }

QString NumberRange(double min, double max)
{
    return QString("Please enter a number between %1 and %2.").arg(min).arg(max);
}

QString IntegerRange(int min, int max)
{
    return QString("Please enter an integer between %1 and %2.").arg(min).arg(max);
}

// Both bounds are accepted. A NaN fails both comparisons and so counts as outside.
bool Within(double value, double min, double max) { return value >= min && value <= max; }

} // namespace

IntegralBridgeForm::IntegralBridgeForm(CKervDoc& doc) : m_doc(doc) {}

bool IntegralBridgeForm::ReloadsOn(long hint)
{
    // The copy holds values in display units. If the units changed without a reload, Store would
    // divide the old numbers by the new factors.
    return hint == UpdateHint::MaterialsChanged || hint == UpdateHint::UnitsChanged ||
           hint == UpdateHint::KdCurvesChanged || hint == UpdateHint::StiffnessCurvesChanged;
}

void IntegralBridgeForm::Load()
{
    const KervData& model = m_doc.ModelData();
    const VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    const double length = model.Units().Conversion(Dimension::Length);
    const double displacement = model.Units().Conversion(Dimension::Displacement);
    IntegralBridgeValues& v = m_values;
    // Left is the back of the wall and right the front, here and in Store. Displacements are
    // rounded after conversion, so 1.23456789 becomes 1.234568; the lengths below are not rounded.
    v.m_dDLeft = RoundMicro(ib.m_dInitialDback * displacement);
    v.m_dDRight = RoundMicro(ib.m_dInitialDfront * displacement);
    v.m_dHLeft = ib.m_dInitialHback * length;
    v.m_dHRight = ib.m_dInitialHfront * length;
    v.m_dTolerance = ib.m_dDbyHTol;
    v.m_nMaxIterations = ib.m_nMaxIter;
    v.m_nDeckStrut = ib.m_nDeckStrutIndex;
    // The choices are button positions, so a true flag becomes 0 and a false one 1. Store reverses
    // this for the method, the location and the analysis type.
    v.m_nMethod = ib.m_bRigorousSolution ? 0 : 1;
    v.m_nLocation = ib.IsAnalysisAtWallBack() ? 0 : 1;
    v.m_nAnalysisType = ib.GetAnalysisFull_PD6694() ? 0 : 1;
    v.m_bRetainStages = ib.m_bRetainIntermediateStages;
    v.m_bUseOcrInK0 = ib.UseOCRInK0();
    v.m_bAtRestFromLastStage = ib.m_bUseAtRestProfileFromLastNonIBAStage;
    v.m_dIntersectionTolerance = ib.m_dIntersectionTolerance;
    v.m_bNodalRotationalStrain = ib.UseNodalRotationalStrain();
    v.m_dThresholdStrain = ib.m_dThresholdRotationalStrain;
    v.m_bThresholdStrainForH = ib.m_bUseThresholdStrainForH;
    // Assigning into the same vector keeps a grid's reference to it valid, but references to
    // single materials may not survive.
    m_materials = model.m_materials;
    m_bModified = false;
}

void IntegralBridgeForm::Edit(const IntegralBridgeValues& values)
{
    // Replaces the whole set and marks it modified even when nothing differs, so callers should
    // start from Values().
    m_values = values;
    m_bModified = true;
}

IntegralBridgeEnables IntegralBridgeForm::Enables() const
{
    IntegralBridgeEnables e;
    e.m_bApplyUndo = m_bModified;
    // These flags only govern what can be edited. Store writes the location and the retained
    // stages whether they are enabled or not.
    e.m_bLocation = m_values.m_nAnalysisType != 0;
    e.m_bRetainStages = m_values.m_nMethod == 1;
    return e;
}

QString IntegralBridgeForm::LengthLabel() const
{
    return m_doc.ModelData().Units().Label(Dimension::Length, true);
}

QString IntegralBridgeForm::DisplacementLabel() const
{
    return m_doc.ModelData().Units().Label(Dimension::Displacement, true);
}

QString IntegralBridgeForm::ValidationMessage() const
{
    const IntegralBridgeValues& v = m_values;
    // The data check ranges the values of a file by the same rules.
    const Pelix::Data::CUnit& units = m_doc.ModelData().Units();
    // The order of the pairs decides which message appears when several values are out of range,
    // as the first refusal ends the check.
    const std::pair<const FieldRule&, double> values[] = {
        {FieldRules::IntegralBridgeInitialH, v.m_dHLeft}, {FieldRules::IntegralBridgeInitialD, v.m_dDLeft},
        {FieldRules::IntegralBridgeInitialH, v.m_dHRight}, {FieldRules::IntegralBridgeInitialD, v.m_dDRight},
        {FieldRules::IntegralBridgeTolerance, v.m_dTolerance}};
    // The value is in display units, so the rule is given the units too and the message quotes the
    // limits as the user sees them.
    for (const auto& [rule, shown] : values)
        if (!rule.Refusal(shown, units).isEmpty())
            return NumberRange(rule.Shown(units).min, rule.Shown(units).max);
    const FieldRule::Limits& iterations = FieldRules::IntegralBridgeMaxIter.limits;
    if (!Within(v.m_nMaxIterations, iterations.min, iterations.max))
        return IntegerRange(static_cast<int>(iterations.min), static_cast<int>(iterations.max));
    // The deck strut is one of the model's struts (the first while there are none).
    const int struts = std::max(1, static_cast<int>(m_doc.ModelData().m_struts.size()));
    // With three struts the choice runs from 1 to 3; with none, only 1 passes.
    if (!Within(v.m_nDeckStrut, 1, struts))
        return IntegerRange(1, struts);
    return {};
}

bool IntegralBridgeForm::Apply()
{
    const QString invalid = ValidationMessage();
    if (!invalid.isEmpty()) {
        // The edits stay in the form here, so the user can correct the refused value.
        m_doc.UI().MessageBox(invalid, UI::Buttons::Ok, UI::Icon::Warning);
        return false;
    }
    const KervData& model = m_doc.ModelData();
    // The question appears only if one of the two analyses is done; otherwise Apply goes straight
    // on.
    if ((model.FullAnalysisDone(false) || model.TolvanAnalysisDone(false)) &&
        m_doc.UI().MessageBox("This change will invalidate your results and they will be deleted.",
                              UI::Buttons::OkCancel, UI::Icon::Warning, UI::Answer::Ok) != UI::Answer::Ok) {
        // Cancelling gives up the edits as well: the form returns to the model's values and is no
        // longer modified.
        Load();
        return false;
    }
    DeleteAllResults(m_doc);
    Store();
    return true;
}

void IntegralBridgeForm::Store()
{
    KervData& model = m_doc.ModelData();
    VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    const double length = model.Units().Conversion(Dimension::Length);
    const double displacement = model.Units().Conversion(Dimension::Displacement);
    const IntegralBridgeValues& v = m_values;
    ib.m_dInitialHback = v.m_dHLeft / length;
    // Load rounded this value, so even an untouched displacement is stored from its rounded
    // display value.
    ib.m_dInitialDback = v.m_dDLeft / displacement;
    ib.m_dInitialHfront = v.m_dHRight / length;
    ib.m_dInitialDfront = v.m_dDRight / displacement;
    ib.m_dDbyHTol = v.m_dTolerance;
    ib.m_nMaxIter = v.m_nMaxIterations;
    ib.m_nDeckStrutIndex = v.m_nDeckStrut;
    ib.m_bRigorousSolution = v.m_nMethod == 0;
    ib.m_bRetainIntermediateStages = v.m_bRetainStages;
    ib.m_cAnalysisAtWallBack = v.m_nLocation == 0 ? 1 : 0;
    ib.m_cFullPD6694 = v.m_nAnalysisType == 0 ? 1 : 0;
    ib.m_cUseOCRInK0 = v.m_bUseOcrInK0 ? 1 : 0;
    ib.m_bUseAtRestProfileFromLastNonIBAStage = v.m_bAtRestFromLastStage;
    ib.m_dIntersectionTolerance = v.m_dIntersectionTolerance;
    ib.m_cUseNodalRotationalStrain = v.m_bNodalRotationalStrain ? 1 : 0;
    ib.m_dThresholdRotationalStrain = v.m_dThresholdStrain;
    ib.m_bUseThresholdStrainForH = v.m_bThresholdStrainForH;
    // Only the materials' integral-bridge parameters come from the copy.
    const size_t count = std::min(m_materials.size(), model.m_materials.size());
    for (size_t i = 0; i < count; ++i) {
        const VekKervMaterial& edited = m_materials[i];
        VekKervMaterial& material = model.m_materials[i];
        material.m_cIBCohesive = edited.m_cIBCohesive;
        material.m_dIBPhiMaxTriaxial = edited.m_dIBPhiMaxTriaxial;
        material.m_dIBUnitWeight = edited.m_dIBUnitWeight;
        material.m_dIBRelativeDensity = edited.m_dIBRelativeDensity;
        material.m_nIBKdCurve = edited.m_nIBKdCurve;
        material.m_nIBStiffnessCurve = edited.m_nIBStiffnessCurve;
    }
    m_bModified = false;
    m_doc.SetModifiedFlag();
}
