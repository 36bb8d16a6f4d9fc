#pragma once

#include "platform/data/CModelData.h"
#include "platform/data/VekCurve.h"
#include "platform/data/VekGlobal.h"
#include "platform/data/VekGroundWater.h"
#include "platform/data/VekID.h"
#include "platform/data/VekKervFactSafetyValues.h"
#include "platform/data/VekKervIntegralBridgeData.h"
#include "platform/data/VekKervMaterial.h"
#include "platform/data/VekKervNodeGenParam.h"
#include "platform/data/VekKervResult.h"
#include "platform/data/VekKervSetResult.h"
#include "platform/data/VekKervStage.h"
#include "platform/data/VekKervStrut.h"
#include "platform/data/VekKervWallLoad.h"
#include "platform/data/VekLevelRelatedParameter.h"
#include "platform/data/VekPartialFactorSet.h"
#include "platform/data/VekSurcharge.h"
#include "platform/data/VekTolvanAnalysisOptions.h"
#include "platform/data/VekVersion.h"

#include "calc/SeismicWallForces.h"

#include <QSet>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

// The input modules that the explorer tree shows and NumRecord counts
// (13 to 16 are 12 + the FactorSetType of their factor sets).
enum EModuleID : int {
    ModuleTitles = 1,
    ModuleUnits = 2,
    ModuleSpecification = 3,
    ModuleMaterials = 4,
    ModuleLayersLeft = 5,
    ModuleLayersRight = 6,
    ModuleNodes = 7,
    ModuleStruts = 8,
    ModuleSurcharges = 9,
    ModuleWallLoads = 10,
    ModuleWaterLeft = 11,
    ModuleWaterRight = 12,
    ModuleEurocode7FactorSets = 13,
    ModuleAASHTOFactorSets = 14,
    ModuleDirectKpFactorSets = 15,
    ModuleCIRIAC580FactorSets = 16,
    ModuleTabularOutput = 18,
    ModuleResultsSummary = 19,
    ModuleGraphicalOutput = 20,
};

// The kinds of external curves drawn beside the results (index of m_externalCurves).
enum class ExternalDataKind : int { Displacement = 0, BendingMoment = 1, Pressure = 2 };

// The model of one wall problem and its results.
class KervData : public Pelix::CModelData
{
public:
    KervData();
    KervData(const KervData& other);
    KervData& operator=(const KervData& other);
    ~KervData() override;

    // --- Model: strip mode, units, backups --------------------------------
    void ToggleStripCalcMode(bool legacy) { m_bStripCalcModeLegacy = legacy; }
    bool IsStripCalcModeLegacy() const { return m_bStripCalcModeLegacy; }
    // Converts the force-bearing values between the older unit basis
    // (kN-based, toCurrent true converts from it) and the current one (N, Pa).
    void AdjustUnits(bool toCurrent);
    void CreateMaterialBackup() { m_materialBackup = m_materials; }
    void RestoreBackupMaterials() { m_materials = m_materialBackup; }
    void CreateNodesBackup(int stage) { m_nodeBackup = m_stages[stage].m_vNodes; }
    // Gives every node of the densified left zone its own copy of its material.
    void GenerateNewMaterialsAndUpdateData(int stage, bool unused);

    // --- Nodes, stages, struts, surcharges, loads ----------------------------
    bool StrutsCoincide(int strutA, int strutB) const;
    int GetToeNode(int stage) const;
    // The nodes from the top down to the toe, those whose results are the
    // wall's; none in stage 0, which has no wall yet (its nodes hold soil
    // only). A stage past the last has the last stage's wall.
    int WallNodeCount(int stage) const;
    int FindNodeBelow(double level) const;
    int FindLowestNodeAboveLevel(double level) const;
    double GetExcavLevel(int stage, bool leftSide) const;
    double GetHighestGroundLevel() const;
    bool IsExcavationorFillinStage(int stage) const;
    bool WallLoadsInStage(int stage) const;
    bool StrutActive(int stage, int strut) const;
    int GetActiveStrutsinCurrentStage(int stage, int& strut) const;
    bool SurchargeActive(int stage, int surcharge) const;
    int NumRecord(EModuleID module, int stage) const;
    bool IsIntegralBridgeAnalysisSelected() const;
    bool IsIntegralBridgeAnalysisStage(int stage, int resultSet) const;

    // --- Pore pressures (side 1 left, any other value right) ----------------
    double GetDataPWP(double level, int stage, int side) const;
    double GetDataPWP(double level, const Pelix::Data::VekKervStage& stage, int side) const;
    // The pore pressure the analysis of a stage balanced a node's soil
    // stresses with, given the node result's stored (hydrostatic) value: at
    // the first node below the side's water table, the water force over the
    // node's tributary length divided by that length, unless a frozen pore
    // pressure lies at or above the node. Side 0 left, 1 right.
    double AnalysedPorePressure(int stage, int node, int side, double stored) const;
    double GetCalcPWP(double level, int resultSet, int stage, int side) const;
    double GetCalcPWP(double level, const Pelix::Data::VekKervStage& stage,
                      const Pelix::Data::VekKervResult& result, int side) const;

