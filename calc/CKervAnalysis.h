#pragma once

#include "calc/IAnalysisCallback.h"
#include "calc/Matrix.h"
#include "calc/MindlinFlexibility.h"
#include "calc/SurchargeStress.h"
#include "platform/data/VekKervNodeResult.h"
#include "platform/data/VekKervStage.h"

#include <Eigen/Core>
#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class KervData;
struct SoilColumn;

namespace Pelix::Data {
class VekKervIBIterDetails;
class VekKervResult;
class VekKervSetResult;
class VekKervStrut;
class VekPartialFactorSet;
} // namespace Pelix::Data

// One analysis of one partial factor set of a model, stage by stage, into
// one result set of the same model. Construct, DoLogging, Do once, destroy.
// The model's vectors grow while Do runs (result sets, stage results,
// generated loads): the engine holds indices into them, never pointers.
class CKervAnalysis
{
    friend class CKervAnalysisIBTestAccess; // the integral-bridge tests reach the stage operations

public:
    using Matrix = Pelix::Matrix::CMatrix<1>;

    // Soil state of one node and side: the eight state.
    enum Slot : int {
        ActiveLimit = 0,        // active limit force (never negative)
        PassiveLimit = 1,       // passive limit force
        SpringStiffness = 2,    // E x tributary length / spring length
        HorizontalForce = 3,    // (horizontal effective stress + pore pressure) x tributary length
        HorizontalStress = 4,   // horizontal effective stress
        MinimumForce = 5,       // minimum effective force (after CheckMinEffStress)
        VerticalStressStrip = 6, // vertical effective stress + strip surcharge stress
        VerticalStress = 7,     // vertical effective stress
        NumSlots = 8,
    };
    using SoilSlots = std::array<double, NumSlots>;
    using SideSlots = std::array<SoilSlots, 2>;

    // The iteration log rows give displacements in millimetres and pressures
    // in kilopascals whatever the model's units; headers over them say so.
    static constexpr const char* IterationLogDisplacementLabel = "[mm]";
    static constexpr const char* IterationLogPressureLabel = "[kPa]";

    // Soil model of a stage: any other value is analysed as Mindlin.
    enum SoilModelKind : int { SoilModelZenf = 0, SoilModelMindlin = 1, SoilModelSprings = 2 };

    CKervAnalysis(IAnalysisCallback* callback, KervData* model, int factorSet, int resultSet,
                  bool reuseResultSet);
    ~CKervAnalysis();
    CKervAnalysis(const CKervAnalysis&) = delete;
    CKervAnalysis& operator=(const CKervAnalysis&) = delete;

    // Sends the usage-event tags of the run to the callback.
    void DoLogging();
    // Runs the whole analysis; true when every stage ended without a stopping status.
    bool Do();

    // Full-pivoting inverse in place; false (matrix unchanged) when not square.
    static bool InvertMatrix(Matrix& matrix);

    // Folder of the ZENF matrix files; empty unless set.
    static QString DataFileDir;

    // Exported combination of the stiffness steps of a stage: soil stiffness
    // by the stage's soil model, wall matrices, total flexibility.
    void WallMatrix(Matrix& totalFlexibility, Matrix& zenfWork, Matrix& zenfNodeWork, Matrix& leftSoil,
                    Matrix& rightSoil, Matrix& wallStiffness, Matrix& momentTransfer,
                    Matrix& rotationFlexibility, Matrix& couplingBand, Matrix& rotationBand,
                    Matrix& translationBand);

    // Rebuilds one node of the current side for a new pore pressure (total
    // vertical stress unchanged).
    void UpdateSoilMatrix2(int, int node, int, double newPorePressure, const Pelix::Data::VekKervResult& result,
                           bool, bool);

    // The continuum soil models: the lateral soil stiffness of the current side.
    void krvl3d(Matrix& soilStiffness, Matrix& zenfWork, Matrix& zenfNodeWork);
    void krvl3e(Matrix& soilStiffness);
    void krv3d1(int topSoilNode, Matrix& zenfWork);
    void krv3d2(int firstNode);
    void krv3d3(Matrix& zenfWork);
    void krv3d4(int firstNode, Matrix& flexibility);
    double kramnd(int type, double a, double b, double c, double upper, double lower);
    double rnl(double a, double b, double c, double* R);

