/*
 * Answers bus calls by passing each one through Guarded to the matching method of m_auto. Guarded
 * makes the busy test, runs the call and turns a refusal or failure into an error reply, so the
 * slots hold no checks of their own. Arguments and numbers go on as they came; judging their
 * ranges is left to m_auto. No model data or results are kept here, so a getter asks m_auto afresh
 * each time.
 */
#include "shell/automation/KervAutomationObject.h"

#include <QDBusError>

// The host goes straight to m_auto, which is built with this object and ends with it. A parent, if
// given, owns the object in the usual Qt way.
KervAutomationObject::KervAutomationObject(IKervAutomationHost& host, QObject* parent) : QObject(parent), m_auto(host) {}

// Runs the call and hands back its result, or sends an error reply and returns an empty value. The
// result type follows the lambda: a double gives 0.0, a short 0, a QString a null string. The
// lambda has finished before Guarded returns, so the slots may capture their parameters by
// reference. Sending an error needs a call that came over the bus, because QDBusContext has a
// message to answer only then.
template <class F> auto KervAutomationObject::Guarded(F&& call) -> decltype(call())
{
    try {
        // Stands inside the try, so that a refusal thrown here becomes an error reply like one
        // from the call itself. It comes first, so a call refused as busy has not touched m_auto.
        CKervComAuto::RefuseWhileBusy();
        return call();
    } catch (const KervAutomationError& e) {
        // This handler has to stay above the one for std::exception. If the refusal type derives
        // from that class, the general handler would otherwise take it and the client would lose
        // the program's own error name.
        sendErrorReply(QString::fromLatin1(c_errorName), e.Message());
    } catch (const std::exception& e) {
        // Other standard exceptions, such as std::bad_alloc, go out under the general D-Bus name
        // for failure, so a client can tell them from a refusal by the name alone.
        sendErrorReply(QDBusError::Failed, QStringLiteral("The call failed: %1").arg(QString::fromUtf8(e.what())));
    }
    // Once an error reply is sent, Qt ignores what the slot returns, so this value only ends the
    // call. A 0 in a normal reply is therefore a result from m_auto and not a sign of refusal. For
    // a void call the expression is void(), which a void function may return, so one body serves
    // both kinds.
    return decltype(call())();
}

// Gives a name and four numbers in one reply. Qt takes a reference that is not const as an output,
// so the reply holds the return value and then the outputs in declared order: name, stageIn,
// stageOut, distribution, loadType. The four numbers have the same type, so a changed order would
// mix them up without a type error.
QString KervAutomationObject::GetWallLoad(short load, short& stageIn, short& stageOut, short& distribution,
                                          short& loadType)
{
    // Guarded has a single result, so the five values come back in a struct and are unpacked after
    // it. After a refusal the struct is value-initialised and the copying still runs, but Qt drops
    // those values.
    const KervWallLoadInfo info = Guarded([&] { return m_auto.GetWallLoad(load); });
    stageIn = info.stageIn;
    stageOut = info.stageOut;
    distribution = info.distribution;
    loadType = info.loadType;
    return info.name;
}

// The four arithmetic slots name nothing in the model, yet they pass the same busy test as the
// others and are refused with them.
double KervAutomationObject::Add(double a, double b)
{
    return Guarded([&] { return m_auto.Add(a, b); });
}

double KervAutomationObject::Subtract(double a, double b)
{
    return Guarded([&] { return m_auto.Subtract(a, b); });
}

double KervAutomationObject::Multiply(double a, double b)
{
    return Guarded([&] { return m_auto.Multiply(a, b); });
}

double KervAutomationObject::Divide(double a, double b)
{
    return Guarded([&] { return m_auto.Divide(a, b); });
}

void KervAutomationObject::Show()
{
    Guarded([&] { m_auto.Show(); });
}

// The client's working directory does not travel with the call, so a relative path cannot be
// resolved against it here. The short is m_auto's own answer and is separate from an error reply;
// a client has to look at both.
short KervAutomationObject::Open(const QString& path)
{
    return Guarded([&] { return m_auto.Open(path); });
}