    // --- Partial factor sets -------------------------------------------------
    void CreateDefaultPartialFactorSets();
    bool IsInCodeList(QString code, Pelix::Data::VekPartialFactorSet set) const;
    bool IsStandardPartialFactorSet(QString name) const;
    int NumStandardPartialFactorSets(Pelix::VekGlobal::FactorSetType type) const;
    void UpdateLoadFactorTypeAfterCodeChange(Pelix::VekGlobal::FactorSetType newCode);
    double GetFactoredLoad(int surcharge, const Pelix::Data::VekPartialFactorSet* set) const;
    void CalcLoadNodes(const Pelix::Data::VekPartialFactorSet* set);

    // --- Result sets -----------------------------------------------------------
    void RecreateResultSetToPFSetMap();
    // The analysis runs the set: one of the current code's sets used in
    // analysis, or an unfactored set that the model also analyses.
    bool RunsFactorSet(const Pelix::Data::VekPartialFactorSet& set) const;
    int GetPFSetIndexFromResultSetIndex(int resultSet);
    bool TolvanAnalysisDone(bool second) const;
    bool FullAnalysisDone(bool second) const;
    // Envelopes over the stage results of a result set (mainList true: the
    // main list). node -1 searches every node and receives the one found.
    double GetMinDisp(int& node, int stageCount, int resultSet, bool mainList) const;
    double GetMaxDisp(int& node, int stageCount, int resultSet, bool mainList) const;
    double GetMinMoment(int& node, int stageCount, int resultSet, bool mainList) const;
    double GetMaxMoment(int& node, int stageCount, int resultSet, bool mainList) const;
    double GetMinShear(int& node, int stageCount, int resultSet, bool mainList) const;
    double GetMaxShear(int& node, int stageCount, int resultSet, bool mainList) const;
    void SetPlotList(int stage, int position, int resultSet);
    int GetPlotList(int position, int resultSet);
    QString ProgramVersion(bool full) const;

    // --- Integral-bridge earth-pressure coefficients -------------------------
    // The five coefficients of a material in the integral-bridge densified
    // zone for a wall movement a (d'/H' or the nodal rotational strain), the
    // modulus factor C, the strength factor f and the over-consolidation ratio.
    void CalculateIBKParams(const Pelix::Data::VekKervMaterial& material, double a, double C, double f, double ocr,
                            double& K0, double& Ka, double& Kp, double& Kac, double& Kpc, bool first,
                            bool second) const;
    double CalculateCFactor(int stage) const;
    // Curve value at x (NaN, reported once, for a curve without points or a
    // logarithmic bracket at x <= 0).
    double Interpolate(const std::vector<Pelix::Data::VekCurve::Point>* points, double x, bool logarithmic) const;
    double CalculateKpStarFromCurve(double x, int curveNumber) const;
    double CalculateRFG(double x, int curveNumber) const;
    double CalculateEnhancedStiffness(double sigma, double K, double r, double x, int curveNumber) const;
    bool IsNodeinIBADensifiedZone(int stage, int node, int side, double depthLeft, double depthRight,
                                  bool densifyLeft, bool densifyRight) const;
    bool DoUserDefinedKpCurvesExist() const;
    bool DoRfgCurvesExist() const;
    void CalculateEarthPressuresAtRest(const Pelix::Data::VekKervStage& stage,
                                       Pelix::Data::VekKervResult* result) const;
    // Why the materials' integral-bridge curves cannot be used (a choice past
    // the list, a curve without points, a stiffness abscissa at or below 0);
    // empty when they can. Asked before an integral-bridge analysis, it also
    // lets the curve lookups report their problems once more.
    QString IntegralBridgeCurveProblem() const;
    // Whether the integral-bridge analysis of one of the first setCount result
    // sets replaced stage k by its generated stages (marked its result of k):
    // a set that failed before reaching the stage left it as it was.
    bool IntegralBridgeReplacedStage(std::size_t k, std::size_t setCount) const;

