#pragma once

#include "platform/data/VekKervAnalysis.h"

#include <QString>

#include <limits>

class CKervDoc;

// The stage-defaults page's values in display units, held as
// single-precision numbers; a boundary distance left empty is not given (NaN).
struct WizardStageValues
{
    static constexpr float kNotGiven = std::numeric_limits<float>::quiet_NaN();

    int m_nMethod = 1;          // 0 ZENF, 1 Mindlin
    int m_nInterface = 0;       // 0 free, 1 fixed
    float m_fPoisson = 0.0f;
    float m_fPlanLength = 0.0f;
    bool m_bRedistribute = false;
    float m_fBoundaryLeft = 0.0f;
    float m_fBoundaryRight = 0.0f;
    int m_nYoung = 1;           // 0 specified, 1 generated
    float m_fELeft = 0.0f;
    float m_fERight = 0.0f;
    float m_fEGradientLeft = 0.0f;
    float m_fEGradientRight = 0.0f;
};

struct WizardStageEnables
{
    bool m_bPoissonAndPlanLength = false;
    bool m_bInterface = false;
    bool m_bEValues = false;
    bool m_bEGradients = false;
};

// The logic of the wizard's stage-defaults page: the model's default
// analysis settings as a copy that the finished wizard gives the model.
class WizardStageForm
{
public:
    explicit WizardStageForm(CKervDoc& doc);

    // The model's defaults into the copy and the shown values.
    void LoadDefaults();
    const WizardStageValues& Values() const { return m_values; }
    void Edit(const WizardStageValues& values) { m_values = values; }
    WizardStageEnables Enables() const;
    // The first rule the shown values break, or empty: the analysis needs a
    // boundary distance on both sides with every soil model; a distance not
    // given is asked for by its side.
    QString ValidationMessage() const;
    // "Wall plan length [m]".
    QString PlanLengthLabel() const;
    // Whether a boundary distance (shown) is one the analysis takes. A new
    // model has none: the page leaves the field empty for the user's own,
    // saying why.
    bool IsBoundaryDistanceGiven(float shown) const;
    QString BoundaryDistanceNote() const;
    // The shown values into the copy (lengths, moduli and modulus gradients
    // converted to stored units).
    void StoreDefaults();
    const Pelix::Data::VekKervAnalysis& Analysis() const { return m_analysis; }

private:
    // "RIGHT boundary distance [m]: Please enter a value." for the sides not
    // given; empty when both are.
    QString MissingDistances() const;

    CKervDoc& m_doc;
    WizardStageValues m_values;
    Pelix::Data::VekKervAnalysis m_analysis;
};
