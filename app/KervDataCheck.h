#pragma once

#include "app/FieldRules.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class CKervDoc;
class KervData;

namespace Pelix::Data {
class VekKervMaterial;
class VekKervStage;
} // namespace Pelix::Data

// The outcome of the pre-analysis data check.
enum CheckDataStatus : int { CheckDataClean = 0, CheckDataWarnings = -1, CheckDataErrors = 1 };

// The pre-analysis check of a document's model: a plain-text report of
// ERROR, WARNING and NOTE lines (each ending in CR LF) and a status. Its one
// change to the model is the EI of a later stage's bottom node, set to 0.
class KervDataCheck
{
public:
    explicit KervDataCheck(CKervDoc& doc);

    void Run();
    // The rules on what the stability check reads, alone: the stored values
    // of materials, stage water and soil layers, struts, surcharges, wall
    // loads and partial factor sets; references; the ranges of the material
    // values the check takes (not the stiffness the analysis alone reads);
    // each stage's water; the factors of the sets analysed. Nodes, the wall
    // and the analysis settings are not asked about.
    void RunOnStabilityInputs();
    int Status() const { return m_nStatus; }
    const QString& Report() const { return m_sReport; }
    // The report's errors alone, each as the report writes it.
    const QStringList& Errors() const { return m_errors; }
    // The check set a bottom node's EI to 0.
    bool ModelChanged() const { return m_bModelChanged; }

    // On Mindlin and ZENF soil, which rest the soil on a rigid base at the
    // mesh's last node, the wall of stage n (from 1) ends at that node.
    static bool ToeOnRigidBase(const KervData& model, int n);