    // --- Seismic coefficients and loads ---------------------------------------
    double CalcSeismicKh(int material, int stage, double r) const;
    bool IsStageSeismic(int stage) const;
    static double CalcKHighBeta(double theta, double phi, double delta, double beta);
    static double CalcKLowBeta(double theta, double phi, double delta, double beta);
    static double CalcKPassive(double theta, double phi, double beta);
    double CalculateKp(int node, int stage, bool leftSide, const Pelix::Data::VekPartialFactorSet* set);
    // Replaces the generated loads of a seismic stage, the effective stresses
    // taken from the result set being filled (-1: the last result set).
    // Returns why no loads could be generated (reported once through the
    // host services), empty on success.
    QString GenerateSeismicLoads(const Pelix::Data::VekPartialFactorSet* set, int stage, int resultSet = -1);
    // Puts the generated loads that the analysis of a result set applied with
    // its factor set back into the wall-load list (none when that analysis did
    // not reach a seismic last stage or could not generate them), so that
    // what shows the set lists and draws its own loads. A set without
    // analysis results leaves the list as it is. Nothing is reported.
    void RegenerateSeismicLoads(const Pelix::Data::VekPartialFactorSet* set, int resultSet);
    // Result sets read from a file that kept no generated loads of their own
    // (an older one) take those their analysis generated, made again from
    // their stored results and factor sets; the wall-load list is left as it
    // was. Nothing is reported.
    void RecoverSetSeismicLoads();
    // Copies of the generated loads in the wall-load list, in its order.
    std::vector<Pelix::Data::VekKervWallLoad> GeneratedSeismicLoads() const;
    void DeleteSeismicLoads();
    // Why the seismic loads of a stage cannot be generated; empty when they can.
    QString SeismicInputProblem(int stage) const;
    void GenerateMOLoads(const Pelix::Data::VekPartialFactorSet* set, int stage, double direction,
                         int resultSet = -1);
    void GenerateWoodsLoads(int stage);
    void CalcSeisWaterLoad(int node, double zTop, double zMid, double zBot, int stage);
    void CreateSeismicStruts(int stage, int a, int b, int retainedLeft);
    void TolvanSeismicLoad(int stage, const Pelix::Data::VekPartialFactorSet* set);
    // The vertical seismic coefficient that the stability check's
    // Mononobe-Okabe thrust of a stage takes with a factor set: the sign of
    // kv in (1 + kv) that gives the larger thrust (+1 or -1; 0 without a
    // retained layer to load) and the kh of the retained layers' materials,
    // each once, top first.
    struct TolvanSeismicKv
    {
        int direction = 0;
        std::vector<double> kh;
    };
    TolvanSeismicKv TolvanSeismicVertical(int stage, const Pelix::Data::VekPartialFactorSet* set) const;