// The reply goes out only when the analysis returns, so a client may need a longer timeout than
// its D-Bus default. StopAnalysis reaches m_auto without Guarded, so the busy test cannot turn it
// away while an analysis runs.
short KervAutomationObject::Analyse(short stage)
{
    return Guarded([&] { return m_auto.Analyse(stage); });
}

short KervAutomationObject::DeleteResults()
{
    return Guarded([&] { return m_auto.DeleteResults(); });
}

short KervAutomationObject::Save()
{
    return Guarded([&] { return m_auto.Save(); });
}

short KervAutomationObject::SaveAs(const QString& path)
{
    return Guarded([&] { return m_auto.SaveAs(path); });
}

// Only passes the call on: this bus object is not deleted here.
short KervAutomationObject::Close()
{
    return Guarded([&] { return m_auto.Close(); });
}

// Counts and numbers of nodes, stages, materials and struts travel as 16-bit integers, so 32767 is
// the highest a client can name.
short KervAutomationObject::GetNumNodes()
{
    return Guarded([&] { return m_auto.GetNumNodes(); });
}

short KervAutomationObject::GetNumStages()
{
    return Guarded([&] { return m_auto.GetNumStages(); });
}

double KervAutomationObject::GetNodeLevel(short node)
{
    return Guarded([&] { return m_auto.GetNodeLevel(node); });
}

// Node first, then stage, as in the moment, shear and stress slots. Both are shorts, so the bus
// accepts a swapped pair: (3, 12) asks for node 3 at stage 12, and (12, 3) for node 12 at stage 3.
double KervAutomationObject::GetDisplacement(short node, short stage)
{
    return Guarded([&] { return m_auto.GetDisplacement(node, stage); });
}

double KervAutomationObject::GetBendingMoment(short node, short stage)
{
    return Guarded([&] { return m_auto.GetBendingMoment(node, stage); });
}

// In spite of the name, this and GetStrutShearForce are asked by node and stage, not by a strut
// number as GetStrutMoment is.
double KervAutomationObject::GetStrutBendingMoment(short node, short stage)
{
    return Guarded([&] { return m_auto.GetStrutBendingMoment(node, stage); });
}

double KervAutomationObject::GetShearForce(short node, short stage)
{
    return Guarded([&] { return m_auto.GetShearForce(node, stage); });
}

double KervAutomationObject::GetStrutShearForce(short node, short stage)
{
    return Guarded([&] { return m_auto.GetStrutShearForce(node, stage); });
}

short KervAutomationObject::GetNumMaterials()
{
    return Guarded([&] { return m_auto.GetNumMaterials(); });
}

double KervAutomationObject::GetMaterialUnitWeight(short material)
{
    return Guarded([&] { return m_auto.GetMaterialUnitWeight(material); });
}

double KervAutomationObject::GetMaterialE(short material)
{
    return Guarded([&] { return m_auto.GetMaterialE(material); });
}

double KervAutomationObject::GetMaterialK0(short material)
{
    return Guarded([&] { return m_auto.GetMaterialK0(material); });
}

double KervAutomationObject::GetMaterialPhi(short material)
{
    return Guarded([&] { return m_auto.GetMaterialPhi(material); });
}

double KervAutomationObject::GetMaterialCohesion(short material)
{
    return Guarded([&] { return m_auto.GetMaterialCohesion(material); });
}

double KervAutomationObject::GetMaterialReferenceLevel(short material)
{
    return Guarded([&] { return m_auto.GetMaterialReferenceLevel(material); });
}

double KervAutomationObject::GetMaterialCohesionGradient(short material)
{
    return Guarded([&] { return m_auto.GetMaterialCohesionGradient(material); });
}

double KervAutomationObject::GetMaterialEGradient(short material)
{
    return Guarded([&] { return m_auto.GetMaterialEGradient(material); });
}

