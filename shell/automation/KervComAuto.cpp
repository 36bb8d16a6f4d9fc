#include "shell/automation/KervComAuto.h"

#include "app/AnalysisFailures.h"
#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "app/NameRule.h"
#include "calc/StageDataKind.h"
#include "input/core/EIProfileTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/NodeTables.h"
#include "input/core/StageOperations.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/gui/core/UsageLog.h"
#include "platform/util/Dimension.h"
#include "shell/automation/KervAutomationExport.h"
#include "shell/automation/KervAutomationProgress.h"
#include "app/KervModelSnapshot.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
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
            throw KervAutomationError(
                QStringLiteral("%1 index %2 does not exist: there are none").arg(QLatin1String(what)).arg(index));
        throw KervAutomationError(QStringLiteral("%1 index %2 is out of range (%3 to %4)")
                                      .arg(QLatin1String(what))
                                      .arg(index)
                                      .arg(base)
                                      .arg(count - 1 + base));
    }
    return list[static_cast<size_t>(index - base)];
}

// Refuses a shown value that the field's rule does not accept; where names the record. The field is named with
// its unit, as a table's column is ("E gradient [kPa/m] inf is not a finite number").
void CheckValue(const FieldRule& rule, double shown, const KervData& model, const QString& where)
{
    const QString reason = rule.Refusal(shown, model.Units(), rule.Heading(model.Units()));
    if (!reason.isEmpty())
        throw KervAutomationError(where + QStringLiteral(": ") + reason);
}

// The column's name as the table shows it in the model's units ("Phi (φ) [°]").
template <class Table> QString ColumnOf(CKervDoc& doc, int field)
{
    Table table(doc);
    table.Rebuild();
    return table.ColumnName(field);
}

// Refuses a shown value that the field's rule does not accept, naming the record (where) and the field as the
// table's column shows it.
template <class Table>
void CheckColumnValue(CKervDoc& doc, const FieldRule& rule, int field, double shown, const QString& where)
{
    const Pelix::Data::CUnit& units = doc.ModelData().Units();
    if (!rule.Refusal(shown, units).isEmpty())
        throw KervAutomationError(where + QStringLiteral(": ") + rule.Refusal(shown, units, ColumnOf<Table>(doc, field)));
}

// The same for a value passed as stored (wall loads).
void CheckStoredValue(const FieldRule& rule, double stored, const KervData& model, const QString& where)
{
    const QString reason = rule.RefusalOfStored(stored, model.Units(), rule.Heading(model.Units()));
    if (!reason.isEmpty())
        throw KervAutomationError(where + QStringLiteral(": ") + reason);
}

QString Named(const char* what, int index) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(index); }

// The stored value of a shown one: the value a getter gave (stored x conversion) gives back the stored value
// itself, so that setting back what was read leaves the file's bytes as they were.
double StoredOf(double shown, double conversion, double stored)
{
    return shown == stored * conversion ? stored : shown / conversion;
}

// A record's bytes in the binary form.
template <class Entity> QByteArray RecordBytes(const Entity& entity)
{
    Pelix::FileIO::CDataFile file(Pelix::FileIO::FileType::Binary);
    entity.Write(file);
    return file.Finish();
}

// The model's input records as bytes: an edit that leaves them as they were changed nothing.
QByteArray InputRecords(const KervData& model)
{
    QByteArray bytes;
    const auto add = [&bytes](const auto& list) {
        for (const auto& item : list)
            bytes += RecordBytes(item);
    };
    add(model.m_materials);
    add(model.m_stages);
    add(model.m_struts);
    add(model.m_surcharges);
    add(model.m_wallLoads);
    return bytes + RecordBytes(model.m_nodeGenParams);
}

// The stage and strut an edit names exist in the model as the getters read it, results and all.
void CheckTarget(const KervData& model, const KervEditTarget& target)
{
    if (target.stage)
        Item(model.m_stages, *target.stage, "Stage");
    if (target.strut)
        Item(model.m_struts, *target.strut, "Strut");
}

// A stage or strut the integral-bridge analysis added is none of the model's: refused by an edit, which deletes
// the results and those with them. withResults: the model before that; model: after it.
void RefuseAddedItems(const KervData& withResults, const KervData& model, const KervEditTarget& target)
{
    if (target.stage) {
        const QString refusal = StageOperations::AddedStageRefusal(
            *target.stage, withResults.m_stages[static_cast<std::size_t>(*target.stage)].Name(),
            static_cast<int>(model.m_stages.size()));
        if (!refusal.isEmpty())
            throw KervAutomationError(refusal);
    }
    const int ownStruts = static_cast<int>(model.m_struts.size());
    if (target.strut && *target.strut >= ownStruts)
        throw KervAutomationError(
            QStringLiteral("Strut index %1 was added by the integral-bridge analysis: an edit deletes the results and "
                           "the struts the analysis added with them (%2)")
                .arg(*target.strut)
                .arg(ownStruts == 0 ? QStringLiteral("the model has no struts of its own")
                                    : QStringLiteral("the model's own struts are 0 to %1").arg(ownStruts - 1)));
}

// A stage index of the client's, for an edit's target.
KervEditTarget AtStage(int stage) { return {stage, std::nullopt}; }
// A strut index of the client's, for an edit's target.
KervEditTarget AtStrut(int strut) { return {std::nullopt, strut}; }

} // namespace

CKervComAuto::CKervComAuto(IKervAutomationHost& host) : m_host(host) {}

CKervComAuto::~CKervComAuto() { CloseOwnDocument(); }

void CKervComAuto::CloseOwnDocument()
{
    if (CKervDoc* doc = Document())
        m_host.CloseDocument(*doc);
    m_pDoc = nullptr;
    m_docAlive.clear();
}

CKervDoc* CKervComAuto::Document() const { return m_docAlive ? m_pDoc : nullptr; }

CKervDoc& CKervComAuto::Doc() const
{
    CKervDoc* doc = Document();
    if (!doc)
        throw KervAutomationError(QStringLiteral("No document is open: call Open first"));
    RefuseWhileBusy();
    return *doc;
}

