#include "shell/automation/KervComAuto.h"

#include "app/KervDoc.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/UsageLog.h"
#include "platform/util/Dimension.h"
#include "shell/automation/KervAutomationExport.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace D = Pelix::Dimension;
using namespace Pelix::Data;

KervAutomationError::KervAutomationError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

// The list item at index (numbered from base); an error naming the valid range otherwise.
template <class List> auto& Item(List& list, int index, const char* what, int base = 0)
{
    const int count = static_cast<int>(list.size());
    if (index < base || index >= count + base) {
        if (count == 0)
            throw KervAutomationError(QStringLiteral("%1 %2 does not exist: there are none").arg(QLatin1String(what)).arg(index));
        throw KervAutomationError(QStringLiteral("%1 %2 is out of range (%3 to %4)")
                                      .arg(QLatin1String(what))
                                      .arg(index)
                                      .arg(base)
                                      .arg(count - 1 + base));
    }
    return list[static_cast<size_t>(index - base)];
}

// Stage numbers of struts and surcharges after a stage was inserted after
// stage after (shift +1 from after + 1) or stage was deleted.
template <class Record> void ShiftStagesUp(std::vector<Record>& records, int first)
{
    for (Record& r : records) {
        if (r.GetStageIn() >= first)
            r.SetStageIn(r.GetStageIn() + 1);
        if (r.GetStageOut() >= first)
            r.SetStageOut(r.GetStageOut() + 1);
    }
}

int StageAfterDeletion(int value, int deleted)
{
    if (value == deleted)
        return -1;
    return value > deleted ? value - 1 : value;
}

template <class Record> void ShiftStagesDown(std::vector<Record>& records, int deleted)
{
    for (Record& r : records) {
        r.SetStageIn(StageAfterDeletion(r.GetStageIn(), deleted));
        r.SetStageOut(StageAfterDeletion(r.GetStageOut(), deleted));
    }
}

} // namespace

CKervComAuto::CKervComAuto(IKervAutomationHost& host) : m_host(host) {}

CKervDoc* CKervComAuto::Document() const { return m_docAlive ? m_pDoc : nullptr; }

CKervDoc& CKervComAuto::Doc() const
{
    CKervDoc* doc = Document();
    if (!doc)
        throw KervAutomationError(QStringLiteral("No document is open: call Open first"));
    if (Pelix::BusyGuard::IsBusy())
        throw KervAutomationError(QStringLiteral("Kerv is busy (an analysis is running): try again later"));
    return *doc;
}

KervData& CKervComAuto::Model() const { return Doc().ModelData(); }

double CKervComAuto::Conversion(int dimension) const { return Model().Units().Conversion(dimension); }

void CKervComAuto::Changed()
{
    CKervDoc& doc = Doc();
    doc.SetModifiedFlag();
    if (doc.ResultsExist())
        doc.ConfirmAndDeleteResults(false, false, false, true);
}

// --- Document -----------------------------------------------------------------

void CKervComAuto::Show() { m_host.ShowMainWindow(); }

short CKervComAuto::Open(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw KervAutomationError(QStringLiteral("The file %1 does not exist").arg(path));
    CKervDoc* doc = m_host.OpenDocument(path);
    if (!doc)
        throw KervAutomationError(QStringLiteral("The file %1 could not be opened").arg(path));
    m_pDoc = doc;
    m_docAlive = &doc->Notifier();
    m_sPath = path;
    return 0;
}

short CKervComAuto::Analyse(short stage)
{
    CKervDoc& doc = Doc();
    Pelix::LogEvent(QStringLiteral("Analyse::COM"));
    Item(doc.ModelData().m_stages, stage, "Stage");
    const Pelix::BusyGuard busy;
    // The window's Analyse refuses a model its data check finds errors in: so does this.
    QString report;
    if (doc.AnalyseChecked(nullptr, report) == CheckDataErrors)
        throw KervAutomationError(QStringLiteral("The data check found errors:\r\n") + report);
    doc.SetModifiedFlag();
    return 0;
}

short CKervComAuto::DeleteResults()
{
    Doc().ConfirmAndDeleteResults(false, false, false, true);
    return 0;
}

short CKervComAuto::Save() { return SaveAs(m_sPath); }

short CKervComAuto::SaveAs(const QString& path)
{
    if (!Doc().OnSaveDocument(path))
        throw KervAutomationError(QStringLiteral("The model could not be saved to %1").arg(path));
    return 0;
}

