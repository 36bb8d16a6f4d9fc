#pragma once

#include <QString>

class CKervDoc;
class QObject;

// The "Analysis data" form's copy of the current stage's analysis settings,
// in display units.
struct AnalysisDataValues
{
    int m_nSoilModel = 0;          // 0 ZENF, 1 Mindlin, 2 springs
    int m_nInterface = 0;          // 0 free, 1 fixed
    double m_dBoundaryLeft = 0.0;
    double m_dBoundaryRight = 0.0;
    int m_nYoungGenerated = 0;     // 0 specified, 1 generated
    double m_dELeft = 0.0;
    double m_dERight = 0.0;
    double m_dEGradientLeft = 0.0;
    double m_dEGradientRight = 0.0;
    double m_dWallRelaxation = 0.0;   // percent
    double m_dPoisson = 0.0;
    double m_dPlanLength = 0.0;
    bool m_bRedistribute = false;
    bool m_bIntegralBridge = false;
    bool m_bMefp = false;
    int m_nPeakWinter = 0;         // 0 peak summer, 1 peak winter
    bool m_bSeismic = false;
    double m_dSofteningDepthLeft = 0.0;
    double m_dSofteningDepthRight = 0.0;
    double m_dRetentionLeft = 100.0;  // percent
    double m_dRetentionRight = 100.0;
};

// Which of the form's controls are enabled.
struct AnalysisDataEnables
{
    bool m_bSpring = false;
    bool m_bYoungOption = false;
    bool m_bBoundary = false;
    bool m_bPoissonAndPlanLength = false;
    bool m_bInterface = false;
    bool m_bEValues = false;
    bool m_bEGradients = false;
    bool m_bWallRelaxation = false;
    bool m_bSofteningLeft = false;
    bool m_bSofteningRight = false;
    bool m_bPeakSeason = false;
    bool m_bSeismic = false;
    bool m_bApplyUndo = false;
};

// The logic of the "Analysis data" form: loads the current stage into a
// copy, decides the enable states and stores the copy on Apply. Nothing is
// deleted or stored before the values are valid and the user confirmed.
class AnalysisDataForm
{
public:
    // The percentage fields as the form labels them (the messages name them).
    static const QString kRelaxationField;
    static const QString kRetentionField; // followed by " Left" or " Right"

    // sender: the view that broadcasts the change (may be null).
    AnalysisDataForm(CKervDoc& doc, QObject* sender = nullptr);

    void Load();
    const AnalysisDataValues& Values() const { return m_values; }
    // An edit of the copy: marks the form changed.
    void Edit(const AnalysisDataValues& values);
    bool IsChanged() const { return m_bChanged; }
    AnalysisDataEnables Enables() const;

    // "%.2f" and the length unit of each side's excavation level.
    QString ExcavationLevelText(bool left) const;
    // The nodes in each side's softening zone ("%d", or empty).
    QString SofteningNodesText(bool left) const;
    // The warning the softening depths give, or empty.
    QString SofteningWarning() const;
    // Why "Spring " cannot be chosen, or empty when it can.
    QString SpringUnavailableReason() const;
    // What the analysis takes from the boundary distances with the chosen
    // soil model in this stage.
    QString BoundaryDistanceNote() const;
    // Unit labels: "Boundary distances ", "Wall plan length " and the
    // softening-depth text, each with the length unit in brackets.
    QString LengthLabel(const QString& text) const;

    // Validates, confirms and stores; false when nothing was stored. With no
    // value changed it asks nothing, deletes nothing and reloads.
    bool Apply();

private:
    int Stage() const;
    // The current stage's values in display units.
    AnalysisDataValues FromStage() const;
    // Any value differs from the stage's (a number: as the form shows it).
    bool ValuesChanged() const;
    // The first message a value breaks, or empty.
    QString ValidationMessage() const;
    // Why an E at the rigid boundary or its gradient is refused; empty when none is.
    QString ModulusRefusal() const;
    bool ConfirmRelaxation() const;
    void Store();
    void UpdateSoftening();
    bool SideMaySoften(bool left) const;
    int SofteningNodes(bool left) const;
    bool SofteningShown() const;

    CKervDoc& m_doc;
    QObject* m_pSender;
    AnalysisDataValues m_values;
    bool m_bChanged = false;
    double m_dLevelLeft = 0.0;    // excavation levels, stored units
    double m_dLevelRight = 0.0;
    bool m_bSoftenLeft = false;
    bool m_bSoftenRight = false;
};