    // Surcharge stresses at the current side's node: returns the uniform
    // vertical stress t; s1 strip vertical stress, s2 strip horizontal
    // increment, s3 wedge force.
    double krvl2c(double level, double ka, double above, double below, double* s1, double* s2, double* s3);
    double krvl2d(int node, double level, int material, double above, double below, double* s1, double* s2,
                  double* s3);

private:
    // Factored soil parameters of one material (fields 12-16 and 18 unused).
    enum RecordField : int {
        RecUnitWeight = 0,
        RecE0 = 1,
        RecK0 = 2,
        RecKa = 3,
        RecKp = 4,
        RecKac = 5,
        RecKpc = 6,
        RecKr = 7,
        RecC0 = 8,
        RecY0 = 9,
        RecCohesionGradient = 10,
        RecEGradient = 11,
        RecDensifiedUnitWeight = 17,
        RecPhiDesign = 19,
        NumRecordFields = 20,
    };
    using MaterialRecord = std::array<double, NumRecordFields>;
    using Pairs = Eigen::Matrix<double, Eigen::Dynamic, 2>;
    using IntPairs = Eigen::Matrix<int, Eigen::Dynamic, 2>;

    // The matrices of a ZENF matrix file, read once per analysis.
    struct ZenfGrid
    {
        QString path;
        bool withGradient = false;
        Eigen::MatrixXd m0, m1;
    };

    // Working state of the nodes that every integral-bridge pass starts from.
    struct IBWorkingState
    {
        std::vector<Eigen::VectorXd> vectors; // in the order of SnapshotVectors()
        Pairs soilForce, nodePair;
        std::vector<SideSlots> nodeState;
    };

    // Work arrays of the iteration of one stage: corrections start at 0.
    struct IterationWork
    {
        void Reset(int n, bool springs);
        Pairs response, correction, springCorrection, plastic, activeLimit, passiveLimit;
        // Per side, the soil stiffness from the top soil node down as
        // L D L' (L unit lower triangular in `factor`, D in `pivot`).
        std::array<Matrix, 2> factor;
        std::array<Eigen::VectorXd, 2> pivot;
        Eigen::VectorXd force, next;
        Eigen::VectorXd elastic;         // the increment less the plastic displacement of a side
        Eigen::VectorXd correctionForce; // of the plastic displacement of a side
        Eigen::VectorXd pending;         // soil-force change of each node from this pass's corrections above it
        // Per side, the corrections as the pass found them, the step the
        // pass took from them, the step of the pass before and its
        // relaxation factor (the acceleration of the corrections).
        Pairs passStart, step, previousStep;
        std::array<double, 2> relaxation{1.0, 1.0};
    };

    // The matrices and decompositions of one analysis: sized once, kept from
    // stage to stage. The wall matrices and each side's soil stiffness are
    // rebuilt only when an input they depend on changed (keys hold the inputs
    // bit for bit).
    struct Workspace
    {
        void Size(int n, bool continuum);
        Matrix wallStiffness, couplingBand, rotationBand, translationBand, rotationFlexibility,
            momentTransfer, totalFlexibility, zenfWork, zenfNodeWork, leftSoil, rightSoil;
        Matrix strutCoupling, strutRotation, rotationBlock, bandProduct, totalStiffness, soilFlexibility;
        MindlinFlexibility mindlin;
        Pelix::Matrix::FullPivotingInverter rotationInverter, totalInverter, gridInverter;
        std::array<Pelix::Matrix::FullPivotingInverter, 2> soilInverter;
        std::vector<double> wallKey;
        std::array<std::vector<double>, 2> soilKey;
        std::array<const Matrix*, 2> soilKeyTarget{};
        std::vector<ZenfGrid> zenfFiles;
        IterationWork iteration;
    };

    // Driver.
    void SetUp(int stage);
    void SetUpFirstStage();
    void SetUpLaterStage(int stage);
    void SetUpCohesion();
    void SetUpTopWater(int stage);
    void BuildMaterialRecords();
    // Half the element below a node that acts on it (0 at the wall toe on springs).
    double HalfElementBelow(int node) const;
    void SetTributaryLengths();
    void ApplySeismicStiffness();
    void AllocateRunArrays();
    void PrepareResultSet();
    void CalcWallLoadForces(bool seismicOnly);
    void AnalyseStage(int stage);
    void StoreStageResult(int stage);
    void FailOnNonFiniteResult(int stage);
    void StoreNodeResults(Pelix::Data::VekKervResult& result, int stage) const;
    void StoreStrutResults(Pelix::Data::VekKervResult& result, int stage) const;