    // --- Members -----------------------------------------------------------------
    Pelix::Data::VekVersion m_version;
    Pelix::Data::VekTolvanAnalysisOptions m_tolvanOptions;
    Pelix::Data::VekKervFactSafetyValues m_factSafetyValues;
    Pelix::Data::VekKervNodeGenParam m_nodeGenParams;
    Pelix::Data::VekID m_id;                   // kept with the model; not used here
    bool m_bStripCalcModeLegacy = true;        // see ToggleStripCalcMode
    std::vector<Pelix::Data::VekKervSetResult> m_setResults;   // one per analysed factor set
    std::vector<Pelix::Data::VekKervMaterial> m_materials;     // numbered from 1 by nodes and layers
    std::vector<Pelix::Data::VekSurcharge> m_surcharges;
    std::vector<Pelix::Data::VekKervWallLoad> m_wallLoads;     // input and generated seismic loads
    std::vector<Pelix::Data::VekKervStrut> m_struts;
    std::vector<Pelix::Data::VekKervStage> m_stages;           // stage 0 is the initial state
    std::vector<Pelix::Data::VekKervFactSafetyValues> m_factSafetyValueSets;  // per design code
    std::vector<Pelix::Data::VekPartialFactorSet> m_factorSets;
    std::vector<float> m_nodeLevels;                           // generated node levels, top first
    std::array<std::vector<Pelix::Data::VekCurve>, 3> m_externalCurves;  // by ExternalDataKind
    std::vector<Pelix::Data::VekLevelRelatedParameter> m_stabilityStrutParams;  // per stage
    std::map<int, int> m_resultSetToPFSetMap;                  // result set -> factor set
    Pelix::Data::VekKervIntegralBridgeData m_integralBridgeData;
    std::vector<Pelix::Data::VekKervMaterial> m_materialBackup;
    std::vector<Pelix::Data::VekKervNode> m_nodeBackup;
    std::array<Pelix::Data::VekKervStage, 5> m_workStages;     // engine scratch
    // The integral-bridge stage as the user defined it, kept by the integral-bridge analysis.
    Pelix::Data::VekKervStage& IBStageCopy() { return m_workStages[0]; }
    const Pelix::Data::VekKervStage& IBStageCopy() const { return m_workStages[0]; }
    std::array<Pelix::Data::VekKervResult, 4> m_workResults;   // engine scratch
    int m_nIBLeftExcavNode = -1;        // integral bridge: left excavation node
    int m_nIBRightExcavNode = -1;       // right excavation node
    int m_nIBLeftDensifiedNode = -1;    // lowest node of the left densified zone
    int m_nIBRightDensifiedNode = -1;   // lowest node of the right densified zone
    // No toe level from a stability check (the single-precision 1e37).
    static constexpr double c_dNoStabilityToeLevel = static_cast<double>(1e37f);
    double m_dLowestStabilityToeLevel = c_dNoStabilityToeLevel;  // lowest toe level of the last stability check
    int m_nLowestStabilityToeStage = -1;      // the stage where it was found
    Pelix::Data::VekGroundWater m_seismicWater;  // seismic load generation: work water profile
    // Seismic load generation, per node of the stage: soil force F, water
    // force W, retained-side material M (from 0) and the angles theta, theta'.
    std::vector<double> m_vSeisSoilForce;
    std::vector<double> m_vSeisWaterForce;
    std::vector<int> m_vSeisMaterial;
    std::vector<double> m_vSeisTheta;
    std::vector<double> m_vSeisThetaDash;
    // Seismic loads of the stability check, per layer.
    std::vector<double> m_vSeisLayerTop;
    std::vector<double> m_vSeisLayerBottom;
    std::vector<double> m_vSeisLayerKh;
    std::vector<int> m_vSeisLayerMaterial;     // from 1
    std::vector<bool> m_vSeisLayerBelowWater;
    int m_nSeisDirection = -1;                 // -1 or +1
private:
    // --- Integral-bridge and seismic helpers ------------------------------------
    // Value of user curve curveNumber (from 2) of a list at x; NaN, reported
    // once, when the curve does not exist.
    double CurveValue(const std::vector<Pelix::Data::VekCurve>& curves, int curveNumber, double x,
                      bool logarithmic, const QString& kind) const;
    // K* of the densified zone: the material's K*d curve or PD 6694-1.
    double IntegralBridgeKStar(const Pelix::Data::VekKervMaterial& material, double a, double C, double f,
                               double K0) const;
    // kh of a material (from 0) in a stage; empty for a calculated kh whose r is 0.
    std::optional<double> SeismicKh(int material, int stage) const;
    SeismicWallForces::Material SeismicMaterial(int material, int stage,
                                                const Pelix::Data::VekPartialFactorSet* set) const;
    std::vector<SeismicWallForces::Material> SeismicMaterials(int stage,
                                                              const Pelix::Data::VekPartialFactorSet* set) const;
    // Results of the stage before a stage in a result set (-1: the last); null when there are none.
    const Pelix::Data::VekKervResult* PreviousStageResult(int stage, int resultSet) const;
    // The retained column of a stage; copies the retained side's water into the work profile.
    SeismicWallForces::Column SeismicColumn(int stage, const Pelix::Data::VekPartialFactorSet* set, int resultSet);
    bool HasRetainedColumn(int stage) const;
    // Why seismic values of a material (from 1) cannot be had; empty when they can.
    QString SeismicMaterialProblem(int material, int stage) const;
    static QString UserSpecifiedKpMessage(int material);
    // GenerateSeismicLoads without reporting: why no loads could be generated.
    QString MakeSeismicLoads(const Pelix::Data::VekPartialFactorSet* set, int stage, int resultSet);
    void StoreSeismicForces(const SeismicWallForces::Column& column, SeismicWallForces::NodeForces forces);
    void ClearSeismicForces();
    void AddGeneratedLoad(Pelix::Data::VekKervWallLoad load, int stage);
    // The stability check's layer model of the retained side, into the work arrays.
    void CollectSeismicLayers(int stage, int side, double formation, double waterLevel);
    std::vector<SeismicWallForces::Layer> TolvanLayers(int stage, int side, double formation, double waterLevel) const;
    // The stability check's retained column of a stage: its side, formation,
    // top water level (the rigid boundary when dry), water unit weight (0 when
    // dry) and the sign of its loads.
    struct TolvanRetainedColumn
    {
        int side = 0;
        double formation = 0.0;
        double waterLevel = 0.0;
        double gammaW = 0.0;
        double sign = 1.0;
    };
    TolvanRetainedColumn TolvanRetained(int stage) const;
    // The sign of kv of the larger Mononobe-Okabe thrust over the layers.
    int TolvanSeismicDirection(const std::vector<SeismicWallForces::Layer>& layers, double gammaW, int stage,
                               const Pelix::Data::VekPartialFactorSet* set) const;
    void ClearSeismicLayers();
    std::vector<SeismicWallForces::Layer> SeismicLayers() const;
    double TolvanMO(double gammaW, int stage, int direction, const Pelix::Data::VekPartialFactorSet* set);
    double TolvanWoods();
    // Shows a calculation problem through the host services once per analysis.
    void ReportCalcProblemOnce(const QString& message) const;

    mutable QSet<QString> m_reportedCalcProblems; // problems already shown in this analysis
};