short CKervComAuto::Close()
{
    m_host.CloseDocument(Doc());
    m_pDoc = nullptr;
    m_docAlive.clear();
    return 0;
}

// --- Nodes and node results -------------------------------------------------------

namespace {
const VekKervStage& Stage0(const KervData& model) { return Item(model.m_stages, 0, "Stage"); }

const VekKervResult& StageResult(const KervData& model, int stage)
{
    if (model.m_setResults.empty())
        throw KervAutomationError(QStringLiteral("The model has no results: call Analyse first"));
    return Item(model.m_setResults[0].m_vResults, stage, "Stage result");
}

const VekKervNodeResult& NodeResult(const KervData& model, int node, int stage)
{
    return Item(StageResult(model, stage).m_vNodeResults, node, "Node");
}

const VekKervStrutResult& StrutResult(const KervData& model, int stage, int strut)
{
    return Item(StageResult(model, stage).m_vStrutResults, strut, "Strut");
}
} // namespace

short CKervComAuto::GetNumNodes() { return static_cast<short>(Stage0(Model()).NumNodes()); }
short CKervComAuto::GetNumStages() { return static_cast<short>(Model().m_stages.size()); }

double CKervComAuto::GetNodeLevel(short node)
{
    return Item(Stage0(Model()).m_vNodes, node, "Node").GetLevel() * Conversion(D::Length);
}

