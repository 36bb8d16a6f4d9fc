/*
 * Sets out what a bus client can call. Qt's meta-object compiler reads the public slots, and each
 * slot hands its arguments through Guarded to m_auto, so the list here is the interface itself.
 * QObject has to stay the first base, as that compiler requires, while QDBusContext supplies the
 * message that an error reply answers. StopAnalysis stands outside the slots and goes around
 * Guarded: the program calls it directly, even while a bus call is still running.
 */
#pragma once

#include "shell/automation/KervComAuto.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

// One client's automation object on the session bus: the methods of
// CKervComAuto under the interface org.pelix.Kerv.IKervComAuto, their
// outputs as return values (single precision travels as double, which
// D-Bus lacks), a refused call as the error reply org.pelix.Kerv.Error
// with the reason as its message.
class KervAutomationObject : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pelix.Kerv.IKervComAuto")

public:
    // The host is a reference, so one must exist before the object does. The parent has no
    // default, so the creator has to state who owns the object, if only by passing nullptr.
    KervAutomationObject(IKervAutomationHost& host, QObject* parent);

    // Clients can test for this name to tell a refusal from other failures, so changing it breaks
    // them. It has to keep the dotted form D-Bus asks of error names.
    static constexpr const char* c_errorName = "org.pelix.Kerv.Error";
    // Ends the object's running analysis at its next step (not a bus method).
    void StopAnalysis() { m_auto.StopAnalysis(); }

public slots:
    // The types fix the bus signature: a double travels as d, a short as n and a QString as s, so
    // this slot takes dd and returns d. Renaming a slot or changing its types breaks the clients
    // that call it, while a new slot leaves them alone.
    double Add(double a, double b);
    double Subtract(double a, double b);
    double Multiply(double a, double b);
    double Divide(double a, double b);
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
    // Swapping node and stage would keep the signature nn, so clients would go on calling without
    // an error and get values for the wrong place. The order is as fixed as the name.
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
    // The short is handed over as m_auto gave it; a refusal comes separately, as an error reply.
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
    // The E values of the result have getters only, while the boundary and gradient above can also
    // be set.
    double GetLeftResultE(short stage);
    double GetRightResultE(short stage);
    short SetLeftERigidBoundary(short stage, double value);
    short SetRightERigidBoundary(short stage, double value);
    short SetLeftEGradient(short stage, double value);
    short SetRightEGradient(short stage, double value);
    short IsAutomationMode();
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
    // A void slot still sends a reply, an empty one, so a client can wait for it and learn that
    // the change was made or refused.
    void SetStageSoilModel(short stage, short model);
    void SetNodeLeftSpringLength(short stage, short node, double value);
    void SetNodeRightSpringLength(short stage, short node, double value);
    // Stage, then node: the other way round from GetNodeEI and the zone slots, with the same
    // signature nn.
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
    // The unused parameters are part of the signature, an s and thirteen n, and have to stay for
    // as long as clients send them.
    void ExportReport(const QString& path, short notes, short geometry, short soilProperties, short surcharges, short wallLoads, short struts, short unused7, short stageChanges, short unused9, short unused10, short materialLayers, short wallEIProfile, short fullResults);
    void ExportPlot(const QString& path, short stage, short displacement, short pressures, short bending, short shear);
    void ExportStageReport(const QString& path, short unused, short stage);
    short GetStrutNode(short strut);
    void SetStrutNode(short strut, short node);
    short GenerateNodes();
    short DeleteNodes();
    // The level travels as a double and the node of the next slot as a short, so the signatures
    // are snnddn and snnndn. The separate names spare clients a choice by type.
    short AddPointLoadAtLevel(const QString& name, short stageIn, short stageOut, double level, double force, short loadType);
    short AddPointLoadAtNode(const QString& name, short stageIn, short stageOut, short node, double force, short loadType);
    short AddUniformLoad(const QString& name, short stageIn, short stageOut, double top, double bottom, double pressure, short loadType);
    short AddLinearLoad(const QString& name, short stageIn, short stageOut, double top, double bottom, double topPressure, double bottomPressure, short loadType);
    // The load's number is put in front of the list that AddPointLoadAtLevel takes, so the
    // signature grows from snnddn to nsnnddn.
    short SetPointLoadAtLevel(short load, const QString& name, short stageIn, short stageOut, double level, double force, short loadType);
    short SetPointLoadAtNode(short load, const QString& name, short stageIn, short stageOut, short node, double force, short loadType);
    short SetUniformLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom, double pressure, short loadType);
    short SetLinearLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom, double topPressure, double bottomPressure, short loadType);
    // The four references are outputs: a client sends n alone and receives snnnn. Qt wants outputs
    // after the inputs, so a further input would have to go before stageIn.
    QString GetWallLoad(short load, short& stageIn, short& stageOut, short& distribution, short& loadType);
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
    // Stage, then strut, as in GetStrutForce.
    double GetFactoredStrutForce(short stage, short strut);
    double GetFactoredStrutHorizontalForce(short stage, short strut);
    double GetFactoredStrutMoment(short stage, short strut);
    double GetFactoredStrutMaximumForce(short stage, short strut);
    short CheckData();

private:
    // Runs a call of the automation object; a refusal becomes the error reply.
    template <class F> auto Guarded(F&& call) -> decltype(call());

    // Held by value, so each bus object has an automation object of its own, and both end
    // together. The slots and StopAnalysis work on this one member.
    CKervComAuto m_auto;
};