void CKervComAuto::RefuseWhileBusy()
{
    if (Pelix::BusyGuard::IsBusy())
        throw KervAutomationError(QStringLiteral("busy: Kerv is analysing (or doing other long work); try again later"));
}

KervData& CKervComAuto::Model() const { return Doc().ModelData(); }

double CKervComAuto::Conversion(int dimension) const { return Model().Units().Conversion(dimension); }

template <class Edit> void CKervComAuto::Apply(Edit&& edit, KervEditTarget target)
{
    CKervDoc& doc = Doc();
    KervData& model = doc.ModelData();
    CheckTarget(model, target);
    // The edit acts on the model as its user entered it: the results go first (a failed analysis's too), and
    // with them what the analysis changed in the model (the stages and struts an integral-bridge analysis
    // added or changed, generated loads). A refused edit, or one that changes nothing, puts them back.
    std::optional<KervModelSnapshot> withResults;
    if (!model.m_setResults.empty()) {
        withResults.emplace(doc);
        doc.ConfirmAndDeleteResults(false, false, false, true);
        RefuseAddedItems(withResults->Model(), model, target);
    }
    const QByteArray before = InputRecords(model);
    edit();
    if (InputRecords(model) == before)
        return;
    if (withResults)
        withResults->Keep();
    doc.SetModifiedFlag();
}

// --- Document -----------------------------------------------------------------

void CKervComAuto::Show() { m_host.ShowMainWindow(); }

namespace {
// A path from a client: absolute, since a relative one would be taken from Kerv's working folder.
void CheckAbsolute(const QString& path)
{
    if (path.isEmpty())
        throw KervAutomationError(QStringLiteral("No path was given"));
    if (QFileInfo(path).isRelative())
        throw KervAutomationError(QStringLiteral("The path %1 is relative: give an absolute path (Kerv's working "
                                                 "folder is not the client's)")
                                      .arg(path));
}

// Why the analysis of a result set is not complete: its first stage that failed or was not analysed; empty
// when every one of the model's stages has results. The stages an integral-bridge analysis adds after the
// model's own are results too: a failure there fails the analysis.
QString IncompleteAnalysis(const KervData& model, int set, int stages)
{
    const auto& results = model.m_setResults[static_cast<size_t>(set)].m_vResults;
    const QString where = model.m_setResults.size() > 1 ? QStringLiteral(" (result set %1)").arg(set) : QString();
    for (int s = 0; s < std::max(stages, static_cast<int>(results.size())); ++s) {
        if (s >= static_cast<int>(results.size()))
            return QStringLiteral("Stage %1 was not analysed%2").arg(s).arg(where);
        const VekKervResult& result = results[static_cast<size_t>(s)];
        if (result.GetError() != 0) {
            return QStringLiteral("The analysis of stage %1 failed%2 (status %3): %4")
                .arg(s)
                .arg(where)
                .arg(result.GetError())
                .arg(FailureReasons(result).join(QStringLiteral(". ")));
        }
    }
    return {};
}

// Why an analysis that the engine stopped failed: what it said, then each
// factor set's failed stage, named, with the stage's own message (why, and
// what to try), as the window's log has them.
QString FailedAnalysis(const KervData& model, const QStringList& engineErrors)
{
    QStringList lines = engineErrors;
    for (const AnalysisFailure& failure : AnalysisFailures(model))
        lines << failure.Text();
    return QStringLiteral("The analysis failed: ") + lines.join(QStringLiteral("\r\n"));
}
} // namespace

short CKervComAuto::Open(const QString& path)
{
    CheckAbsolute(path);
    const QFileInfo info(path);
    if (info.isDir())
        throw KervAutomationError(QStringLiteral("%1 is a folder, not a data file").arg(path));
    if (!info.isFile())
        throw KervAutomationError(QStringLiteral("The file %1 does not exist").arg(path));
    QString why;
    CKervDoc* doc = m_host.OpenDocument(path, why);
    if (!doc)
        throw KervAutomationError(why.isEmpty() ? QStringLiteral("The file %1 could not be opened").arg(path) : why);
    CloseOwnDocument();
    m_pDoc = doc;
    m_docAlive = &doc->Notifier();
    return 0;
}

short CKervComAuto::Analyse(short stage)
{
    CKervDoc& doc = Doc();
    Pelix::LogEvent(QStringLiteral("Analyse::COM"));
    KervData& model = doc.ModelData();
    Item(model.m_stages, stage, "Stage");
    const int stages = static_cast<int>(model.m_stages.size());
    KervAutomationProgress progress;
    {
        const Pelix::BusyGuard busy;
        m_pRunning = &progress;
        const auto ended = qScopeGuard([this] { m_pRunning = nullptr; });
        // The window's Analyse refuses a model its data check finds errors in: so does this.
        QString report;
        if (doc.AnalyseChecked(&progress, report) == CheckDataErrors) {
            // A toe range says what it wrote instead of an analysis, or why it wrote nothing.
            if (!doc.ToeLevelCopiesRefusal().isEmpty())
                throw KervAutomationError(doc.ToeLevelCopiesRefusal());
            if (!doc.ToeLevelCopies().isEmpty())
                throw KervAutomationError(report.trimmed());
            throw KervAutomationError(QStringLiteral("The data check found errors, so nothing was analysed:\r\n") + report);
        }
    }
    doc.SetModifiedFlag();
    if (!progress.Errors().isEmpty())
        throw KervAutomationError(FailedAnalysis(model, progress.Errors()));
    if (model.m_setResults.empty())
        throw KervAutomationError(QStringLiteral("The analysis made no results"));
    for (int set = 0; set < static_cast<int>(model.m_setResults.size()); ++set) {
        const QString failure = IncompleteAnalysis(model, set, stages);
        if (!failure.isEmpty())
            throw KervAutomationError(failure);
    }
    return 0;
}

void CKervComAuto::StopAnalysis()
{
    if (m_pRunning)
        m_pRunning->RequestStop();
}