double CKervComAuto::GetDisplacement(short node, short stage)
{
    return NodeResult(Model(), node, stage).GetDisplacement() * Conversion(D::Displacement);
}
double CKervComAuto::GetBendingMoment(short node, short stage)
{
    return NodeResult(Model(), node, stage).GetBendingMoment() * Conversion(D::MomentPerRun);
}
double CKervComAuto::GetStrutBendingMoment(short node, short stage)
{
    return NodeResult(Model(), node, stage).GetStrutBendingMoment() * Conversion(D::MomentPerRun);
}
double CKervComAuto::GetShearForce(short node, short stage)
{
    return NodeResult(Model(), node, stage).GetShearForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetStrutShearForce(short node, short stage)
{
    return NodeResult(Model(), node, stage).GetStrutShearForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetLeftVerticalStress(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dVertStressLeft * Conversion(D::Stress);
}
double CKervComAuto::GetLeftHorizontalStress(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dHorizStressLeft * Conversion(D::Stress);
}
double CKervComAuto::GetLeftPorePressure(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dPorePressureLeft * Conversion(D::Stress);
}
double CKervComAuto::GetRightVerticalStress(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dVertStressRight * Conversion(D::Stress);
}
double CKervComAuto::GetRightHorizontalStress(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dHorizStressRight * Conversion(D::Stress);
}
double CKervComAuto::GetRightPorePressure(short node, short stage)
{
    return NodeResult(Model(), node, stage).m_dPorePressureRight * Conversion(D::Stress);
}

// --- Materials --------------------------------------------------------------------

namespace {
// A material value and its conversion; gradients are stress per length.
struct MaterialField
{
    double VekKervMaterial::*field;
    int dimension;       // D::None: raw
    bool perLength;
};
constexpr MaterialField c_unitWeight{&VekKervMaterial::m_dUnitWeight, D::UnitWeight, false};
constexpr MaterialField c_modulus{&VekKervMaterial::m_dEref, D::Stress, false};
constexpr MaterialField c_k0{&VekKervMaterial::m_dKref, D::None, false};
constexpr MaterialField c_phi{&VekKervMaterial::m_dPhi, D::None, false};
constexpr MaterialField c_cohesion{&VekKervMaterial::m_dRefCohesion, D::Stress, false};
constexpr MaterialField c_refLevel{&VekKervMaterial::m_dRefLevel, D::Length, false};
constexpr MaterialField c_cohesionGradient{&VekKervMaterial::m_dCohesionGradient, D::Stress, true};
constexpr MaterialField c_modulusGradient{&VekKervMaterial::m_dEGradient, D::Stress, true};
constexpr MaterialField c_deltaPhi{&VekKervMaterial::m_dWallSoilfric_Ratio, D::None, false};
constexpr MaterialField c_kr{&VekKervMaterial::m_dKratio, D::None, false};

double FieldConversion(const KervData& model, const MaterialField& f)
{
    if (f.dimension == D::None)
        return 1.0;
    const double c = model.Units().Conversion(f.dimension);
    return f.perLength ? c / model.Units().Conversion(D::Length) : c;
}

double GetMaterial(KervData& model, short material, const MaterialField& f)
{
    return Item(model.m_materials, material, "Material").*f.field * FieldConversion(model, f);
}

void SetMaterial(KervData& model, short material, const MaterialField& f, double value)
{
    Item(model.m_materials, material, "Material").*f.field = value / FieldConversion(model, f);
}
} // namespace

short CKervComAuto::GetNumMaterials() { return static_cast<short>(Model().m_materials.size()); }
double CKervComAuto::GetMaterialUnitWeight(short m) { return GetMaterial(Model(), m, c_unitWeight); }
double CKervComAuto::GetMaterialE(short m) { return GetMaterial(Model(), m, c_modulus); }
double CKervComAuto::GetMaterialK0(short m) { return GetMaterial(Model(), m, c_k0); }
double CKervComAuto::GetMaterialPhi(short m) { return GetMaterial(Model(), m, c_phi); }
double CKervComAuto::GetMaterialCohesion(short m) { return GetMaterial(Model(), m, c_cohesion); }
double CKervComAuto::GetMaterialReferenceLevel(short m) { return GetMaterial(Model(), m, c_refLevel); }
double CKervComAuto::GetMaterialCohesionGradient(short m) { return GetMaterial(Model(), m, c_cohesionGradient); }
double CKervComAuto::GetMaterialEGradient(short m) { return GetMaterial(Model(), m, c_modulusGradient); }
double CKervComAuto::GetMaterialDeltaPhiRatio(short m) { return GetMaterial(Model(), m, c_deltaPhi); }
double CKervComAuto::GetMaterialKr(short m) { return GetMaterial(Model(), m, c_kr); }

#define KERV_MATERIAL_SETTER(Method, field)                                                                       \
    short CKervComAuto::Method(short m, double value)                                                             \
    {                                                                                                              \
        SetMaterial(Model(), m, field, value);                                                                     \
        Changed();                                                                                                 \
        return 0;                                                                                                  \
    }
KERV_MATERIAL_SETTER(SetMaterialUnitWeight, c_unitWeight)
KERV_MATERIAL_SETTER(SetMaterialE, c_modulus)
KERV_MATERIAL_SETTER(SetMaterialK0, c_k0)
KERV_MATERIAL_SETTER(SetMaterialPhi, c_phi)
KERV_MATERIAL_SETTER(SetMaterialCohesion, c_cohesion)
KERV_MATERIAL_SETTER(SetMaterialReferenceLevel, c_refLevel)
KERV_MATERIAL_SETTER(SetMaterialCohesionGradient, c_cohesionGradient)
KERV_MATERIAL_SETTER(SetMaterialEGradient, c_modulusGradient)
#undef KERV_MATERIAL_SETTER

void CKervComAuto::SetMaterialDeltaPhiRatio(short m, double value)
{
    SetMaterial(Model(), m, c_deltaPhi, value);
    Changed();
}

void CKervComAuto::SetMaterialKr(short m, double value)
{
    SetMaterial(Model(), m, c_kr, value);
    Changed();
}

QString CKervComAuto::GetMaterialName(short material)
{
    return Item(Model().m_materials, material, "Material", 1).Name();
}

// --- Stage nodes ---------------------------------------------------------------------

namespace {
VekKervStage& StageAt(KervData& model, int stage) { return Item(model.m_stages, stage, "Stage"); }

VekKervNode& NodeAt(KervData& model, int node, int stage)
{
    return Item(StageAt(model, stage).m_vNodes, node, "Node");
}
} // namespace

short CKervComAuto::GetNodeLeftZone(short node, short stage)
{
    return static_cast<short>(NodeAt(Model(), node, stage).GetLeftZone());
}
short CKervComAuto::GetNodeRightZone(short node, short stage)
{
    return static_cast<short>(NodeAt(Model(), node, stage).GetRightZone());
}
short CKervComAuto::SetNodeLeftZone(short node, short stage, short value)
{
    NodeAt(Model(), node, stage).SetLeftZone(value);
    Changed();
    return 0;
}
short CKervComAuto::SetNodeRightZone(short node, short stage, short value)
{
    NodeAt(Model(), node, stage).SetRightZone(value);
    Changed();
    return 0;
}
double CKervComAuto::GetNodeEI(short node, short stage)
{
    return NodeAt(Model(), node, stage).GetEIVal() * Conversion(D::NodeEI);
}
short CKervComAuto::SetNodeEI(short node, short stage, double value)
{
    NodeAt(Model(), node, stage).SetEIVal(value / Conversion(D::NodeEI));
    Changed();
    return 0;
}
void CKervComAuto::SetNodeLeftSpringLength(short stage, short node, double value)
{
    NodeAt(Model(), node, stage).SetLeftSpringLength(value / Conversion(D::Length));
    Changed();
}
void CKervComAuto::SetNodeRightSpringLength(short stage, short node, double value)
{
    NodeAt(Model(), node, stage).SetRightSpringLength(value / Conversion(D::Length));
    Changed();
}
double CKervComAuto::GetNodeLeftSpringLength(short stage, short node)
{
    return NodeAt(Model(), node, stage).GetLeftSpringLength() * Conversion(D::Length);
}
double CKervComAuto::GetNodeRightSpringLength(short stage, short node)
{
    return NodeAt(Model(), node, stage).GetRightSpringLength() * Conversion(D::Length);
}

// --- Stage moduli -----------------------------------------------------------------------

short CKervComAuto::IsEProfileGenerated(short stage)
{
    return StageAt(Model(), stage).m_Analysis.GetGenerate() != 0 ? 1 : 0;
}

namespace {
// Left or right modulus at the rigid boundary: the analysis's value for a generated profile.
double RigidBoundaryE(KervData& model, int stage, bool left)
{
    const VekKervAnalysis& analysis = StageAt(model, stage).m_Analysis;
    if (analysis.GetGenerate() == 0)
        return left ? analysis.m_dELeft : analysis.m_dERight;
    const VekKervCalcDetail& detail = StageResult(model, stage).m_CalcDetail;
    return left ? detail.GetEBLeft() : detail.GetEBRight();
}
} // namespace

double CKervComAuto::GetLeftERigidBoundary(short stage) { return RigidBoundaryE(Model(), stage, true) * Conversion(D::Stress); }
double CKervComAuto::GetRightERigidBoundary(short stage) { return RigidBoundaryE(Model(), stage, false) * Conversion(D::Stress); }
// Modulus gradients are stress per length.
double CKervComAuto::GradientConversion() const { return Conversion(D::Stress) / Conversion(D::Length); }

double CKervComAuto::GetLeftEGradient(short stage)
{
    return StageAt(Model(), stage).m_Analysis.m_dEGradientLeft * GradientConversion();
}
double CKervComAuto::GetRightEGradient(short stage)
{
    return StageAt(Model(), stage).m_Analysis.m_dEGradientRight * GradientConversion();
}
double CKervComAuto::GetLeftResultE(short stage)
{
    return StageResult(Model(), stage).m_CalcDetail.GetEGLeft() * Conversion(D::Stress);
}
double CKervComAuto::GetRightResultE(short stage)
{
    return StageResult(Model(), stage).m_CalcDetail.GetEGRight() * Conversion(D::Stress);
}

#define KERV_ANALYSIS_SETTER(Method, field, conversion)                                                           \
    short CKervComAuto::Method(short stage, double value)                                                         \
    {                                                                                                              \
        StageAt(Model(), stage).m_Analysis.field = value / (conversion);                                           \
        Changed();                                                                                                 \
        return 0;                                                                                                  \
    }
KERV_ANALYSIS_SETTER(SetLeftERigidBoundary, m_dELeft, Conversion(D::Stress))
KERV_ANALYSIS_SETTER(SetRightERigidBoundary, m_dERight, Conversion(D::Stress))
KERV_ANALYSIS_SETTER(SetLeftEGradient, m_dEGradientLeft, GradientConversion())
KERV_ANALYSIS_SETTER(SetRightEGradient, m_dEGradientRight, GradientConversion())
#undef KERV_ANALYSIS_SETTER

void CKervComAuto::SetStageSoilModel(short stage, short model)
{
    if (model < 0 || model > 2)
        throw KervAutomationError(QStringLiteral("Soil model %1 is out of range (0 to 2)").arg(model));
    StageAt(Model(), stage).m_Analysis.SetAnalysisMethod(model);
    Changed();
}

short CKervComAuto::IsAutomationMode() const { return m_host.IsAutomationMode() ? 1 : 0; }

// --- Struts ----------------------------------------------------------------------------

namespace {
VekKervStrut& StrutAt(KervData& model, int strut) { return Item(model.m_struts, strut, "Strut"); }

struct StrutField
{
    double VekKervStrut::*field;
    int dimension;
};
constexpr StrutField c_prestress{&VekKervStrut::m_dPrestress, D::ForcePerRun};
constexpr StrutField c_stiffness{&VekKervStrut::m_dStiffness, D::Stress};
constexpr StrutField c_angle{&VekKervStrut::m_dAngle, D::None};
constexpr StrutField c_leverArm{&VekKervStrut::m_dLeverArm, D::Length};

double StrutConversion(const KervData& model, const StrutField& f)
{
    return f.dimension == D::None ? 1.0 : model.Units().Conversion(f.dimension);
}
double GetStrut(KervData& model, short strut, const StrutField& f)
{
    return StrutAt(model, strut).*f.field * StrutConversion(model, f);
}
void SetStrut(KervData& model, short strut, const StrutField& f, double value)
{
    StrutAt(model, strut).*f.field = value / StrutConversion(model, f);
}
} // namespace

short CKervComAuto::GetNumStruts() { return static_cast<short>(Model().m_struts.size()); }
double CKervComAuto::GetStrutPrestress(short s) { return GetStrut(Model(), s, c_prestress); }
double CKervComAuto::GetStrutStiffness(short s) { return GetStrut(Model(), s, c_stiffness); }
double CKervComAuto::GetStrutAngle(short s) { return GetStrut(Model(), s, c_angle); }
double CKervComAuto::GetStrutLeverArm(short s) { return GetStrut(Model(), s, c_leverArm); }
short CKervComAuto::GetStrutStageIn(short s) { return static_cast<short>(StrutAt(Model(), s).GetStageIn()); }
short CKervComAuto::GetStrutStageOut(short s) { return static_cast<short>(StrutAt(Model(), s).GetStageOut()); }

#define KERV_STRUT_SETTER(Method, field)                                                                          \
    short CKervComAuto::Method(short s, double value)                                                             \
    {                                                                                                              \
        SetStrut(Model(), s, field, value);                                                                        \
        Changed();                                                                                                 \
        return 0;                                                                                                  \
    }
KERV_STRUT_SETTER(SetStrutPrestress, c_prestress)
KERV_STRUT_SETTER(SetStrutStiffness, c_stiffness)
KERV_STRUT_SETTER(SetStrutAngle, c_angle)
KERV_STRUT_SETTER(SetStrutLeverArm, c_leverArm)
#undef KERV_STRUT_SETTER

short CKervComAuto::SetStrutStageIn(short s, short value)
{
    StrutAt(Model(), s).SetStageIn(value);
    Changed();
    return 0;
}
short CKervComAuto::SetStrutStageOut(short s, short value)
{
    StrutAt(Model(), s).SetStageOut(value);
    Changed();
    return 0;
}

short CKervComAuto::GetStrutNode(short strut)
{
    KervData& model = Model();
    const VekKervStrut& s = StrutAt(model, strut);
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0 && Stage0(model).NumNodes() == 0)
        throw KervAutomationError(QStringLiteral("The model has no nodes: call GenerateNodes first"));
    return static_cast<short>(s.GetNodeStrut());
}

void CKervComAuto::SetStrutNode(short strut, short node)
{
    StrutAt(Model(), strut).SetNodeStrut(node);
    Changed();
}

double CKervComAuto::GetStrutForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetStrutForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetStrutHorizontalForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetHorizForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetStrutMoment(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetMoment() * Conversion(D::MomentPerRun);
}
double CKervComAuto::GetStrutMaximumForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetMaxForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetFactoredStrutForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetFactStrutForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetFactoredStrutHorizontalForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetFactHorizForce() * Conversion(D::ForcePerRun);
}
double CKervComAuto::GetFactoredStrutMoment(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetFactMoment() * Conversion(D::MomentPerRun);
}
double CKervComAuto::GetFactoredStrutMaximumForce(short stage, short strut)
{
    return StrutResult(Model(), stage, strut).GetFactMaxForce() * Conversion(D::ForcePerRun);
}

