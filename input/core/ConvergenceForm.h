#pragma once

#include <QString>

class CKervDoc;
class QObject;

// The "Convergence control" form's copy of the current stage's iteration
// controls, in display units.
struct ConvergenceValues
{
    int m_nMaxIterations = 0;
    double m_dDisplacementTolerance = 0.0;
    double m_dPressureTolerance = 0.0;
    double m_dDamping = 0.0;
    double m_dMaxIncDisplacement = 0.0;
};

// The logic of the "Convergence control" form: loads, labels and stores the
// current stage's convergence controls and copies them on to the following
// stages that had the same.
class ConvergenceForm
{
public:
    ConvergenceForm(CKervDoc& doc, QObject* sender = nullptr);

    void Load();
    const ConvergenceValues& Values() const { return m_values; }
    void Edit(const ConvergenceValues& values);
    bool IsChanged() const { return m_bChanged; }
    // The four labels that carry a unit: displacement tolerance, pressure
    // tolerance, maximum incremental displacement; the fixed text and the unit.
    QString DisplacementToleranceLabel() const;
    QString PressureToleranceLabel() const;
    QString MaxIncrementLabel() const;

    // Empty when every value is accepted, else why the first one is not
    // (naming the field, the value and its range).
    QString ValidationMessage() const;
    // Confirms the loss of results and stores; false when nothing was stored.
    // With no value changed it asks nothing, deletes nothing and reloads; a
    // refused value is said and kept in the form for correction.
    bool Apply();

private:
    // The current stage's values in display units.
    ConvergenceValues FromStage() const;
    // Any value differs from the stage's (a number: as the form shows it).
    bool ValuesChanged() const;
    double Factor(int dimension) const;
    QString Label(const char* text, int dimension) const;

    CKervDoc& m_doc;
    QObject* m_pSender;
    ConvergenceValues m_values;
    bool m_bChanged = false;
};
