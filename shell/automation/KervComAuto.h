#pragma once

#include <QPointer>
#include <QString>

#include <optional>
#include <stdexcept>

class CKervDoc;
class KervData;
class KervDocNotifier;

// A refused automation call: the message says why, for the client.
class KervAutomationError : public std::runtime_error
{
public:
    explicit KervAutomationError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// What the automation object needs of the program: opening and closing a
// document, showing the main window.
class KervAutomationProgress;

class IKervAutomationHost
{
public:
    virtual ~IKervAutomationHost() = default;
    // A new document of the file for this client alone, never shared with
    // another document of the same file (kept by the host); null, with why
    // when it is known, when it did not open.
    virtual CKervDoc* OpenDocument(const QString& path, QString& why) = 0;
    // Closes the document's views and deletes it.
    virtual void CloseDocument(CKervDoc& doc) = 0;
    virtual void ShowMainWindow() = 0;
    virtual bool IsAutomationMode() const = 0;
};

// The wall-load record that GetWallLoad returns.
struct KervWallLoadInfo
{
    QString name;
    short stageIn = 0;
    short stageOut = 0;
    short distribution = 0;
    short loadType = 0;
};

// The stage and the strut an edit names (none when unset), numbered as the client reads them: the stages and
// struts an integral-bridge analysis added count while its results are there.
struct KervEditTarget
{
    std::optional<int> stage;
    std::optional<int> strut;
};

// The automation object: one client's access to the document it opened
// last. Values are in the model's display units (stored SI x the
// dimension's conversion); earth-pressure ratios, angles, zone and stage
// numbers and wall-load values are passed as stored. Indices are 0-based
// except material names and wall loads (1-based). Methods with a status
// return 0; every failure (no document, an index out of range, a refused
// operation, a busy program) throws KervAutomationError and changes nothing.
// An edit that changes the model marks the document modified and deletes its
// results (a failed analysis's too); it acts on the model as it is without
// them (see Apply).
class CKervComAuto
{
public:
    explicit CKervComAuto(IKervAutomationHost& host);
    // Closes the object's document, unsaved: each client has its own.
    ~CKervComAuto();
    CKervComAuto(const CKervComAuto&) = delete;
    CKervComAuto& operator=(const CKervComAuto&) = delete;