// --- Water ------------------------------------------------------------------------------

namespace {
// The first piezometric point of a side; an error when the side has none.
VekGroundWater::Point& FirstWaterPoint(KervData& model, int stage, bool left)
{
    VekGroundWater& water = StageAt(model, stage).Water(left ? 0 : 1);
    if (water.m_vPoints.empty())
        throw KervAutomationError(QStringLiteral("Stage %1 has no %2 water point")
                                      .arg(stage)
                                      .arg(left ? QStringLiteral("left") : QStringLiteral("right")));
    return water.m_vPoints.front();
}
} // namespace

void CKervComAuto::SetLeftWaterLevel(short stage, double value)
{
    FirstWaterPoint(Model(), stage, true).m_dLevel = value / Conversion(D::Length);
    Changed();
}
void CKervComAuto::SetLeftWaterPressure(short stage, double value)
{
    FirstWaterPoint(Model(), stage, true).m_dPressure = value / Conversion(D::Stress);
    Changed();
}
void CKervComAuto::SetRightWaterLevel(short stage, double value)
{
    FirstWaterPoint(Model(), stage, false).m_dLevel = value / Conversion(D::Length);
    Changed();
}
void CKervComAuto::SetRightWaterPressure(short stage, double value)
{
    FirstWaterPoint(Model(), stage, false).m_dPressure = value / Conversion(D::Stress);
    Changed();
}
double CKervComAuto::GetLeftWaterLevel(short stage)
{
    return FirstWaterPoint(Model(), stage, true).m_dLevel * Conversion(D::Length);
}
double CKervComAuto::GetLeftWaterPressure(short stage)
{
    return FirstWaterPoint(Model(), stage, true).m_dPressure * Conversion(D::Stress);
}
double CKervComAuto::GetRightWaterLevel(short stage)
{
    return FirstWaterPoint(Model(), stage, false).m_dLevel * Conversion(D::Length);
}
double CKervComAuto::GetRightWaterPressure(short stage)
{
    return FirstWaterPoint(Model(), stage, false).m_dPressure * Conversion(D::Stress);
}

