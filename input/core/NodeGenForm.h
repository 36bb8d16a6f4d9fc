#pragma once

#include <QString>
#include <QStringList>

class CKervDoc;
class QObject;

// The "Specification" form's copy of the problem type, node-generation
// parameters and design code; levels in display units.
struct NodeGenValues
{
    int m_nProblemType = 1;        // 0 stability check only, 1 staged construction
    int m_nGenerationType = 0;     // 0 automatic, 1 manual override
    double m_dRatio = 1.015;       // maximum / minimum element length
    int m_nMaxNodes = 1000;
    double m_dMaxElement = 0.2;    // maximum element length (shown unit), 0 no limit
    bool m_bOverrideToe = false;
    bool m_bToeRange = false;
    double m_dRangeLevel = 0.0;    // the range's other end (shown with a range)
    double m_dUserToe = 0.0;       // the user's toe level ("to" with a range)
    int m_nIntervals = 1;
    double m_dRigidBoundary = 0.0;
    int m_nCode = 0;               // FactorSetType
    bool m_bIncludeUnfactored = false;
};

// Which controls are enabled (and shown).
struct NodeGenEnables
{
    bool m_bGenerationType = false;
    bool m_bOverride = false;      // also the ratio, node limit and rigid boundary
    bool m_bUserToe = false;
    bool m_bRangeCheck = false;
    bool m_bIntervals = false;
    bool m_bToLabelShown = false;
    bool m_bRangeLevelShown = false;
    bool m_bRangeLevel = false;
    bool m_bApplyUndo = false;
    bool m_bStabilityCheck = false;
};

// The logic of the "Specification" form. Apply confirms the loss of results,
// then writes the values, deletes generated nodes and seismic loads and may
// generate nodes. The lowest toe level of the stability check is shown, never
// written: only the stability check sets it.
class NodeGenForm
{
public:
    NodeGenForm(CKervDoc& doc, QObject* sender = nullptr);

    void Load();
    const NodeGenValues& Values() const { return m_values; }
    void Edit(const NodeGenValues& values);
    bool IsChanged() const { return m_bChanged; }
    NodeGenEnables Enables() const;

    // The design codes of the combo, by FactorSetType.
    static QStringList CodeNames();
    // What the ratio and the node limit do, and how to refine a mesh.
    static QString MeshNote();
    // The lowest toe level of the stability check ("%.2f" in display units)
    // while the model has one, else "Not calculated.".
    QString ToeText() const;
    // "Lowest toe level from stability check [m]" and the two other level
    // labels, with the length unit in brackets.
    QString ToeLabel() const;
    QString UserToeLabel() const;
    QString RigidBoundaryLabel() const;
    QString MaxElementLabel() const;

    // The first message the values break (the node limit's range), or empty.
    QString ValidationMessage() const;
    // Validates, confirms and stores; false when nothing was stored (the
    // form reloads when the user cancelled). With no value changed it asks
    // nothing, deletes nothing and reloads.
    bool Apply();
    // A broadcast of the document: units reload the form; deleted nodes show
    // the model's rigid boundary level while manual generation is chosen.
    void OnUpdate(QObject* sender, long hint);

private:
    double LengthFactor() const;
    QString LengthLabel(const char* text) const;
    // A toe tried (the user's, or the far end of its range) below the rigid boundary level; empty for none.
    QString ToeBelowRigidBoundary() const;
    NodeGenValues FromModel() const;
    // A value other than the design code and the unfactored switch differs
    // from the model's (a number: as the form shows it).
    bool GeometryChanged() const;
    // Any value differs from the model's.
    bool ValuesChanged() const;
    void Store(bool geometry);

    CKervDoc& m_doc;
    QObject* m_pSender;
    NodeGenValues m_values;
    bool m_bChanged = false;
};