// The eight setters from here to SetMaterialEGradient pass back a short from m_auto.
// SetMaterialDeltaPhiRatio and SetMaterialKr further down return nothing, so a client cannot
// handle all material setters alike.
short KervAutomationObject::SetMaterialUnitWeight(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialUnitWeight(material, value); });
}

short KervAutomationObject::SetMaterialE(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialE(material, value); });
}

short KervAutomationObject::SetMaterialK0(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialK0(material, value); });
}

short KervAutomationObject::SetMaterialPhi(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialPhi(material, value); });
}

short KervAutomationObject::SetMaterialCohesion(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialCohesion(material, value); });
}

short KervAutomationObject::SetMaterialReferenceLevel(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialReferenceLevel(material, value); });
}

short KervAutomationObject::SetMaterialCohesionGradient(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialCohesionGradient(material, value); });
}

short KervAutomationObject::SetMaterialEGradient(short material, double value)
{
    return Guarded([&] { return m_auto.SetMaterialEGradient(material, value); });
}

short KervAutomationObject::GetNodeLeftZone(short node, short stage)
{
    return Guarded([&] { return m_auto.GetNodeLeftZone(node, stage); });
}

short KervAutomationObject::GetNodeRightZone(short node, short stage)
{
    return Guarded([&] { return m_auto.GetNodeRightZone(node, stage); });
}

// Three shorts in a row, with the new value last: (5, 2, 1) asks for zone 1 at node 5 in stage 2.
short KervAutomationObject::SetNodeLeftZone(short node, short stage, short value)
{
    return Guarded([&] { return m_auto.SetNodeLeftZone(node, stage, value); });
}

short KervAutomationObject::SetNodeRightZone(short node, short stage, short value)
{
    return Guarded([&] { return m_auto.SetNodeRightZone(node, stage, value); });
}

double KervAutomationObject::GetNodeEI(short node, short stage)
{
    return Guarded([&] { return m_auto.GetNodeEI(node, stage); });
}

short KervAutomationObject::SetNodeEI(short node, short stage, double value)
{
    return Guarded([&] { return m_auto.SetNodeEI(node, stage, value); });
}

// The full picture of one node at one stage takes six calls, three for each side. Each is a bus
// call of its own with its own busy test, so the six values are not one snapshot if the model
// changes in between.
double KervAutomationObject::GetLeftVerticalStress(short node, short stage)
{
    return Guarded([&] { return m_auto.GetLeftVerticalStress(node, stage); });
}

double KervAutomationObject::GetLeftHorizontalStress(short node, short stage)
{
    return Guarded([&] { return m_auto.GetLeftHorizontalStress(node, stage); });
}

double KervAutomationObject::GetLeftPorePressure(short node, short stage)
{
    return Guarded([&] { return m_auto.GetLeftPorePressure(node, stage); });
}

double KervAutomationObject::GetRightVerticalStress(short node, short stage)
{
    return Guarded([&] { return m_auto.GetRightVerticalStress(node, stage); });
}

double KervAutomationObject::GetRightHorizontalStress(short node, short stage)
{
    return Guarded([&] { return m_auto.GetRightHorizontalStress(node, stage); });
}

double KervAutomationObject::GetRightPorePressure(short node, short stage)
{
    return Guarded([&] { return m_auto.GetRightPorePressure(node, stage); });
}

short KervAutomationObject::IsEProfileGenerated(short stage)
{
    return Guarded([&] { return m_auto.IsEProfileGenerated(stage); });
}

// The slots from here to SetRightEGradient take a stage but no node; left and right are told apart
// by the slot's name.
double KervAutomationObject::GetLeftERigidBoundary(short stage)
{
    return Guarded([&] { return m_auto.GetLeftERigidBoundary(stage); });
}

double KervAutomationObject::GetRightERigidBoundary(short stage)
{
    return Guarded([&] { return m_auto.GetRightERigidBoundary(stage); });
}

double KervAutomationObject::GetLeftEGradient(short stage)
{
    return Guarded([&] { return m_auto.GetLeftEGradient(stage); });
}