short CKervComAuto::GetToeNode(short stage)
{
    KervData& model = Model();
    StageAt(model, stage);
    return static_cast<short>(model.GetToeNode(stage));
}
short CKervComAuto::GetLeftTopNode(short stage) { return static_cast<short>(StageAt(Model(), stage).TopNode(0)); }
short CKervComAuto::GetRightTopNode(short stage) { return static_cast<short>(StageAt(Model(), stage).TopNode(1)); }

// --- Stages ------------------------------------------------------------------------------

void CKervComAuto::InsertStage(short after, const QString& name)
{
    KervData& model = Model();
    VekKervStage copy = StageAt(model, after);
    Changed();
    for (VekKervNode& node : copy.m_vNodes)
        node.SetWallRelax(0.0);
    copy.SetName(name);
    const int position = after + 1;
    model.m_stages.insert(model.m_stages.begin() + position, copy);
    for (int set = 0; set < static_cast<int>(model.m_setResults.size()); ++set)
        model.SetPlotList(position, position, set);
    if (position < static_cast<int>(model.m_stages.size()) - 1) {
        ShiftStagesUp(model.m_struts, position);
        ShiftStagesUp(model.m_surcharges, position);
    }
}

void CKervComAuto::DeleteStage(short stage)
{
    KervData& model = Model();
    StageAt(model, stage);
    if (model.m_stages.size() < 2)
        throw KervAutomationError(QStringLiteral("The last remaining stage cannot be deleted"));
    Changed();
    model.m_stages.erase(model.m_stages.begin() + stage);
    for (int set = 0; set < static_cast<int>(model.m_setResults.size()); ++set) {
        std::vector<int>& plot = model.m_setResults[set].m_vPlotList;
        if (static_cast<int>(plot.size()) > stage)
            plot.erase(plot.begin() + stage);
        model.SetPlotList(0, 0, set);
    }
    ShiftStagesDown(model.m_struts, stage);
    ShiftStagesDown(model.m_surcharges, stage);
}