    // One value of a coded field and what it means.
    struct Code
    {
        int value;
        const char* meaning;
    };

private:
    // Each check returns false when the check ends there.
    bool CheckStageCount();
    // Values that are not finite numbers, named by item and field.
    void CheckStoredRange(const FieldRule& rule, double stored, const QString& item);
    void CheckStoredValues();
    void CheckStoredMaterials();
    // Struts, surcharges and wall loads.
    void CheckStoredLoads();
    void CheckStoredFactorSets();
    void CheckNamesOneLine();
    void CheckStoredValue(const QString& problem, const QString& item);
    // A stored value, the rule of its field and the field's name in a data file.
    struct StoredField
    {
        const FieldRule& rule;
        double stored;
        const char* field;
    };
    // Each value outside its field's range, named by the record and the field.
    void CheckStoredRanges(const QString& record, std::initializer_list<StoredField> fields);
    // The analysis settings of stage n, each named by its data-file field.
    void CheckAnalysisSettings(int n);
    // The iteration controls of stage n, each named by its data-file field.
    void CheckConvergenceControl(int n);
    // Blank or non-finite values of a stage's tables, each named by table,
    // side, stage and record; false when there is none.
    bool CheckStageRecords(int n);
    // The water and soil layers of both sides of stage n, as CheckStageRecords.
    bool CheckGroundRecords(int n);
    // A value that is blank or not a finite number is an error naming the
    // record and the field; false then.
    bool CheckFinite(const QString& record, const char* field, const char* stored, double v);
    // The same for a level, which must also lie where a wall can be.
    bool CheckLevelValue(const QString& record, const char* field, const char* stored, double v,
                         const FieldRule& rule = FieldRules::Level);
    // Material and stage references that point at nothing.
    void CheckReferences();
    // Coded fields hold one of their codes (KervDataCheckCodes.cpp).
    void CheckCodes();
    void CheckCode(const QString& item, const char* field, int value, std::initializer_list<Code> allowed);
    // The name of a design code (FactorSetType); null for a number that is none.
    static const char* DesignCodeName(int code);
    void CheckMaterials();
    // A K0 of 0, and each value outside the limits or the usual range of
    // its column in the Materials tables, named as the tables name it.
    // stiffness: also the values only the soil-structure analysis reads (E0,
    // K0, Kr, the shape factor and, when seismic, the seismic values).
    void CheckMaterialRanges(const Pelix::Data::VekKervMaterial& material, int number, bool seismic,
                             bool stiffness = true);
    // typed: a value the user gives (a calculated coefficient is not asked
    // about); lowNote follows a warning of a value below the usual range.
    bool CheckMaterialValue(const QString& material, const FieldRule& rule, double stored, bool typed,
                            const char* lowNote);
    // "Material 5 (Clay): K0 0": the material, its column as the Materials tables head it and the value shown.
    QString MaterialValueText(const QString& material, const FieldRule& rule, double stored) const;
    QString MaterialValueText(const QString& material, const FieldRule& rule, const QString& shownValue) const;
    // An error: the value is out of range and what it must be ("lie between 0 and 9.99").
    void OutOfRange(const QString& value, const QString& requirement);
    bool CheckUserCoefficientsWithFactors();
    bool CheckNodes();
    // No stage holds more nodes than node generation may make (nodes by hand
    // included): the analysis of more would run for hours.
    void CheckNodeCounts();
    // Stage 0's nodes run from the top of the wall down.
    void CheckNodeOrder();
    // Every stage is analysed on the node levels of stage 0.
    void CheckNodeLevelsMatch(int n);
    void CheckStages();
    void CheckBoundaryDistances(int n);
    // False when the wall of stage n is not whole (an error names why).
    bool CheckWall(int n);
    // The wall of stage n has enough elements to follow its bending; told:
    // one error for the model.
    void CheckWallElements(int n, bool& told);
    // No side of stage n is dug below the wall's toe.
    void CheckDigAboveToe(int n);
    // False, after naming each one, when an EI the wall takes is negative.
    bool CheckWallEIPositive(int n);
    // The wall ends at the last node at the latest: an EI there becomes 0,
    // with a warning (told: the warnings given, each given once) that says
    // whether the wall reached that node.
    void CorrectBottomEI(int n, QStringList& told);
    void CheckSoilZonesPresent(int n);
    // Why a side of stage n has no soil zone: the references that hold no soil.
    QString WhyNoSoil(int n, int side) const;
    // Stage 0's groundwater, asked for at stage 1.
    void CheckStageZeroWater(int n);
    void CheckWater(int n);
    // The lists of stage n that run from the top down, in order: the water
    // points and soil layers of each side and, with generated nodes, the wall
    // EI profile (KervDataCheckOrder.cpp).
    void CheckListOrder(int n);
    void CheckWaterOrder(int n);
    void CheckLayerOrder(int n);
    void CheckWallEIProfileOrder(int n);
    // An entry of the list above the one before it is refused, naming the
    // list, the stage, both entries and their levels.
    template <class Entry, class LevelOf>
    void CheckDescending(const QString& list, int n, const std::vector<Entry>& entries, const char* entry,
                         const char* field, LevelOf levelOf);
    // An entry of the list less than 1 mm from the one before it is at its
    // level, where it would hide it: refused, naming both.
    template <class Entry, class LevelOf>
    void CheckLevelsApart(const QString& list, int n, const std::vector<Entry>& entries, const char* entry,
                          const char* field, LevelOf levelOf);
    void CheckSoilContinuity(int n);
    void CheckZoneMaterials(int n);
    // Soil without weight under water in any stage: its effective stress
    // would be negative. Named once per material with the stages it lies there.
    void CheckWeightlessSoilUnderWater();
    // Soil lighter than the water it lies under, in any stage: its effective
    // stress falls with depth, and the analysis may stop where it turns negative.
    void CheckSoilLighterThanWater();
    void CheckSoftening(int n, int side, bool& excavated);
    void CheckStageSettings(int n);
    void CheckStruts();
    // A strut acting in a stage stands at or above that stage's toe.
    void CheckStrutOnWall(int j);
    // On Mindlin and ZENF soil the wall ends above the mesh's last node.
    void CheckToeAboveRigidBase(int n);
    // Every wall load the user gave acts on the wall, from its top to its toe,
    // in each stage it acts in: a point load at its node (nodes by hand) or its
    // level (generated nodes, or node 0), and both ends of a pressure
    // (KervDataCheckWallLoads.cpp).
    void CheckWallLoadsOnWall();
    // The refusal of one wall load (from 0) placed as the words say.
    void RefuseWallLoad(int k, const QString& placed, const QString& refusal);
    // Wall loads and surcharges act from stage 1 on: stage 0 is the ground at
    // rest, with no wall to load.
    void CheckLoadsAfterStageZero();
    void CheckSeismicStage();
    void CheckFactorTypes();
    // Each factor of a set the analysis runs lies within the range the partial
    // factor sets table takes, named by the set and the factor.
    void CheckFactorSets();
    // Some factor set runs: the design code has a set used in analysis, or
    // an unfactored set is analysed as well; else nothing would be analysed.
    void CheckSomeFactorSetRuns();
    void CheckNodeSpacing();
    void CheckNodesOneLevel();
    QStringList FineSpacingLines(int n) const;
    void CheckEffectiveMaterialNumber(const Pelix::Data::VekKervMaterial& m, int i);
    // A note of the maximum element length the generated nodes took when the
    // model sets none and the default needed more nodes than its limit.
    void NoteLengthenedMaxElement();
    void CheckUndrainedMaterials();
    void AppendFactorAdvice();
    void CheckFactoredPhi();
    void CheckIntegralBridge();
    void CheckStrutAngles();

    // An empty report and a clean status.
    void Start();
    void Error(const QString& line);
    void Error(const QStringList& lines);
    void Warning(const QString& line);
    void Warning(const QStringList& lines);
    void Append(const QString& text);

    int StageCount() const;
    int LastStage() const { return StageCount() - 1; }
    // The last stage of the user's input: an analysed integral-bridge stage
    // (its result marked so) is followed by the stages its analysis generated.
    int LastInputStage() const;
    int DesignCode() const;
    bool LastStageSeismic() const;
    const Pelix::Data::VekKervMaterial* Material(int number) const;
    // "Material 2 (Clay)", or "Material 2" for a material without a name.
    QString MaterialItem(int number) const;
    // A stored value as the model shows it, with its unit ("-19 kN/m³").
    QString Shown(double stored, int dimension) const;
    // A level as the model shows it ("-4.000 m", "-13.123 ft").
    QString ShownLevel(double level) const;
    // A level to a tenth of a millimetre (or finer), so that two levels less
    // than a millimetre apart read apart ("-2.0005 m").
    QString FineLevel(double level) const;
    QString LevelWithDecimals(double level, int decimals) const;
    // "node 5 (at -4.000 m)" of stage n.
    QString NodeAt(int n, int node) const;
    bool IsUndrainedZone(int zone) const;

    CKervDoc& m_doc;
    KervData& m_model;
    int m_nStatus = CheckDataClean;
    QString m_sReport;
    QStringList m_errors;
    bool m_bModelChanged = false;
};