double KervAutomationObject::GetRightEGradient(short stage)
{
    return Guarded([&] { return m_auto.GetRightEGradient(stage); });
}

// The two result values can only be read: unlike the rigid boundary and the gradient, they have no
// setter.
double KervAutomationObject::GetLeftResultE(short stage)
{
    return Guarded([&] { return m_auto.GetLeftResultE(stage); });
}

double KervAutomationObject::GetRightResultE(short stage)
{
    return Guarded([&] { return m_auto.GetRightResultE(stage); });
}

short KervAutomationObject::SetLeftERigidBoundary(short stage, double value)
{
    return Guarded([&] { return m_auto.SetLeftERigidBoundary(stage, value); });
}

short KervAutomationObject::SetRightERigidBoundary(short stage, double value)
{
    return Guarded([&] { return m_auto.SetRightERigidBoundary(stage, value); });
}

short KervAutomationObject::SetLeftEGradient(short stage, double value)
{
    return Guarded([&] { return m_auto.SetLeftEGradient(stage, value); });
}

short KervAutomationObject::SetRightEGradient(short stage, double value)
{
    return Guarded([&] { return m_auto.SetRightEGradient(stage, value); });
}

// Passes through Guarded too, so a client that asks while the program is busy gets the error and
// not a mode.
short KervAutomationObject::IsAutomationMode()
{
    return Guarded([&] { return m_auto.IsAutomationMode(); });
}

short KervAutomationObject::GetNumStruts()
{
    return Guarded([&] { return m_auto.GetNumStruts(); });
}

double KervAutomationObject::GetStrutPrestress(short strut)
{
    return Guarded([&] { return m_auto.GetStrutPrestress(strut); });
}

double KervAutomationObject::GetStrutStiffness(short strut)
{
    return Guarded([&] { return m_auto.GetStrutStiffness(strut); });
}

double KervAutomationObject::GetStrutAngle(short strut)
{
    return Guarded([&] { return m_auto.GetStrutAngle(strut); });
}

double KervAutomationObject::GetStrutLeverArm(short strut)
{
    return Guarded([&] { return m_auto.GetStrutLeverArm(strut); });
}

short KervAutomationObject::GetStrutStageIn(short strut)
{
    return Guarded([&] { return m_auto.GetStrutStageIn(strut); });
}

short KervAutomationObject::GetStrutStageOut(short strut)
{
    return Guarded([&] { return m_auto.GetStrutStageOut(strut); });
}

short KervAutomationObject::SetStrutPrestress(short strut, double value)
{
    return Guarded([&] { return m_auto.SetStrutPrestress(strut, value); });
}

short KervAutomationObject::SetStrutStiffness(short strut, double value)
{
    return Guarded([&] { return m_auto.SetStrutStiffness(strut, value); });
}

short KervAutomationObject::SetStrutAngle(short strut, double value)
{
    return Guarded([&] { return m_auto.SetStrutAngle(strut, value); });
}

short KervAutomationObject::SetStrutLeverArm(short strut, double value)
{
    return Guarded([&] { return m_auto.SetStrutLeverArm(strut, value); });
}

// The two stages are set by separate calls, so the strut has one old and one new stage in between.
// Moving a strut from stages 2 to 4 to stages 6 to 8 passes through 6 to 4 if this is called
// first, but through 2 to 8 if SetStrutStageOut is.
short KervAutomationObject::SetStrutStageIn(short strut, short value)
{
    return Guarded([&] { return m_auto.SetStrutStageIn(strut, value); });
}

short KervAutomationObject::SetStrutStageOut(short strut, short value)
{
    return Guarded([&] { return m_auto.SetStrutStageOut(strut, value); });
}

// Stage first, then strut, in all the strut force slots: (4, 2) is strut 2 at stage 4. The strut
// property slots above take the strut alone.
double KervAutomationObject::GetStrutForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetStrutForce(stage, strut); });
}

double KervAutomationObject::GetStrutHorizontalForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetStrutHorizontalForce(stage, strut); });
}