void CKervComAuto::DeleteLastStage() { DeleteStage(static_cast<short>(Model().m_stages.size() - 1)); }

short CKervComAuto::GetNumResultStages()
{
    const KervData& model = Model();
    return model.m_setResults.empty() ? 0 : static_cast<short>(model.m_setResults[0].m_vResults.size());
}

// --- Nodes ---------------------------------------------------------------------------------

short CKervComAuto::GenerateNodes()
{
    CKervDoc& doc = Doc();
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        throw KervAutomationError(QStringLiteral("The model does not use automatic nodes"));
    const Pelix::BusyGuard busy;
    if (!doc.GenerateNodes())
        throw KervAutomationError(QStringLiteral("The nodes could not be generated"));
    doc.SetModifiedFlag();
    return 0;
}

short CKervComAuto::DeleteNodes()
{
    if (Doc().DeleteNodes(false, true))
        Doc().SetModifiedFlag();
    return 0;
}

// --- Wall loads ------------------------------------------------------------------------------

namespace {
VekKervWallLoad MakeLoad(const QString& name, int stageIn, int stageOut, int distribution, int loadType)
{
    VekKervWallLoad load;
    load.SetName(name);
    load.SetLoadDistribution(distribution);
    load.SetStageIn(stageIn);
    load.SetStageOut(stageOut);
    load.SetLoadType(loadType);
    return load;
}
VekKervWallLoad PointAtLevel(const QString& name, int in, int out, double level, double force, int type)
{
    VekKervWallLoad load = MakeLoad(name, in, out, VekKervWallLoad::PointLoad, type);
    load.m_dTopLevel = level;
    load.m_dLoad = force;
    return load;
}
VekKervWallLoad PointAtNode(const QString& name, int in, int out, int node, double force, int type)
{
    VekKervWallLoad load = MakeLoad(name, in, out, VekKervWallLoad::PointLoad, type);
    load.m_nNode = node;
    load.m_dLoad = force;
    return load;
}
VekKervWallLoad Pressure(const QString& name, int in, int out, int distribution, double top, double bottom,
                         double topPressure, double bottomPressure, int type)
{
    VekKervWallLoad load = MakeLoad(name, in, out, distribution, type);
    load.m_dTopLevel = top;
    load.m_dBaseLevel = bottom;
    load.m_dTopPressure = topPressure;
    load.m_dBasePressure = bottomPressure;
    return load;
}
VekKervWallLoad& LoadAt(KervData& model, int load) { return Item(model.m_wallLoads, load, "Wall load", 1); }
} // namespace