    // Wall and struts.
    void krvl3c(Matrix& wallStiffness, Matrix& momentTransfer, Matrix& rotationFlexibility, Matrix& couplingBand,
                Matrix& rotationBand, Matrix& translationBand);
    void StrutEffects(Matrix& rotationFlexibility, Matrix& momentTransfer, Matrix& wallStiffness,
                      Matrix& couplingBand, Matrix& rotationBand, Matrix& translationBand);
    void krvl3a(Matrix& totalFlexibility, const Matrix& leftSoil, const Matrix& rightSoil,
                const Matrix& wallStiffness);
    bool InvertTotalStiffness(const Matrix& stiffness, int first, Matrix& totalFlexibility);
    bool SpringDiagonalFlexibility(Matrix& totalFlexibility, const Matrix& stiffness, int first);
    void StrutReference(int strut, double& displacement, double& rotation) const;

    // Soil state.
    void PrepareSurcharges();
    void SoilMatrix(Pelix::Data::VekKervResult& result, bool, bool contraction);
    void SoilMatrixSide(int side, bool contraction);
    void CheckMinEffStress();
    void UpdateSoilMatrix(int, int node, int, const Pelix::Data::VekKervResult& result, bool, bool contraction);
    void krvl2a(bool leftSide, int, bool inDensifiedZone, SoilSlots& state, int material,
                double tributary, double k0, double kr, double ka, double kac, double kpPrime, double kpcPrime,
                double s1, double s2, double s3, double boundaryDistance, double cohesion, double porePressure,
                double level, double verticalStress, int signedMaterial, double ibRatio, int curve, bool update);
    // Earth-pressure coefficients of a node; kp and kpc as the node result's
    // integral-bridge parameters take them.
    struct SoilCoefficients
    {
        double k0 = 0.0, ka = 0.0, kac = 0.0, kpPrime = 0.0, kpcPrime = 0.0, kp = 0.0, kpc = 0.0;
    };
    SoilCoefficients StandardCoefficients(int node, int side, int material, bool overconsolidatedK0) const;
    SoilCoefficients DensifiedZoneCoefficients(int node, int side, int material, double ratio,
                                               bool contraction) const;
    void ApplyNodeState(int node, int side, double verticalStress, double porePressure, int signedMaterial,
                        bool update, double unitWeight, bool contraction);
    double TotalVerticalStressAt(int node, int side) const;
    double SidePorePressure(int node, int side) const;
    // A material's Young's modulus at a level, from its reference level and gradient.
    double MaterialModulusAt(int material, double level) const;
    // Unit weight of a node's soil and of the soil of the node below it.
    std::pair<double, double> UnitWeights(int node, int side, double densifiedMultiplier) const;
    void WaterOnlySlots(SoilSlots& state, double porePressure, double tributary) const;
    void FailNegativeEffectiveStress(int side, int node);
    // Where a node of a side is, as the input names it: " at -4.000 m in Material 2 (Clay)".
    QString NodeSideText(int side, int node) const;
    bool IsFrozenPorePressure(int material) const;

    // Iteration and forces.
    void Iterate(Matrix& totalFlexibility, Matrix& leftSoil, Matrix& rightSoil,
                 const Pelix::Data::VekKervResult& result, bool, bool);
    void krvl4a(int iteration, int pass, const Matrix& leftSoil, const Matrix& rightSoil, IterationWork& work,
                const Pelix::Data::VekKervResult& result, bool, bool);
    void PlasticDisplacements(int side, const Matrix& soil, IterationWork& work);
    static void RelaxCorrections(int side, IterationWork& work);
    static void FactorSoilStiffness(const Matrix& soil, int top, Matrix& factor, Eigen::VectorXd& pivot);
    double undrpwp(int node, int material, double horizontalStress);
    void CalculateForces(Matrix& momentTransfer, Matrix& wallStiffness, Matrix& rotationFlexibility,
                         Matrix& couplingBand, Matrix& rotationBand, Matrix& translationBand);
    void WallIncrementForces(const Matrix& couplingBand, const Matrix& rotationBand, const Matrix& translationBand);
    bool BottomNodeReadByNothing() const;
    void StrutForcesIntoNodalForces();
    void ShearAndBendingMoment();
    // The stage log's message of the status, followed by where (may be empty).
    void krvl4c(int iteration, int, int node, const QString& where = {});
    QString krvl4b(int iteration, double displacementError, double pressureError, int maxIncrementNode,
                   double maxIncrement, int displacementErrorNode, int pressureErrorNode);
    // Ends the stage with the status: the log line to the callback, the status message to the stage log.
    void Fail(int status, const QString& logLine, int iteration = 0, int node = 0, const QString& where = {});
    void FailWithCause(int status, const QString& cause);
    // Tells the user what to do about a failure: to the callback and the stage log.
    void Advise(const QString& advice);
    void AppendStageMessage(const QString& text);