short CKervComAuto::DeleteResults()
{
    Doc().ConfirmAndDeleteResults(false, false, false, true);
    return 0;
}

short CKervComAuto::Save() { return SaveAs(Doc().GetPathName()); }

short CKervComAuto::SaveAs(const QString& path)
{
    CKervDoc& doc = Doc();
    CheckAbsolute(path);
    if (QFileInfo(path).isDir())
        throw KervAutomationError(QStringLiteral("%1 is a folder: give the path of a data file").arg(path));
    QString reason;
    if (!doc.OnSaveDocument(path, &reason))
        throw KervAutomationError(QStringLiteral("The model could not be saved to %1: %2")
                                      .arg(path, reason.isEmpty() ? QStringLiteral("its data could not be written") : reason));
    return 0;
}

short CKervComAuto::Close()
{
    Doc();
    CloseOwnDocument();
    return 0;
}

// --- Nodes and node results -------------------------------------------------------

namespace {
const VekKervStage& Stage0(const KervData& model) { return Item(model.m_stages, 0, "Stage"); }

const VekKervResult& StageResult(const KervData& model, int stage)
{
    if (model.m_setResults.empty())
        throw KervAutomationError(QStringLiteral("The model has no results: call Analyse first"));
    const VekKervResult& result = Item(model.m_setResults[0].m_vResults, stage, "Stage result");
    // A failed stage may keep the nodes' values of an unfinished iteration: they are not results.
    if (result.GetError() != 0)
        throw KervAutomationError(QStringLiteral("Stage %1 has no results: its analysis failed (status %2)")
                                      .arg(stage)
                                      .arg(result.GetError()));
    return result;
}

const VekKervNodeResult& NodeResult(const KervData& model, int node, int stage)
{
    return Item(StageResult(model, stage).m_vNodeResults, node, "Node");
}

// A strut of the model that a stage's result does not list (a strut the
// integral-bridge analysis added after that stage ran) carried no force in it.
const VekKervStrutResult& StrutResult(const KervData& model, int stage, int strut)
{
    static const VekKervStrutResult absent{};
    const VekKervResult& result = StageResult(model, stage);
    Item(model.m_struts, strut, "Strut");
    return strut < static_cast<int>(result.m_vStrutResults.size()) ? result.m_vStrutResults[std::size_t(strut)] : absent;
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
    const double stored = NodeResult(Model(), node, stage).m_dPorePressureLeft;
    return Model().AnalysedPorePressure(stage, node, 0, stored) * Conversion(D::Stress);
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
    const double stored = NodeResult(Model(), node, stage).m_dPorePressureRight;
    return Model().AnalysedPorePressure(stage, node, 1, stored) * Conversion(D::Stress);
}

// --- Materials --------------------------------------------------------------------

namespace {
// A material value, the rule of its field (which gives its unit), its column in the Materials table and whether
// calculated earth-pressure coefficients depend on it.
struct MaterialField
{
    double VekKervMaterial::*field;
    const FieldRule& rule;
    int column;
    bool coefficientsDependOnIt = false;
};
using MF = MaterialTable::MaterialField;
const MaterialField c_unitWeight{&VekKervMaterial::m_dUnitWeight, FieldRules::MaterialUnitWeight, MF::UnitWeight};
const MaterialField c_modulus{&VekKervMaterial::m_dEref, FieldRules::MaterialE, MF::E0};
const MaterialField c_k0{&VekKervMaterial::m_dKref, FieldRules::MaterialK0, MF::K0};
const MaterialField c_phi{&VekKervMaterial::m_dPhi, FieldRules::MaterialPhi, MF::Phi, true};
const MaterialField c_cohesion{&VekKervMaterial::m_dRefCohesion, FieldRules::MaterialCohesion, MF::C0};
const MaterialField c_refLevel{&VekKervMaterial::m_dRefLevel, FieldRules::MaterialReferenceLevel, MF::Y0};
const MaterialField c_cohesionGradient{&VekKervMaterial::m_dCohesionGradient, FieldRules::MaterialCohesionGradient,
                                       MF::CGradient};
const MaterialField c_modulusGradient{&VekKervMaterial::m_dEGradient, FieldRules::MaterialEGradient, MF::EGradient};
const MaterialField c_deltaPhi{&VekKervMaterial::m_dWallSoilfric_Ratio, FieldRules::MaterialDeltaPhi, MF::DeltaPhi,
                               true};
const MaterialField c_kr{&VekKervMaterial::m_dKratio, FieldRules::MaterialKr, MF::Kr};

double GetMaterial(KervData& model, short material, const MaterialField& f)
{
    return Item(model.m_materials, material, "Material").*f.field * f.rule.Conversion(model.Units());
}

constexpr int c_calculatedCoefficients = 1; // the material's coefficient mode: Ka, Kp, Kac and Kpc calculated

// Material index material (from 0) is the tables' material material + 1. Calculated coefficients follow a changed
// value they depend on, as the Materials table keeps them.
void SetMaterial(CKervDoc& doc, short material, const MaterialField& f, double value)
{
    VekKervMaterial& m = Item(doc.ModelData().m_materials, material, "Material");
    CheckColumnValue<MaterialTable>(doc, f.rule, f.column, value, m.ItemName(material + 1));
    const double stored = StoredOf(value, f.rule.Conversion(doc.ModelData().Units()), m.*f.field);
    if (stored == m.*f.field)
        return;
    m.*f.field = stored;
    if (f.coefficientsDependOnIt && m.GetIEpc() == c_calculatedCoefficients)
        m.StoreComputedCoefficients();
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
        Apply([&] { SetMaterial(Doc(), m, field, value); });                                                     \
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
    Apply([&] { SetMaterial(Doc(), m, c_deltaPhi, value); });
}

void CKervComAuto::SetMaterialKr(short m, double value)
{
    Apply([&] { SetMaterial(Doc(), m, c_kr, value); });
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

// Node index node (from 0) is the tables' node node + 1; stages count from 0 in the tables too.
QString NodeName(int node, int stage) { return QStringLiteral("Stage %1 node %2").arg(stage).arg(node + 1); }

// An edit of a node's own values, which the analysis of a model that generates its nodes would make again
// (and so lose): refused for such a model.
void CheckNodeEditKept(const KervData& model, int node, int stage)
{
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        throw KervAutomationError(NodeName(node, stage) +
                                  QStringLiteral(": the model generates its nodes from its layers, so Analyse makes "
                                                 "the node values again and would lose this edit; change the "
                                                 "model's layers and wall data instead"));
}

// The node of a node-data edit that the analysis keeps and whose shown value the field's rule accepts (field: the
// table's column); a model that generates its nodes refuses the edit whatever its value.
template <class Table>
VekKervNode& EditableNode(CKervDoc& doc, int node, int stage, const FieldRule& rule, int field, double value)
{
    VekKervNode& n = NodeAt(doc.ModelData(), node, stage);
    CheckNodeEditKept(doc.ModelData(), node, stage);
    CheckColumnValue<Table>(doc, rule, field, value, NodeName(node, stage));
    return n;
}

// The node of a zone edit: a zone is a material number from 1, or 0 for no soil.
VekKervNode& ZoneNode(KervData& model, int node, int stage, int zone)
{
    VekKervNode& n = NodeAt(model, node, stage);
    const int materials = static_cast<int>(model.m_materials.size());
    if (zone < 0 || zone > materials)
        throw KervAutomationError(QStringLiteral("%1: zone %2 names no material (1 to %3, 0 for no soil)")
                                      .arg(NodeName(node, stage))
                                      .arg(zone)
                                      .arg(materials));
    return n;
}

// The material of the layer that holds the level (0 above the first layer).
int MaterialAt(const std::vector<VekLayer>& layers, double level)
{
    int material = 0;
    for (const VekLayer& layer : layers) {
        if (layer.GetTopLevel() < level)
            break;
        material = layer.GetMaterial();
    }
    return material;
}

// The layers of a side with material put from top down to bottom (to the rigid boundary when bottom is not
// finite), top first; soil that nothing lies on (a side's leading "no soil") is no layer at all.
std::vector<VekLayer> LayersWithMaterial(std::vector<VekLayer> layers, double top, double bottom, int material)
{
    const bool toBoundary = !std::isfinite(bottom);
    const int below = toBoundary ? 0 : MaterialAt(layers, bottom);
    std::erase_if(layers, [&](const VekLayer& l) {
        return l.GetTopLevel() <= top && (toBoundary || l.GetTopLevel() >= bottom);
    });
    layers.emplace_back(top, material);
    if (!toBoundary)
        layers.emplace_back(bottom, below);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const VekLayer& a, const VekLayer& b) { return a.GetTopLevel() > b.GetTopLevel(); });
    const auto repeated = std::unique(layers.begin(), layers.end(), [](const VekLayer& a, const VekLayer& b) {
        return a.GetMaterial() == b.GetMaterial();
    });
    layers.erase(repeated, layers.end());
    while (!layers.empty() && layers.front().GetMaterial() == 0)
        layers.erase(layers.begin());
    return layers;
}

// A zone set at a node of a model that generates its nodes: the stage's layers on that side take the material
// over the soil the node carries in the analysis (from halfway to the node above to halfway to the node below),
// so that generating the nodes again keeps the edit. The later stages that shared the stage's soil follow it.
void SetZoneInLayers(CKervDoc& doc, int node, int stage, bool left, int material)
{
    KervData& model = doc.ModelData();
    const std::vector<VekKervNode>& nodes = StageAt(model, stage).m_vNodes;
    const auto level = [&](int k) { return nodes[static_cast<std::size_t>(k)].GetLevel(); };
    const int last = static_cast<int>(nodes.size()) - 1;
    const double top = node == 0 ? level(0) : 0.5 * (level(node - 1) + level(node));
    const double bottom = node == last ? -std::numeric_limits<double>::infinity() : 0.5 * (level(node) + level(node + 1));
    const int side = left ? 0 : 1;
    std::vector<VekLayer> layers = LayersWithMaterial(model.m_stages[stage].Layers(side), top, bottom, material);
    const auto soil = std::find_if(layers.begin(), layers.end(), [](const VekLayer& l) { return l.GetMaterial() != 0; });
    if (soil == layers.end() || std::any_of(soil, layers.end(), [](const VekLayer& l) { return l.GetMaterial() == 0; }))
        throw KervAutomationError(
            NodeName(node, stage) +
            QStringLiteral(": no soil there would leave the %1 side %2, which its layers cannot hold")
                .arg(left ? "left" : "right",
                     soil == layers.end() ? QStringLiteral("without soil") : QStringLiteral("with a void below soil")));
    const int limit = doc.NextStageWithChangeAfter(StageDataKind::SoilZones, stage);
    model.m_stages[stage].Layers(side) = std::move(layers);
    doc.PropagateStageData(StageDataKind::SoilZones, stage, limit);
}

// A zone edit: on a model with nodes entered by hand the node's own value; on one that generates its nodes, its
// stage's layers.
void SetZone(CKervDoc& doc, int node, int stage, bool left, int material)
{
    VekKervNode& n = ZoneNode(doc.ModelData(), node, stage, material);
    if ((left ? n.GetLeftZone() : n.GetRightZone()) == material)
        return;
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        SetZoneInLayers(doc, node, stage, left, material);
    if (left)
        n.SetLeftZone(material);
    else
        n.SetRightZone(material);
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
    Apply([&] { SetZone(Doc(), node, stage, true, value); }, AtStage(stage));
    return 0;
}
short CKervComAuto::SetNodeRightZone(short node, short stage, short value)
{
    Apply([&] { SetZone(Doc(), node, stage, false, value); }, AtStage(stage));
    return 0;
}
double CKervComAuto::GetNodeEI(short node, short stage)
{
    return NodeAt(Model(), node, stage).GetEIVal() * Conversion(D::NodeEI);
}
short CKervComAuto::SetNodeEI(short node, short stage, double value)
{
    Apply([&] {
        VekKervNode& n = EditableNode<DataTable>(Doc(), node, stage, FieldRules::NodeEI, DataTable::EI, value);
        const double stored = StoredOf(value, Conversion(D::NodeEI), n.GetEIVal());
        const QString belowWall =
            FieldRules::BottomNodeEIRefusal(node, StageAt(Model(), stage).NumNodes(), stored, Model().Units());
        if (!belowWall.isEmpty())
            throw KervAutomationError(NodeName(node, stage) + QStringLiteral(": ") + belowWall);
        n.SetEIVal(stored);
    }, AtStage(stage));
    return 0;
}
void CKervComAuto::SetNodeLeftSpringLength(short stage, short node, double value)
{
    Apply([&] {
        VekKervNode& n = EditableNode<SpringLengthsTable>(Doc(), node, stage, FieldRules::SpringLength,
                                                          SpringLengthsTable::Left, value);
        n.SetLeftSpringLength(StoredOf(value, Conversion(D::Length), n.GetLeftSpringLength()));
    }, AtStage(stage));
}
void CKervComAuto::SetNodeRightSpringLength(short stage, short node, double value)
{
    Apply([&] {
        VekKervNode& n = EditableNode<SpringLengthsTable>(Doc(), node, stage, FieldRules::SpringLength,
                                                          SpringLengthsTable::Right, value);
        n.SetRightSpringLength(StoredOf(value, Conversion(D::Length), n.GetRightSpringLength()));
    }, AtStage(stage));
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

// The stage's own modulus at the rigid boundary, the value its setter writes (a generated profile keeps one
// too, unused until the stage's modulus is specified); the analysis's value is in the stage's results.
double CKervComAuto::GetLeftERigidBoundary(short stage)
{
    return StageAt(Model(), stage).m_Analysis.m_dELeft * Conversion(D::Stress);
}
double CKervComAuto::GetRightERigidBoundary(short stage)
{
    return StageAt(Model(), stage).m_Analysis.m_dERight * Conversion(D::Stress);
}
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

#define KERV_ANALYSIS_SETTER(Method, field, rule)                                                                 \
    short CKervComAuto::Method(short stage, double value)                                                         \
    {                                                                                                              \
        Apply(                                                                                                     \
            [&] {                                                                                                  \
                KervData& model = Model();                                                                         \
                VekKervAnalysis& analysis = StageAt(model, stage).m_Analysis;                                      \
                if (&rule != &FieldRules::StageERigidBoundary ||                                                   \
                    !FieldRules::UnreadModulus(analysis.m_nGenerate != 0, value))                                  \
                    CheckValue(rule, value, model, Named("Stage", stage));                                         \
                analysis.field = StoredOf(value, rule.Conversion(model.Units()), analysis.field);                  \
            },                                                                                                     \
            AtStage(stage));                                                                                       \
        return 0;                                                                                                  \
    }
KERV_ANALYSIS_SETTER(SetLeftERigidBoundary, m_dELeft, FieldRules::StageERigidBoundary)
KERV_ANALYSIS_SETTER(SetRightERigidBoundary, m_dERight, FieldRules::StageERigidBoundary)
KERV_ANALYSIS_SETTER(SetLeftEGradient, m_dEGradientLeft, FieldRules::StageEGradient)
KERV_ANALYSIS_SETTER(SetRightEGradient, m_dEGradientRight, FieldRules::StageEGradient)
#undef KERV_ANALYSIS_SETTER

void CKervComAuto::SetStageSoilModel(short stage, short model)
{
    if (model < 0 || model > 2)
        throw KervAutomationError(QStringLiteral("Soil model %1 is out of range (0 to 2)").arg(model));
    Apply([&] { StageAt(Model(), stage).m_Analysis.SetAnalysisMethod(model); }, AtStage(stage));
}

short CKervComAuto::IsAutomationMode() const { return m_host.IsAutomationMode() ? 1 : 0; }

// --- Struts ----------------------------------------------------------------------------

namespace {
VekKervStrut& StrutAt(KervData& model, int strut) { return Item(model.m_struts, strut, "Strut"); }

// Strut index strut (from 0) is the Struts table's strut strut + 1.
QString StrutName(int strut) { return QStringLiteral("Strut %1").arg(strut + 1); }

// A strut value, the rule of its field and its column in the Struts table.
struct StrutField
{
    double VekKervStrut::*field;
    const FieldRule& rule;
    int column;
};
const StrutField c_prestress{&VekKervStrut::m_dPrestress, FieldRules::StrutPrestress, StrutTable::Prestress};
const StrutField c_stiffness{&VekKervStrut::m_dStiffness, FieldRules::StrutStiffness, StrutTable::Stiffness};
const StrutField c_angle{&VekKervStrut::m_dAngle, FieldRules::StrutAngle, StrutTable::Angle};
const StrutField c_leverArm{&VekKervStrut::m_dLeverArm, FieldRules::StrutLeverArm, StrutTable::LeverArm};

double GetStrut(KervData& model, short strut, const StrutField& f)
{
    return StrutAt(model, strut).*f.field * f.rule.Conversion(model.Units());
}
void SetStrut(CKervDoc& doc, short strut, const StrutField& f, double value)
{
    VekKervStrut& s = StrutAt(doc.ModelData(), strut);
    CheckColumnValue<StrutTable>(doc, f.rule, f.column, value, StrutName(strut));
    s.*f.field = StoredOf(value, f.rule.Conversion(doc.ModelData().Units()), s.*f.field);
}

// A strut's or wall load's stages: in from firstIn, out -1 (never removed) or after in; both name a stage.
// A stage outside the stages its column takes is refused as the table's column (inField, outField) refuses it,
// whichever end of the range it passes.
template <class Table>
void CheckStages(CKervDoc& doc, int in, int out, int firstIn, int inField, int outField, const QString& where)
{
    const KervData& model = doc.ModelData();
    const auto refuseOutside = [&](int stage, int first, int field) {
        const QString refusal = KervInputTable::StageRefusal(model, stage, first);
        if (!refusal.isEmpty())
            throw KervAutomationError(where + QStringLiteral(": ") +
                                      Pelix::RecordTable::NamedText(ColumnOf<Table>(doc, field) + QStringLiteral(" %1").arg(stage),
                                                                    refusal));
    };
    refuseOutside(in, firstIn, inField);
    if (out == -1)
        return;
    refuseOutside(out, 1, outField);
    if (out <= in)
        throw KervAutomationError(QStringLiteral("%1: stage out %2 must name a stage after stage in %3 (up to %4), "
                                                 "or be -1 for never")
                                      .arg(where).arg(out).arg(in).arg(static_cast<int>(model.m_stages.size()) - 1));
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
        Apply([&] { SetStrut(Doc(), s, field, value); }, AtStrut(s));                                              \
        return 0;                                                                                                  \
    }
KERV_STRUT_SETTER(SetStrutPrestress, c_prestress)
KERV_STRUT_SETTER(SetStrutStiffness, c_stiffness)
KERV_STRUT_SETTER(SetStrutAngle, c_angle)
KERV_STRUT_SETTER(SetStrutLeverArm, c_leverArm)
#undef KERV_STRUT_SETTER

short CKervComAuto::SetStrutStageIn(short s, short value)
{
    Apply([&] {
        VekKervStrut& strut = StrutAt(Model(), s);
        CheckStages<StrutTable>(Doc(), value, strut.GetStageOut(), 0, StrutTable::SIn, StrutTable::SOut, StrutName(s));
        strut.SetStageIn(value);
    }, AtStrut(s));
    return 0;
}
short CKervComAuto::SetStrutStageOut(short s, short value)
{
    Apply([&] {
        VekKervStrut& strut = StrutAt(Model(), s);
        CheckStages<StrutTable>(Doc(), strut.GetStageIn(), value, 0, StrutTable::SIn, StrutTable::SOut, StrutName(s));
        strut.SetStageOut(value);
    }, AtStrut(s));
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
    Apply([&] {
        KervData& model = Model();
        VekKervStrut& s = StrutAt(model, strut);
        if (model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
            throw KervAutomationError(StrutName(strut) +
                                      QStringLiteral(": the model generates its nodes from its layers, so a strut is "
                                                     "placed by its level, not by a node number"));
        const int nodes = Stage0(model).NumNodes();
        if (node < 0 || node > nodes)
            throw KervAutomationError(StrutName(strut) +
                                      QStringLiteral(": node %1 is out of range (1 to %2, 0 for none)").arg(node).arg(nodes));
        s.SetNodeStrut(node);
        Doc().SyncStrutNodes(false); // the strut's level is its node's
    }, AtStrut(strut));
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

QString WaterName(int stage, bool left)
{
    return QStringLiteral("Stage %1 %2 water").arg(stage).arg(left ? QStringLiteral("left") : QStringLiteral("right"));
}

// The first water point of a side for an edit whose shown value the field's rule accepts.
VekGroundWater::Point& WaterPoint(KervData& model, int stage, bool left, const FieldRule& rule, double value)
{
    VekGroundWater::Point& point = FirstWaterPoint(model, stage, left);
    CheckValue(rule, value, model, WaterName(stage, left));
    return point;
}

VekGroundWater::Point& WaterPressurePoint(KervData& model, int stage, bool left, double value)
{
    VekGroundWater::Point& point = WaterPoint(model, stage, left, FieldRules::WaterPressure, value);
    if (std::fabs(value) > 1e-6)
        throw KervAutomationError(
            WaterName(stage, left) + QStringLiteral(": the first point must have zero pressure, not %1").arg(value));
    return point;
}
} // namespace

void CKervComAuto::SetLeftWaterLevel(short stage, double value)
{
    Apply([&] {
        double& level = WaterPoint(Model(), stage, true, FieldRules::WaterLevel, value).m_dLevel;
        level = StoredOf(value, Conversion(D::Length), level);
    }, AtStage(stage));
}
void CKervComAuto::SetLeftWaterPressure(short stage, double value)
{
    Apply([&] {
        double& pressure = WaterPressurePoint(Model(), stage, true, value).m_dPressure;
        pressure = StoredOf(value, Conversion(D::Stress), pressure);
    }, AtStage(stage));
}
void CKervComAuto::SetRightWaterLevel(short stage, double value)
{
    Apply([&] {
        double& level = WaterPoint(Model(), stage, false, FieldRules::WaterLevel, value).m_dLevel;
        level = StoredOf(value, Conversion(D::Length), level);
    }, AtStage(stage));
}
void CKervComAuto::SetRightWaterPressure(short stage, double value)
{
    Apply([&] {
        double& pressure = WaterPressurePoint(Model(), stage, false, value).m_dPressure;
        pressure = StoredOf(value, Conversion(D::Stress), pressure);
    }, AtStage(stage));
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

namespace {
// Refuses a name that NameRule refuses; what names the item ("Stage", "Wall load 2").
void CheckName(const QString& what, const QString& name)
{
    const QString refusal = NameRule::Refusal(name);
    if (!refusal.isEmpty())
        throw KervAutomationError(what + QStringLiteral(" name ") + refusal);
}
} // namespace

void CKervComAuto::InsertStage(short after, const QString& name)
{
    CheckName(QStringLiteral("Stage"), name);
    Apply(
        [&] {
            KervData& model = Model();
            StageAt(model, after);
            StageOperations::InsertStageCopy(model, after, name);
        },
        AtStage(after));
}

void CKervComAuto::DeleteStage(short stage)
{
    Apply(
        [&] {
            CKervDoc& doc = Doc();
            StageAt(doc.ModelData(), stage);
            if (doc.ModelData().m_stages.size() < 2)
                throw KervAutomationError(QStringLiteral("The last remaining stage cannot be deleted"));
            StageOperations::RemoveStage(doc, stage);
        },
        AtStage(stage));
}

void CKervComAuto::DeleteLastStage() { DeleteStage(static_cast<short>(Model().m_stages.size() - 1)); }

short CKervComAuto::GetNumResultStages()
{
    const KervData& model = Model();
    return model.m_setResults.empty() ? 0 : static_cast<short>(model.m_setResults[0].m_vResults.size());
}

// --- Nodes ---------------------------------------------------------------------------------

namespace {
// The node commands act on generated nodes only; a model of nodes entered by hand refuses them.
void RequireAutomaticNodes(const CKervDoc& doc)
{
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        throw KervAutomationError(QStringLiteral("The model does not use automatic nodes"));
}
} // namespace

short CKervComAuto::GenerateNodes()
{
    CKervDoc& doc = Doc();
    RequireAutomaticNodes(doc);
    Apply([&] {
        const Pelix::BusyGuard busy;
        if (!doc.GenerateNodes())
            throw KervAutomationError(doc.NodesNotGeneratedReason());
    });
    return 0;
}

short CKervComAuto::DeleteNodes()
{
    RequireAutomaticNodes(Doc());
    Apply([this] { Doc().DeleteNodes(false, false); });
    return 0;
}

// --- Wall loads ------------------------------------------------------------------------------

namespace {
// The partial-factor types a wall load may have: the load factors.
constexpr int c_firstLoadType = 6;
constexpr int c_lastLoadType = 41;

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
// The user's wall loads, numbered from 1: the loads an analysis generates (the seismic loads of a seismic last
// stage) are not among them; they are made again by each analysis and go with its results.
std::vector<VekKervWallLoad*> UserLoads(KervData& model)
{
    std::vector<VekKervWallLoad*> loads;
    for (VekKervWallLoad& load : model.m_wallLoads)
        if (!load.GetIsSeismic())
            loads.push_back(&load);
    return loads;
}
VekKervWallLoad& LoadAt(KervData& model, int load)
{
    std::vector<VekKervWallLoad*> loads = UserLoads(model);
    return *Item(loads, load, "Wall load", 1);
}

// A point load's node: from 1, or 0 to place it at its level; only where nodes are entered by hand.
void CheckLoadNode(const KervData& model, int node, const QString& where)
{
    if (model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        throw KervAutomationError(where + QStringLiteral(": the model generates its nodes from its layers, so a point "
                                                         "load is placed by its level, not by a node number"));
    const int nodes = model.m_stages.empty() ? 0 : model.m_stages.front().NumNodes();
    if (const QString refusal = FieldRules::WallLoadNodeRefusal(node, nodes); !refusal.isEmpty())
        throw KervAutomationError(where + QStringLiteral(": ") + refusal);
}

// A wall load as the wall loads table accepts it: applied from stage 1, removed after it or never, a
// load factor type, finite values.
void CheckLoad(CKervDoc& doc, const VekKervWallLoad& load, const QString& where)
{
    const KervData& model = doc.ModelData();
    CheckName(where, load.Name());
    CheckStages<WallLoadsTab>(doc, load.GetStageIn(), load.GetStageOut(), 1, WallLoadsTab::In, WallLoadsTab::Out,
                              where);
    const int type = load.GetLoadType();
    if (type < c_firstLoadType || type > c_lastLoadType)
        throw KervAutomationError(where + QStringLiteral(": load type %1 is not a load factor type (%2 to %3)")
                                              .arg(type)
                                              .arg(c_firstLoadType)
                                              .arg(c_lastLoadType));
    CheckStoredValue(FieldRules::WallLoadLevel, load.m_dTopLevel, model, where);
    if (load.GetLoadDistribution() == VekKervWallLoad::PointLoad) {
        CheckStoredValue(FieldRules::WallLoadForce, load.m_dLoad, model, where);
        return;
    }
    CheckStoredValue(FieldRules::WallLoadLevel, load.m_dBaseLevel, model, where);
    CheckStoredValue(FieldRules::WallLoadPressure, load.m_dTopPressure, model, where);
    CheckStoredValue(FieldRules::WallLoadPressure, load.m_dBasePressure, model, where);
}

// Appends the load (its values stored, in SI units) once it is accepted.
void AppendLoad(CKervDoc& doc, const VekKervWallLoad& load)
{
    CheckLoad(doc, load, QStringLiteral("New wall load"));
    doc.ModelData().m_wallLoads.push_back(load);
}

// Puts the load (its values stored, in SI units) in place of load number index (from 1), which must exist, once
// it is accepted.
void ReplaceLoad(CKervDoc& doc, const VekKervWallLoad& load, int index)
{
    VekKervWallLoad& stored = LoadAt(doc.ModelData(), index);
    CheckLoad(doc, load, Named("Wall load", index));
    // The load as it was given back (what the analysis works out from its values aside) stays as it is.
    VekKervWallLoad same = load;
    same.m_bGenerated = stored.m_bGenerated;
    same.m_vNodeForces = stored.m_vNodeForces;
    same.m_nPointLoadNode = stored.m_nPointLoadNode;
    if (RecordBytes(same) != RecordBytes(stored))
        stored = load;
}
} // namespace

short CKervComAuto::AddPointLoadAtLevel(const QString& name, short in, short out, double level, double force,
                                        short type)
{
    Apply([&] { AppendLoad(Doc(), PointAtLevel(name, in, out, level, force, type)); });
    return 0;
}
short CKervComAuto::AddPointLoadAtNode(const QString& name, short in, short out, short node, double force, short type)
{
    Apply([&] {
        CheckLoadNode(Model(), node, QStringLiteral("New wall load"));
        AppendLoad(Doc(), PointAtNode(name, in, out, node, force, type));
    });
    return 0;
}
short CKervComAuto::AddUniformLoad(const QString& name, short in, short out, double top, double bottom,
                                   double pressure, short type)
{
    Apply([&] { AppendLoad(Doc(), Pressure(name, in, out, 1, top, bottom, pressure, 0.0, type)); });
    return 0;
}
short CKervComAuto::AddLinearLoad(const QString& name, short in, short out, double top, double bottom,
                                  double topPressure, double bottomPressure, short type)
{
    Apply([&] { AppendLoad(Doc(), Pressure(name, in, out, 2, top, bottom, topPressure, bottomPressure, type)); });
    return 0;
}
short CKervComAuto::SetPointLoadAtLevel(short load, const QString& name, short in, short out, double level,
                                        double force, short type)
{
    Apply([&] { ReplaceLoad(Doc(), PointAtLevel(name, in, out, level, force, type), load); });
    return 0;
}
short CKervComAuto::SetPointLoadAtNode(short load, const QString& name, short in, short out, short node,
                                       double force, short type)
{
    Apply([&] {
        LoadAt(Model(), load);
        CheckLoadNode(Model(), node, Named("Wall load", load));
        ReplaceLoad(Doc(), PointAtNode(name, in, out, node, force, type), load);
    });
    return 0;
}
short CKervComAuto::SetUniformLoad(short load, const QString& name, short in, short out, double top, double bottom,
                                   double pressure, short type)
{
    Apply([&] { ReplaceLoad(Doc(), Pressure(name, in, out, 1, top, bottom, pressure, 0.0, type), load); });
    return 0;
}
short CKervComAuto::SetLinearLoad(short load, const QString& name, short in, short out, double top, double bottom,
                                  double topPressure, double bottomPressure, short type)
{
    Apply([&] { ReplaceLoad(Doc(), Pressure(name, in, out, 2, top, bottom, topPressure, bottomPressure, type), load); });
    return 0;
}

KervWallLoadInfo CKervComAuto::GetWallLoad(short load)
{
    const VekKervWallLoad& l = LoadAt(Model(), load);
    return {l.Name(), static_cast<short>(l.GetStageIn()), static_cast<short>(l.GetStageOut()),
            static_cast<short>(l.GetLoadDistribution()), static_cast<short>(l.GetLoadType())};
}
short CKervComAuto::GetWallLoadNode(short load) { return static_cast<short>(LoadAt(Model(), load).m_nNode); }
// Wall-load values are read as stored, in SI units, whatever the model's units.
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
    Apply([&] {
        KervData& model = Model();
        const VekKervWallLoad* erased = &LoadAt(model, load);
        std::erase_if(model.m_wallLoads, [erased](const VekKervWallLoad& l) { return &l == erased; });
    });
    return 0;
}

// --- Check and export ------------------------------------------------------------------------

short CKervComAuto::CheckData()
{
    CKervDoc& doc = Doc();
    int status = CheckDataClean;
    QString report;
    {
        // Analyse's own check (nodes generated, the model without results), on the model as it is: what it
        // changes goes back. A model with a range of toe levels would write its copies: it is checked as it is.
        const KervModelSnapshot unchanged(doc);
        if (doc.AnalysesToeLevelCopiesInstead())
            doc.CheckData(status, report);
        else
            status = doc.PrepareAndCheck(report);
    }
    if (status == CheckDataErrors)
        throw KervAutomationError(QStringLiteral("The data check found errors:\r\n") + report);
    return 0;
}

namespace {
// Writes the report of the current result set's stages. The report shows the stages of the set's plot list and the
// set's own generated loads; afterwards the model is as it was (Save writes it), whether the report was written or
// not.
void WriteReportOfStages(CKervDoc& doc, const QString& path, std::vector<int> stages)
{
    const KervModelSnapshot unchanged(doc);
    doc.ModelData().m_setResults[static_cast<std::size_t>(doc.m_nCurrentResultSet)].m_vPlotList = std::move(stages);
    KervAutomationExport::WriteReport(doc, path);
}
} // namespace

void CKervComAuto::ExportReport(const QString& path, short notes, short geometry, short soilProperties,
                                short surcharges, short wallLoads, short struts, short, short stageChanges, short,
                                short, short materialLayers, short wallEIProfile, short fullResults)
{
    CKervDoc& doc = Doc();
    CheckAbsolute(path);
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
    const auto& set = Item(doc.ModelData().m_setResults, doc.m_nCurrentResultSet, "Result set");
    std::vector<int> stages(set.m_vResults.size());
    std::iota(stages.begin(), stages.end(), 0);
    WriteReportOfStages(doc, path, std::move(stages));
}

void CKervComAuto::ExportStageReport(const QString& path, short, short stage)
{
    CKervDoc& doc = Doc();
    CheckAbsolute(path);
    doc.m_sExportPath = path;
    doc.m_bPrintSelectionPending = 1;
    doc.m_bSelNotes = doc.m_bSelGeometry = doc.m_bSelSoilProperties = doc.m_bSelSurcharges = 0;
    doc.m_bSelWallLoads = doc.m_bSelStruts = doc.m_bSelMaterialLayers = doc.m_bSelWallEIProfile = 0;
    doc.m_bSelStageChanges = doc.m_bSelFullResults = 1;
    const auto& set = Item(doc.ModelData().m_setResults, doc.m_nCurrentResultSet, "Result set");
    Item(set.m_vResults, stage, "Stage result");
    WriteReportOfStages(doc, path, {stage});
}

void CKervComAuto::ExportPlot(const QString& path, short stage, short displacement, short pressures, short bending,
                              short shear)
{
    CKervDoc& doc = Doc();
    CheckAbsolute(path);
    StageAt(doc.ModelData(), stage);
    doc.m_sExportPath = path;
    doc.m_bPrintSelectionPending = 0;
    doc.m_nCurrentStage = stage;
    // The plot draws the shown set's own generated loads; afterwards the model is as it was (the stage plotted
    // stays the shown one).
    const KervModelSnapshot unchanged(doc);
    doc.m_bPlotDisplacement = displacement;
    doc.m_bPlotPressures = pressures;
    doc.m_bPlotBending = bending;
    doc.m_bPlotShear = shear;
    doc.m_bPlotEnvelope = stage == 0 ? 1 : 0;
    KervAutomationExport::WritePlot(doc, path);
}