    float Add(float a, float b) { return a + b; }
    float Subtract(float a, float b) { return a - b; }
    float Multiply(float a, float b) { return a * b; }
    float Divide(float a, float b) { return a / b; }
    void Show();
    short Open(const QString& path);
    short Analyse(short stage);
    short DeleteResults();
    short Save();
    short SaveAs(const QString& path);
    short Close();
    short GetNumNodes();
    short GetNumStages();
    double GetNodeLevel(short node);
    double GetDisplacement(short node, short stage);
    double GetBendingMoment(short node, short stage);
    double GetStrutBendingMoment(short node, short stage);
    double GetShearForce(short node, short stage);
    double GetStrutShearForce(short node, short stage);
    short GetNumMaterials();
    double GetMaterialUnitWeight(short material);
    double GetMaterialE(short material);
    double GetMaterialK0(short material);
    double GetMaterialPhi(short material);
    double GetMaterialCohesion(short material);
    double GetMaterialReferenceLevel(short material);
    double GetMaterialCohesionGradient(short material);
    double GetMaterialEGradient(short material);
    short SetMaterialUnitWeight(short material, double value);
    short SetMaterialE(short material, double value);
    short SetMaterialK0(short material, double value);
    short SetMaterialPhi(short material, double value);
    short SetMaterialCohesion(short material, double value);
    short SetMaterialReferenceLevel(short material, double value);
    short SetMaterialCohesionGradient(short material, double value);
    short SetMaterialEGradient(short material, double value);
    short GetNodeLeftZone(short node, short stage);
    short GetNodeRightZone(short node, short stage);
    short SetNodeLeftZone(short node, short stage, short value);
    short SetNodeRightZone(short node, short stage, short value);
    double GetNodeEI(short node, short stage);
    short SetNodeEI(short node, short stage, double value);
    double GetLeftVerticalStress(short node, short stage);
    double GetLeftHorizontalStress(short node, short stage);
    double GetLeftPorePressure(short node, short stage);
    double GetRightVerticalStress(short node, short stage);
    double GetRightHorizontalStress(short node, short stage);
    double GetRightPorePressure(short node, short stage);
    short IsEProfileGenerated(short stage);
    double GetLeftERigidBoundary(short stage);
    double GetRightERigidBoundary(short stage);
    double GetLeftEGradient(short stage);
    double GetRightEGradient(short stage);
    double GetLeftResultE(short stage);
    double GetRightResultE(short stage);
    short SetLeftERigidBoundary(short stage, double value);
    short SetRightERigidBoundary(short stage, double value);
    short SetLeftEGradient(short stage, double value);
    short SetRightEGradient(short stage, double value);
    short IsAutomationMode() const;
    short GetNumStruts();
    double GetStrutPrestress(short strut);
    double GetStrutStiffness(short strut);
    double GetStrutAngle(short strut);
    double GetStrutLeverArm(short strut);
    short GetStrutStageIn(short strut);
    short GetStrutStageOut(short strut);
    short SetStrutPrestress(short strut, double value);
    short SetStrutStiffness(short strut, double value);
    short SetStrutAngle(short strut, double value);
    short SetStrutLeverArm(short strut, double value);
    short SetStrutStageIn(short strut, short value);
    short SetStrutStageOut(short strut, short value);
    double GetStrutForce(short stage, short strut);
    double GetStrutHorizontalForce(short stage, short strut);
    double GetStrutMoment(short stage, short strut);
    double GetStrutMaximumForce(short stage, short strut);
    void SetStageSoilModel(short stage, short model);
    void SetNodeLeftSpringLength(short stage, short node, double value);
    void SetNodeRightSpringLength(short stage, short node, double value);
    double GetNodeLeftSpringLength(short stage, short node);
    double GetNodeRightSpringLength(short stage, short node);
    QString GetMaterialName(short material);
    void SetMaterialDeltaPhiRatio(short material, double value);
    void SetMaterialKr(short material, double value);
    double GetMaterialDeltaPhiRatio(short material);
    double GetMaterialKr(short material);
    void SetLeftWaterLevel(short stage, double value);
    void SetLeftWaterPressure(short stage, double value);
    void SetRightWaterLevel(short stage, double value);
    void SetRightWaterPressure(short stage, double value);
    double GetLeftWaterLevel(short stage);
    double GetLeftWaterPressure(short stage);
    double GetRightWaterLevel(short stage);
    double GetRightWaterPressure(short stage);
    short GetToeNode(short stage);
    short GetLeftTopNode(short stage);
    short GetRightTopNode(short stage);
    void InsertStage(short after, const QString& name);
    void DeleteStage(short stage);
    void DeleteLastStage();
    short GetNumResultStages();
    void ExportReport(const QString& path, short notes, short geometry, short soilProperties, short surcharges,
                      short wallLoads, short struts, short unused7, short stageChanges, short unused9,
                      short unused10, short materialLayers, short wallEIProfile, short fullResults);
    void ExportPlot(const QString& path, short stage, short displacement, short pressures, short bending,
                    short shear);
    void ExportStageReport(const QString& path, short unused, short stage);
    short GetStrutNode(short strut);
    void SetStrutNode(short strut, short node);
    short GenerateNodes();
    short DeleteNodes();
    short AddPointLoadAtLevel(const QString& name, short stageIn, short stageOut, double level, double force,
                              short loadType);
    short AddPointLoadAtNode(const QString& name, short stageIn, short stageOut, short node, double force,
                             short loadType);
    short AddUniformLoad(const QString& name, short stageIn, short stageOut, double top, double bottom,
                         double pressure, short loadType);
    short AddLinearLoad(const QString& name, short stageIn, short stageOut, double top, double bottom,
                        double topPressure, double bottomPressure, short loadType);
    short SetPointLoadAtLevel(short load, const QString& name, short stageIn, short stageOut, double level,
                              double force, short loadType);
    short SetPointLoadAtNode(short load, const QString& name, short stageIn, short stageOut, short node,
                             double force, short loadType);
    short SetUniformLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom,
                         double pressure, short loadType);
    short SetLinearLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom,
                        double topPressure, double bottomPressure, short loadType);
    KervWallLoadInfo GetWallLoad(short load);
    short GetWallLoadNode(short load);
    double GetPointLoadLevel(short load);
    double GetPointLoadForce(short load);
    double GetUniformLoadTop(short load);
    double GetUniformLoadBottom(short load);
    double GetUniformLoadPressure(short load);
    double GetLinearLoadTop(short load);
    double GetLinearLoadBottom(short load);
    double GetLinearLoadTopPressure(short load);
    double GetLinearLoadBottomPressure(short load);
    short DeleteWallLoad(short load);
    double GetFactoredStrutForce(short stage, short strut);
    double GetFactoredStrutHorizontalForce(short stage, short strut);
    double GetFactoredStrutMoment(short stage, short strut);
    double GetFactoredStrutMaximumForce(short stage, short strut);
    short CheckData();

    // The document the object works on; null before Open and after it closed.
    CKervDoc* Document() const;
    // Throws "busy" while long work (an analysis) runs: no call is applied then.
    static void RefuseWhileBusy();
    // Ends the object's running analysis at its next step (its client has left).
    void StopAnalysis();

private:
    // The open document, ready for a call; throws when there is none or
    // the program is busy.
    CKervDoc& Doc() const;
    KervData& Model() const;
    double Conversion(int dimension) const;
    double GradientConversion() const;
    // Every call that changes the model makes its change here, on the model without its results (target: the
    // stage and strut it names, refused when out of range or added by the analysis). When it changed the model's
    // input, the document is modified and its results are gone; setting back a value as it was read, or a
    // refused edit, changes nothing.
    template <class Edit> void Apply(Edit&& edit, KervEditTarget target = {});
    // Closes the object's document, if it is still open.
    void CloseOwnDocument();

    IKervAutomationHost& m_host;
    CKervDoc* m_pDoc = nullptr;
    KervAutomationProgress* m_pRunning = nullptr;  // the analysis that runs, while it runs
    QPointer<KervDocNotifier> m_docAlive;  // null once the document is deleted
};