    // Continuum soil models: the soil of the current side and a node's modulus.
    std::vector<double> SoilStiffnessInputs() const;
    const ZenfGrid* ZenfFile(const QString& path, bool withGradient);
    SoilColumn CurrentSideSoil() const;
    double NodeModulus(int node) const;
    bool GeneratedModulus() const;
    double SpecifiedModulusAt(double level) const;
    MindlinInfluence StageMindlin() const;

    // Integral-bridge soil state of a generated stage.
    bool InDensifiedZone(int node, int side) const;
    double IBRatio(int node, int side) const;
    double OverconsolidationRatio(int node, int side) const;
    double DensifiedUnitWeightMultiplier(int side, bool contraction) const;
    bool EnhancesStiffness(int material) const;
    Pelix::Data::VekKervNodeResult* FilledNodeResult(int node) const;
    void StoreIBParameters(int node, int side, double unitWeight, const SoilCoefficients& k) const;
    void StoreIBStiffness(int node, int side, int material, double modulus, double ratio) const;

    // The integral-bridge analysis of the last stage.
    void IntegralBridgePhase(int stage);

    // Seismic stage: the generated loads, and the Mononobe-Okabe passive coefficient of a node.
    void GenerateSeismicLoads(int stage);
    double SeismicKp(int node, int side) const;

    // Integral-bridge phase.
    void PrepareIntegralBridge();
    QString IntegralBridgeDataProblem() const;
    void RunPD6694Procedure();
    void RunLegacyProcedure();
    void LoadIBValues();
    bool RunAtRestProfile(bool pd6694);
    bool DepthSettled(float h, float H) const;
    bool IBConverged(const std::vector<Pelix::Data::VekKervIBIterDetails>& list, float d, float h) const;
    bool LegacyConverged(const std::vector<Pelix::Data::VekKervIBIterDetails>& list, float d, float h) const;
    void FailIntegralBridge(const QString& message);
    void RestoreDeckStrut();
    void IBA_PD6694_1(bool leftPass, bool atRest);
    void IBA_Legacy(bool atRest);
    void AppendIBStage();
    void NameIBStage(int stage, const QString& title);
    void GiveIBValues(bool back, bool front);
    void SetZoneNodes(bool left, bool right);
    void MeasureSide(bool leftSide);
    double FormationLevel(bool leftSide) const;
    int NodeAtOrAbove(double level) const;
    Pelix::Data::VekKervStrut& DeckStrut() const;
    // The deck strut's place in the model's strut list (0-based).
    int DeckStrutIndex() const;

    // Integral-bridge stage operations.
    void ApplyThermalLoad(bool halfCycle, bool expansion);
    void AnalyseIBStage(int stage, bool atRest, bool contraction);
    void SetupIBStage(int stage);
    void CalculateDandH(Pelix::Data::VekKervResult& current, const Pelix::Data::VekKervResult& previous,
                        bool leftSide, float& d, float& H);
    void NodalRotationalStrains(Pelix::Data::VekKervResult& current, const Pelix::Data::VekKervResult& previous,
                                bool leftSide, double F);
    double SearchH(const Pelix::Data::VekKervResult& current, bool leftSide, double F) const;
    void RemoveIBAGeneratedStages(bool keepLeftPair);
    void CacheIBAResultVariables();
    void RestoreIBAResultVariables();
    static const std::array<Eigen::VectorXd CKervAnalysis::*, 10>& SnapshotVectors();

    // True when inputs equal the key bit for bit; else the key takes them.
    static bool KeepKey(std::vector<double>& key, const std::vector<double>& inputs);