double KervAutomationObject::GetStrutMoment(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetStrutMoment(stage, strut); });
}

double KervAutomationObject::GetStrutMaximumForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetStrutMaximumForce(stage, strut); });
}

// The lambda returns nothing, so the reply is empty. With this and the other void slots, the lack
// of an error reply is the only sign of success.
void KervAutomationObject::SetStageSoilModel(short stage, short model)
{
    Guarded([&] { m_auto.SetStageSoilModel(stage, model); });
}

// The spring lengths take the stage before the node, the reverse of SetNodeEI. Here (2, 5, 1.5)
// means node 5 at stage 2; in SetNodeEI the same numbers would mean node 2 at stage 5.
void KervAutomationObject::SetNodeLeftSpringLength(short stage, short node, double value)
{
    Guarded([&] { m_auto.SetNodeLeftSpringLength(stage, node, value); });
}

void KervAutomationObject::SetNodeRightSpringLength(short stage, short node, double value)
{
    Guarded([&] { m_auto.SetNodeRightSpringLength(stage, node, value); });
}

double KervAutomationObject::GetNodeLeftSpringLength(short stage, short node)
{
    return Guarded([&] { return m_auto.GetNodeLeftSpringLength(stage, node); });
}

double KervAutomationObject::GetNodeRightSpringLength(short stage, short node)
{
    return Guarded([&] { return m_auto.GetNodeRightSpringLength(stage, node); });
}

// The slots address a material by number, so a client that knows only a name has to go through the
// numbers and compare the names itself.
QString KervAutomationObject::GetMaterialName(short material)
{
    return Guarded([&] { return m_auto.GetMaterialName(material); });
}

void KervAutomationObject::SetMaterialDeltaPhiRatio(short material, double value)
{
    Guarded([&] { m_auto.SetMaterialDeltaPhiRatio(material, value); });
}

void KervAutomationObject::SetMaterialKr(short material, double value)
{
    Guarded([&] { m_auto.SetMaterialKr(material, value); });
}

double KervAutomationObject::GetMaterialDeltaPhiRatio(short material)
{
    return Guarded([&] { return m_auto.GetMaterialDeltaPhiRatio(material); });
}

double KervAutomationObject::GetMaterialKr(short material)
{
    return Guarded([&] { return m_auto.GetMaterialKr(material); });
}

// Level and pressure are set apart for each side, so a full change of one stage's water takes four
// calls. If one is refused, nothing here takes back those already made.
void KervAutomationObject::SetLeftWaterLevel(short stage, double value)
{
    Guarded([&] { m_auto.SetLeftWaterLevel(stage, value); });
}

void KervAutomationObject::SetLeftWaterPressure(short stage, double value)
{
    Guarded([&] { m_auto.SetLeftWaterPressure(stage, value); });
}

void KervAutomationObject::SetRightWaterLevel(short stage, double value)
{
    Guarded([&] { m_auto.SetRightWaterLevel(stage, value); });
}

void KervAutomationObject::SetRightWaterPressure(short stage, double value)
{
    Guarded([&] { m_auto.SetRightWaterPressure(stage, value); });
}

double KervAutomationObject::GetLeftWaterLevel(short stage)
{
    return Guarded([&] { return m_auto.GetLeftWaterLevel(stage); });
}

double KervAutomationObject::GetLeftWaterPressure(short stage)
{
    return Guarded([&] { return m_auto.GetLeftWaterPressure(stage); });
}

double KervAutomationObject::GetRightWaterLevel(short stage)
{
    return Guarded([&] { return m_auto.GetRightWaterLevel(stage); });
}

double KervAutomationObject::GetRightWaterPressure(short stage)
{
    return Guarded([&] { return m_auto.GetRightWaterPressure(stage); });
}

short KervAutomationObject::GetToeNode(short stage)
{
    return Guarded([&] { return m_auto.GetToeNode(stage); });
}

short KervAutomationObject::GetLeftTopNode(short stage)
{
    return Guarded([&] { return m_auto.GetLeftTopNode(stage); });
}