short CKervComAuto::AddPointLoadAtLevel(const QString& name, short in, short out, double level, double force,
                                        short type)
{
    Model().m_wallLoads.push_back(PointAtLevel(name, in, out, level, force, type));
    Changed();
    return 0;
}
short CKervComAuto::AddPointLoadAtNode(const QString& name, short in, short out, short node, double force, short type)
{
    Model().m_wallLoads.push_back(PointAtNode(name, in, out, node, force, type));
    Changed();
    return 0;
}
short CKervComAuto::AddUniformLoad(const QString& name, short in, short out, double top, double bottom,
                                   double pressure, short type)
{
    Model().m_wallLoads.push_back(Pressure(name, in, out, 1, top, bottom, pressure, 0.0, type));
    Changed();
    return 0;
}
short CKervComAuto::AddLinearLoad(const QString& name, short in, short out, double top, double bottom,
                                  double topPressure, double bottomPressure, short type)
{
    Model().m_wallLoads.push_back(Pressure(name, in, out, 2, top, bottom, topPressure, bottomPressure, type));
    Changed();
    return 0;
}
short CKervComAuto::SetPointLoadAtLevel(short load, const QString& name, short in, short out, double level,
                                        double force, short type)
{
    LoadAt(Model(), load) = PointAtLevel(name, in, out, level, force, type);
    Changed();
    return 0;
}
short CKervComAuto::SetPointLoadAtNode(short load, const QString& name, short in, short out, short node,
                                       double force, short type)
{
    LoadAt(Model(), load) = PointAtNode(name, in, out, node, force, type);
    Changed();
    return 0;
}
short CKervComAuto::SetUniformLoad(short load, const QString& name, short in, short out, double top, double bottom,
                                   double pressure, short type)
{
    LoadAt(Model(), load) = Pressure(name, in, out, 1, top, bottom, pressure, 0.0, type);
    Changed();
    return 0;
}
short CKervComAuto::SetLinearLoad(short load, const QString& name, short in, short out, double top, double bottom,
                                  double topPressure, double bottomPressure, short type)
{
    LoadAt(Model(), load) = Pressure(name, in, out, 2, top, bottom, topPressure, bottomPressure, type);
    Changed();
    return 0;
}