    // Model access by index.
    Pelix::Data::VekPartialFactorSet& FactorSet() const;
    Pelix::Data::VekKervSetResult& ResultSet() const;
    Pelix::Data::VekKervResult& StageResult(int stage) const;
    double Factor(int type) const;
    double Level(int node) const;
    int MaterialIndex(int node, int side) const { return std::abs(m_vMaterial[side][node]) - 1; }
    const MaterialRecord& Record(int material) const { return m_vRecords[material]; }
    bool UsesSprings() const;

    IAnalysisCallback* m_pCallback;
    KervData* m_pModel;
    Pelix::Data::VekKervStage m_Stage; // working copy of the current stage
    bool m_bOutOfBalance = false;
    float m_fEffectsFactor = 1.0f;
    bool m_bReuseResultSet;
    int m_nResultSet;
    int m_nFactorSet;
    bool m_bContinue = false;
    int m_nNodes = 0;
    int m_nWallNodes = 0;
    int m_nZenfSize = 101;
    int m_nStage = 0;
    int m_nStatus = 0;
    int m_nIterations = 0;
    int m_nSide = 0;
    int m_nPressureErrorNode = 0;
    double m_dPressureError = 0.0;
    IntPairs m_NodeFlags;
    Pairs m_Cohesion;
    std::vector<SurchargeStress::Surcharge> m_vSurcharges; // factored, of the current stage
    std::vector<double> m_vSurchargeKaDepth;               // running sums of the surcharges down a side
    std::vector<double> m_vSurchargeAssigned;
    std::vector<SideSlots> m_NodeState;
    Eigen::VectorXd m_vElementLength;
    Eigen::VectorXd m_vTributary;
    Eigen::VectorXd m_vBendingMoment;
    Eigen::VectorXd m_vWallEI;
    Eigen::VectorXd m_vWallShear;  // accumulated
    Eigen::VectorXd m_vWallMoment; // accumulated
    Eigen::VectorXd m_vNodalMoment;
    Eigen::VectorXd m_vDisplacement;
    Eigen::VectorXd m_vIncrement;
    Eigen::VectorXd m_vRotationIncrement;
    Eigen::VectorXd m_vRotation;
    Eigen::VectorXd m_vOutOfBalance;
    Eigen::VectorXd m_vNodalForce;
    Pairs m_SoilForce;
    Pairs m_NodePair; // (left, right) forces; after CalculateForces the shear above and below
    Pairs m_UniformStress, m_StripStress, m_StripIncrement, m_WedgeForce; // surcharge values
    std::array<std::vector<double>, 2> m_vBoundaryDistance;
    std::array<std::vector<int>, 2> m_vMaterial;
    std::array<std::vector<double>, 2> m_vPorePressure;
    std::array<double, 4> m_dBestFitModulus{}; // EG left, EG right, EB left, EB right
    std::array<double, 2> m_dTopWaterPressure{};
    std::array<int, 2> m_nTopWaterNode{};
    std::array<double, 2> m_dDirectKpReciprocal{1.0, 1.0};
    std::vector<MaterialRecord> m_vRecords;
    bool m_bSeismicMOPassive = false;
    bool m_bSeismicSide = false;

    // Integral-bridge phase.
    bool IBRequested = false;   // the last stage asks for the phase
    bool IBInProgress = false;  // a generated stage is being analysed
    bool IBBackSide = false;    // the back (left) side takes part
    bool IBFrontSide = false;   // the front (right) side takes part
    int IBStageIndex = 0;       // the stage that asked for the phase
    float IBHBack = 0.0f;       // current H' of the back and front side, m
    float IBHFront = 0.0f;
    float IBDBack = 0.0f;       // current d' of the back and front side, m
    float IBDFront = 0.0f;
    float IBDbyHTolerance = 0.0f; // percent
    int IBMaxIterations = 0;
    int IBIterationCount = 0;
    int IBLeftIterationCount = 0;
    int IBRightIterationCount = 0;
    float IBDeckPrestress = 0.0f; // prestress of the deck strut when the run began
    double m_dIBModulusFactor = 0.0; // C of the generated stage being analysed
    std::vector<double> IBNodeRotationalStrain;                 // d'/H' per node for the next generated stage
    std::vector<Pelix::Data::VekKervNodeResult> IBAtRestProfile; // K0 horizontal effective pressures
    IBWorkingState IBSnapshot;
    std::unique_ptr<Workspace> m_Work;
};