short KervAutomationObject::GetRightTopNode(short stage)
{
    return Guarded([&] { return m_auto.GetRightTopNode(stage); });
}

void KervAutomationObject::InsertStage(short after, const QString& name)
{
    Guarded([&] { m_auto.InsertStage(after, name); });
}

void KervAutomationObject::DeleteStage(short stage)
{
    Guarded([&] { m_auto.DeleteStage(stage); });
}

// Needs no number, so no other client's call can come between counting the stages and deleting the
// last.
void KervAutomationObject::DeleteLastStage()
{
    Guarded([&] { m_auto.DeleteLastStage(); });
}

short KervAutomationObject::GetNumResultStages()
{
    return Guarded([&] { return m_auto.GetNumResultStages(); });
}

// Thirteen shorts follow the path and are told apart by position alone. Those named unused7,
// unused9 and unused10 are passed on as well and hold their seats: struts is the sixth short,
// stageChanges the eighth, fullResults the thirteenth. Dropping one would change the bus signature
// and shift those after it.
void KervAutomationObject::ExportReport(const QString& path, short notes, short geometry, short soilProperties, short surcharges, short wallLoads, short struts, short unused7, short stageChanges, short unused9, short unused10, short materialLayers, short wallEIProfile, short fullResults)
{
    Guarded([&] { m_auto.ExportReport(path, notes, geometry, soilProperties, surcharges, wallLoads, struts, unused7, stageChanges, unused9, unused10, materialLayers, wallEIProfile, fullResults); });
}

// The stage comes first after the path, then the four switches: 3, 1, 0, 1, 0 passes stage 3, with
// 1 for displacement and bending and 0 for pressures and shear.
void KervAutomationObject::ExportPlot(const QString& path, short stage, short displacement, short pressures, short bending, short shear)
{
    Guarded([&] { m_auto.ExportPlot(path, stage, displacement, pressures, bending, shear); });
}

// Here the stage is the last argument, behind a short that is passed on although it is named
// unused; in ExportPlot it directly follows the path.
void KervAutomationObject::ExportStageReport(const QString& path, short unused, short stage)
{
    Guarded([&] { m_auto.ExportStageReport(path, unused, stage); });
}

short KervAutomationObject::GetStrutNode(short strut)
{
    return Guarded([&] { return m_auto.GetStrutNode(strut); });
}

void KervAutomationObject::SetStrutNode(short strut, short node)
{
    Guarded([&] { m_auto.SetStrutNode(strut, node); });
}

short KervAutomationObject::GenerateNodes()
{
    return Guarded([&] { return m_auto.GenerateNodes(); });
}

short KervAutomationObject::DeleteNodes()
{
    return Guarded([&] { return m_auto.DeleteNodes(); });
}

short KervAutomationObject::AddPointLoadAtLevel(const QString& name, short stageIn, short stageOut, double level, double force, short loadType)
{
    return Guarded([&] { return m_auto.AddPointLoadAtLevel(name, stageIn, stageOut, level, force, loadType); });
}

short KervAutomationObject::AddPointLoadAtNode(const QString& name, short stageIn, short stageOut, short node, double force, short loadType)
{
    return Guarded([&] { return m_auto.AddPointLoadAtNode(name, stageIn, stageOut, node, force, loadType); });
}

short KervAutomationObject::AddUniformLoad(const QString& name, short stageIn, short stageOut, double top, double bottom, double pressure, short loadType)
{
    return Guarded([&] { return m_auto.AddUniformLoad(name, stageIn, stageOut, top, bottom, pressure, loadType); });
}

// Both levels come before both pressures. A load from level 10 down to 4, with 0 at the top and 30
// at the bottom, is sent as 10, 4, 0, 30 and not in pairs as 10, 0, 4, 30.
short KervAutomationObject::AddLinearLoad(const QString& name, short stageIn, short stageOut, double top, double bottom, double topPressure, double bottomPressure, short loadType)
{
    return Guarded([&] { return m_auto.AddLinearLoad(name, stageIn, stageOut, top, bottom, topPressure, bottomPressure, loadType); });
}