KervWallLoadInfo CKervComAuto::GetWallLoad(short load)
{
    const VekKervWallLoad& l = LoadAt(Model(), load);
    return {l.Name(), static_cast<short>(l.GetStageIn()), static_cast<short>(l.GetStageOut()),
            static_cast<short>(l.GetLoadDistribution()), static_cast<short>(l.GetLoadType())};
}
short CKervComAuto::GetWallLoadNode(short load) { return static_cast<short>(LoadAt(Model(), load).m_nNode); }
double CKervComAuto::GetPointLoadLevel(short load) { return LoadAt(Model(), load).m_dTopLevel; }
double CKervComAuto::GetPointLoadForce(short load) { return LoadAt(Model(), load).m_dLoad; }
double CKervComAuto::GetUniformLoadTop(short load) { return LoadAt(Model(), load).m_dTopLevel; }
double CKervComAuto::GetUniformLoadBottom(short load) { return LoadAt(Model(), load).m_dBaseLevel; }
double CKervComAuto::GetUniformLoadPressure(short load) { return LoadAt(Model(), load).m_dTopPressure; }
double CKervComAuto::GetLinearLoadTop(short load) { return GetUniformLoadTop(load); }
double CKervComAuto::GetLinearLoadBottom(short load) { return GetUniformLoadBottom(load); }
double CKervComAuto::GetLinearLoadTopPressure(short load) { return GetUniformLoadPressure(load); }
double CKervComAuto::GetLinearLoadBottomPressure(short load) { return LoadAt(Model(), load).m_dBasePressure; }

short CKervComAuto::DeleteWallLoad(short load)
{
    KervData& model = Model();
    LoadAt(model, load);
    model.m_wallLoads.erase(model.m_wallLoads.begin() + (load - 1));
    Changed();
    return 0;
}

// --- Check and export ------------------------------------------------------------------------

short CKervComAuto::CheckData()
{
    int status = CheckDataClean;
    QString report;
    Doc().CheckData(status, report);
    if (status == CheckDataErrors)
        throw KervAutomationError(QStringLiteral("The data check found errors:\r\n") + report);
    return 0;
}

void CKervComAuto::ExportReport(const QString& path, short notes, short geometry, short soilProperties,
                                short surcharges, short wallLoads, short struts, short, short stageChanges, short,
                                short, short materialLayers, short wallEIProfile, short fullResults)
{
    CKervDoc& doc = Doc();
    doc.m_sExportPath = path;
    doc.m_bPrintSelectionPending = 1;
    doc.m_bSelNotes = notes;
    doc.m_bSelGeometry = geometry;
    doc.m_bSelSoilProperties = soilProperties;
    doc.m_bSelSurcharges = surcharges;
    doc.m_bSelWallLoads = wallLoads;
    doc.m_bSelStruts = struts;
    doc.m_bSelStageChanges = stageChanges;
    doc.m_bSelMaterialLayers = materialLayers;
    doc.m_bSelWallEIProfile = wallEIProfile;
    doc.m_bSelFullResults = fullResults;
    KervData& model = doc.ModelData();
    auto& set = Item(model.m_setResults, doc.m_nCurrentResultSet, "Result set");
    set.m_vPlotList.clear();
    for (int s = 0; s < static_cast<int>(set.m_vResults.size()); ++s)
        set.m_vPlotList.push_back(s);
    KervAutomationExport::WriteReport(doc, path);
}

void CKervComAuto::ExportStageReport(const QString& path, short, short stage)
{
    CKervDoc& doc = Doc();
    doc.m_sExportPath = path;
    doc.m_bPrintSelectionPending = 1;
    doc.m_bSelNotes = doc.m_bSelGeometry = doc.m_bSelSoilProperties = doc.m_bSelSurcharges = 0;
    doc.m_bSelWallLoads = doc.m_bSelStruts = doc.m_bSelMaterialLayers = doc.m_bSelWallEIProfile = 0;
    doc.m_bSelStageChanges = doc.m_bSelFullResults = 1;
    auto& set = Item(doc.ModelData().m_setResults, doc.m_nCurrentResultSet, "Result set");
    Item(set.m_vResults, stage, "Stage result");
    set.m_vPlotList = {stage};
    KervAutomationExport::WriteReport(doc, path);
}

void CKervComAuto::ExportPlot(const QString& path, short stage, short displacement, short pressures, short bending,
                              short shear)
{
    CKervDoc& doc = Doc();
    StageAt(doc.ModelData(), stage);
    doc.m_sExportPath = path;
    doc.m_bPrintSelectionPending = 0;
    doc.m_nCurrentStage = stage;
    doc.m_bPlotDisplacement = displacement;
    doc.m_bPlotPressures = pressures;
    doc.m_bPlotBending = bending;
    doc.m_bPlotShear = shear;
    doc.m_bPlotEnvelope = stage == 0 ? 1 : 0;
    KervAutomationExport::WritePlot(doc, path);
}
