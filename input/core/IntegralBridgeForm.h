#pragma once

#include "platform/data/VekKervMaterial.h"

#include <QString>

#include <vector>

class CKervDoc;

// The "Integral bridge analysis data" form's copies, displacements and
// lengths in display units.
struct IntegralBridgeValues
{
    int m_nAnalysisType = 0;       // 0 Full, 1 Legacy
    int m_nLocation = 0;           // 0 left of the wall, 1 right
    double m_dHLeft = 0.0;         // H'
    double m_dDLeft = 0.0;         // d'd
    double m_dHRight = 0.0;
    double m_dDRight = 0.0;
    double m_dTolerance = 0.0;     // percent on d'd/H'
    int m_nMaxIterations = 0;
    int m_nDeckStrut = 0;          // from 1
    int m_nMethod = 0;             // 0 rigorous, 1 simplified
    bool m_bRetainStages = false;
    // Advanced options.
    bool m_bUseOcrInK0 = false;
    bool m_bAtRestFromLastStage = false;
    double m_dIntersectionTolerance = 0.0;
    bool m_bNodalRotationalStrain = false;
    double m_dThresholdStrain = 0.0;
    bool m_bThresholdStrainForH = false;
};

struct IntegralBridgeEnables
{
    bool m_bApplyUndo = false;
    bool m_bLocation = false;       // a Legacy analysis has a location
    bool m_bRetainStages = false;
};

// The logic of the "Integral bridge analysis data" form: copies of the
// model's integral-bridge settings and of its materials, edited until Apply.
// Apply checks the values first, then asks before deleting results, and
// writes only the integral-bridge settings and the materials'
// integral-bridge parameters.
class IntegralBridgeForm
{
public:
    explicit IntegralBridgeForm(CKervDoc& doc);

    // Whether a broadcast of the hint reloads the form (unapplied edits are lost).
    static bool ReloadsOn(long hint);

    void Load();
    const IntegralBridgeValues& Values() const { return m_values; }
    void Edit(const IntegralBridgeValues& values);
    // The material grid or the advanced options changed the copies.
    void MarkModified() { m_bModified = true; }
    bool IsModified() const { return m_bModified; }
    IntegralBridgeEnables Enables() const;
    // "[m]" and "[mm]": the length and displacement units in brackets.
    QString LengthLabel() const;
    QString DisplacementLabel() const;
    // The material copy that the grid edits.
    std::vector<Pelix::Data::VekKervMaterial>& Materials() { return m_materials; }

    // The first message a value breaks, or empty.
    QString ValidationMessage() const;
    // False, with nothing stored and the results kept, after a refused value
    // or a cancelled question.
    bool Apply();

private:
    void Store();

    CKervDoc& m_doc;
    IntegralBridgeValues m_values;
    std::vector<Pelix::Data::VekKervMaterial> m_materials;
    bool m_bModified = false;
};
