#pragma once

#include <QString>
#include <QStringList>

class CKervDoc;
class QObject;

// The "Seismic analysis options" form's copy of a stage's seismic settings;
// accelerations in display units.
struct SeismicValues
{
    int m_nMethod = 0;             // 0 Mononobe-Okabe, 1 Woods
    bool m_bUseMOPassive = false;
    double m_dAg = 0.0;
    double m_dG = 0.0;
    double m_dKvKhRatio = 0.0;
    double m_dSoilS = 0.0;
    int m_nSoilLoadMethod = 0;     // 0 distributed, 1 point load
    double m_dSoilBasePercent = 0.0;
    double m_dSoilFraction = 0.0;
    int m_nWaterLoadMethod = 0;
    double m_dWaterFraction = 0.0;
    QString m_sLoadType;           // description of the generated loads' factor type
};

struct SeismicEnables
{
    bool m_bSoilFraction = false;
    bool m_bSoilBasePercent = false;
    bool m_bWaterFraction = false;
    bool m_bMOPassive = false;
    bool m_bLoadType = false;
    bool m_bApplyUndo = false;
};

// The logic of the "Seismic analysis options" form. Apply writes to the
// stage the form loaded.
class SeismicForm
{
public:
    SeismicForm(CKervDoc& doc, QObject* sender = nullptr);

    // Whether a broadcast of the hint reloads the form: a stage change, a
    // relayout or new units.
    static bool ReloadsOn(long hint);

    // Loads the current stage.
    void Load();
    int Stage() const { return m_nStage; }
    const SeismicValues& Values() const { return m_values; }
    void Edit(const SeismicValues& values);
    bool IsChanged() const { return m_bChanged; }
    SeismicEnables Enables() const;
    // Descriptions of the factor types the model's design code uses (none
    // without a code).
    QStringList LoadTypes() const;
    // "%% at base to %.2f%% at top" with 200 minus the base percentage.
    QString TopPercentText() const;
    QString AccelerationLabel(const char* format) const;

    // Confirms the loss of results, stores and, when a seismic point load
    // needs a node, regenerates nodes; false when nothing was stored. With
    // no value changed it asks nothing, deletes nothing and reloads.
    bool Apply();

private:
    double Factor() const;
    // The form's stage's values in display units.
    SeismicValues FromStage() const;
    // Any value differs from the stage's (a number: as the form shows it; the
    // load type only while it can be chosen).
    bool ValuesChanged() const;
    // Whether the stage has a node at the level of the soil (water) point load.
    bool HasSoilPointLoadNode() const;
    bool HasWaterPointLoadNode() const;
    bool HasNodeAt(double level) const;
    void Store();

    CKervDoc& m_doc;
    QObject* m_pSender;
    int m_nStage = 0;
    SeismicValues m_values;
    bool m_bChanged = false;
    bool m_bLoadsChanged = false;
};
