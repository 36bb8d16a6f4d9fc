#include "input/core/WizardStageForm.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/util/Dimension.h"
#include "platform/util/LimitText.h"

#include <QStringList>

#include <cmath>

namespace Dimension = Pelix::Dimension;

namespace {

float Single(double value) { return static_cast<float>(value); }

} // namespace

WizardStageForm::WizardStageForm(CKervDoc& doc) : m_doc(doc)
{
    LoadDefaults();
}

void WizardStageForm::LoadDefaults()
{
    const KervData& model = m_doc.ModelData();
    m_analysis = model.m_nodeGenParams.m_StageDefaults;
    const double length = model.Units().Conversion(Dimension::Length);
    const double stress = model.Units().Conversion(Dimension::Stress);
    const auto& a = m_analysis;
    m_values.m_nMethod = a.m_nAnalysisMethod == 0 ? 0 : 1;
    m_values.m_nInterface = a.m_nWallSoilInterface ? 1 : 0;
    m_values.m_fPoisson = Single(a.m_dPoissonRatio);
    m_values.m_fPlanLength = Single(a.m_dPlanLength * length);
    m_values.m_bRedistribute = a.m_nRedistribute != 0;
    m_values.m_fBoundaryLeft = Single(a.m_dBoundaryDistLeft * length);
    m_values.m_fBoundaryRight = Single(a.m_dBoundaryDistRight * length);
    m_values.m_nYoung = a.m_nGenerate ? 1 : 0;
    m_values.m_fELeft = Single(a.m_dELeft * stress);
    m_values.m_fERight = Single(a.m_dERight * stress);
    // A modulus gradient is a stress per length.
    m_values.m_fEGradientLeft = Single(a.m_dEGradientLeft * stress / length);
    m_values.m_fEGradientRight = Single(a.m_dEGradientRight * stress / length);
}

WizardStageEnables WizardStageForm::Enables() const
{
    const bool zenf = m_values.m_nMethod == 0;
    WizardStageEnables e;
    e.m_bPoissonAndPlanLength = !zenf;
    e.m_bInterface = zenf;
    e.m_bEValues = m_values.m_nYoung == 0;
    e.m_bEGradients = e.m_bEValues && zenf;
    return e;
}

QString WizardStageForm::ValidationMessage() const
{
    if (m_values.m_nMethod == 1)
        if (const QString refusal = FieldRules::MindlinPoissonRefusal(m_values.m_fPoisson); !refusal.isEmpty())
            return refusal;
    if (const QString missing = MissingDistances(); !missing.isEmpty())
        return missing;
    return FieldRules::BoundaryDistancesRefusal(m_values.m_fBoundaryLeft, m_values.m_fBoundaryRight,
                                                m_doc.ModelData().Units());
}

QString WizardStageForm::MissingDistances() const
{
    QStringList sides;
    if (std::isnan(m_values.m_fBoundaryLeft))
        sides << QStringLiteral("LEFT");
    if (std::isnan(m_values.m_fBoundaryRight))
        sides << QStringLiteral("RIGHT");
    if (sides.isEmpty())
        return {};
    const QString unit = FieldRules::BoundaryDistance.UnitText(m_doc.ModelData().Units());
    const QString field = sides.size() == 1 ? QStringLiteral("boundary distance") : QStringLiteral("boundary distances");
    return QStringLiteral("%1 %2 %3: %4").arg(sides.join(QStringLiteral(" and ")), field, unit, Pelix::Util::ValueRequest());
}

QString WizardStageForm::PlanLengthLabel() const
{
    return "Wall plan length " + m_doc.ModelData().Units().Label(Dimension::Length, true);
}

bool WizardStageForm::IsBoundaryDistanceGiven(float shown) const
{
    return FieldRules::BoundaryDistance.Refusal(shown, m_doc.ModelData().Units()).isEmpty();
}

QString WizardStageForm::BoundaryDistanceNote() const
{
    return QStringLiteral("No default: give the distance from the wall to the far boundary of the soil on each "
                          "side. Every soil model needs both.");
}

void WizardStageForm::StoreDefaults()
{
    const KervData& model = m_doc.ModelData();
    const double length = model.Units().Conversion(Dimension::Length);
    const double stress = model.Units().Conversion(Dimension::Stress);
    auto& a = m_analysis;
    a.m_nAnalysisMethod = m_values.m_nMethod;
    a.m_nWallSoilInterface = m_values.m_nInterface;
    a.m_dPoissonRatio = m_values.m_fPoisson;
    a.m_dPlanLength = Single(m_values.m_fPlanLength / length);
    a.m_nRedistribute = m_values.m_bRedistribute ? 1 : 0;
    a.m_dBoundaryDistLeft = Single(m_values.m_fBoundaryLeft / length);
    a.m_dBoundaryDistRight = Single(m_values.m_fBoundaryRight / length);
    a.m_nGenerate = m_values.m_nYoung;
    a.m_dELeft = Single(m_values.m_fELeft / stress);
    a.m_dERight = Single(m_values.m_fERight / stress);
    a.m_dEGradientLeft = Single(m_values.m_fEGradientLeft * length / stress);
    a.m_dEGradientRight = Single(m_values.m_fEGradientRight * length / stress);
}