// The four Set slots take the load's number and then the same list as their Add slot. No slot
// changes one property alone, so to alter just the force a client reads the other values first and
// sends them all again.
short KervAutomationObject::SetPointLoadAtLevel(short load, const QString& name, short stageIn, short stageOut, double level, double force, short loadType)
{
    return Guarded([&] { return m_auto.SetPointLoadAtLevel(load, name, stageIn, stageOut, level, force, loadType); });
}

short KervAutomationObject::SetPointLoadAtNode(short load, const QString& name, short stageIn, short stageOut, short node, double force, short loadType)
{
    return Guarded([&] { return m_auto.SetPointLoadAtNode(load, name, stageIn, stageOut, node, force, loadType); });
}

short KervAutomationObject::SetUniformLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom, double pressure, short loadType)
{
    return Guarded([&] { return m_auto.SetUniformLoad(load, name, stageIn, stageOut, top, bottom, pressure, loadType); });
}

short KervAutomationObject::SetLinearLoad(short load, const QString& name, short stageIn, short stageOut, double top, double bottom, double topPressure, double bottomPressure, short loadType)
{
    return Guarded([&] { return m_auto.SetLinearLoad(load, name, stageIn, stageOut, top, bottom, topPressure, bottomPressure, loadType); });
}

// The getters from here on read one value of a load each. GetWallLoad gives the distribution, by
// which a client can choose between the point, uniform and linear ones.
short KervAutomationObject::GetWallLoadNode(short load)
{
    return Guarded([&] { return m_auto.GetWallLoadNode(load); });
}

double KervAutomationObject::GetPointLoadLevel(short load)
{
    return Guarded([&] { return m_auto.GetPointLoadLevel(load); });
}

double KervAutomationObject::GetPointLoadForce(short load)
{
    return Guarded([&] { return m_auto.GetPointLoadForce(load); });
}

double KervAutomationObject::GetUniformLoadTop(short load)
{
    return Guarded([&] { return m_auto.GetUniformLoadTop(load); });
}

double KervAutomationObject::GetUniformLoadBottom(short load)
{
    return Guarded([&] { return m_auto.GetUniformLoadBottom(load); });
}

double KervAutomationObject::GetUniformLoadPressure(short load)
{
    return Guarded([&] { return m_auto.GetUniformLoadPressure(load); });
}

double KervAutomationObject::GetLinearLoadTop(short load)
{
    return Guarded([&] { return m_auto.GetLinearLoadTop(load); });
}

double KervAutomationObject::GetLinearLoadBottom(short load)
{
    return Guarded([&] { return m_auto.GetLinearLoadBottom(load); });
}

double KervAutomationObject::GetLinearLoadTopPressure(short load)
{
    return Guarded([&] { return m_auto.GetLinearLoadTopPressure(load); });
}

double KervAutomationObject::GetLinearLoadBottomPressure(short load)
{
    return Guarded([&] { return m_auto.GetLinearLoadBottomPressure(load); });
}

short KervAutomationObject::DeleteWallLoad(short load)
{
    return Guarded([&] { return m_auto.DeleteWallLoad(load); });
}

// The four factored slots take the same stage and strut, in the same order, as their plain
// namesakes, so a client can change from one to the other by name alone.
double KervAutomationObject::GetFactoredStrutForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetFactoredStrutForce(stage, strut); });
}

double KervAutomationObject::GetFactoredStrutHorizontalForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetFactoredStrutHorizontalForce(stage, strut); });
}

double KervAutomationObject::GetFactoredStrutMoment(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetFactoredStrutMoment(stage, strut); });
}

double KervAutomationObject::GetFactoredStrutMaximumForce(short stage, short strut)
{
    return Guarded([&] { return m_auto.GetFactoredStrutMaximumForce(stage, strut); });
}

// The reply is a single short; no text about what was checked goes with it.
short KervAutomationObject::CheckData()
{
    return Guarded([&] { return m_auto.CheckData(); });
}
