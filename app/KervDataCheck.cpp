/*
 * Checks a retaining wall model before it is analysed and gathers the findings as report text, a
 * list of error lines and a status that, within one run, only worsens from clean through warnings
 * to errors. Run clears these and calls the checks in a fixed order: stored values, names and
 * references first, then materials, nodes, stages, loads, factors and the special analyses. It
 * stops early when stages or nodes are missing, because later checks index stage 0 and its nodes
 * directly. RunOnStabilityInputs is a shorter pass over ground, loads, materials and factor sets
 * that looks at no nodes. The checks leave the model as it is, except that a stray EI at a stage's
 * bottom node is set to 0, which m_bModelChanged then tells.
 */
#include "app/KervDataCheck.h"
#include "app/NameRule.h"

#include "app/FieldRules.h"
#include "app/KervDoc.h"
#include "platform/fileio/FieldIO.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"
#include "platform/util/LimitText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

using namespace Pelix::Data;
using Pelix::VekGlobal::FactorParam;
using Pelix::VekGlobal::FactorSetType;
using Pelix::VekGlobal::FactorType;
namespace D = Pelix::Dimension;

namespace {

// Append closes each text with this pair. Several longer messages carry the same pair inside them,
// so one finding can fill more than one line of the report.
const QString kLineEnd = QStringLiteral("\r\n");

// Below this a node's EI means no wall.
constexpr double kNoWallEI = 1e-4;
// Stands for a side that holds no soil. It lies below any real level, so std::max gives way to the
// first layer found, and CheckStrutAngles then sees such a side as the lower of the two.
constexpr double kNoLevel = -9e99;
// The fewest elements a wall can be analysed in. Fewer cannot follow its
// bending: one element carries no moment between a prop and a free toe, two
// only the one value at the node they share. The propped example wall (10 m,
// propped at its top, dug 5 m) gives a largest moment of 0, 168 and 188
// kN·m/m in 1, 3 and 5 elements against 184 on a fine mesh: three are the
// least that show its bending, and a mesh fit to sign off has many more.
constexpr int kMinWallElements = 3;

// Both bounds count as inside. A NaN fails both comparisons and so does not count as outside.
bool OutOf(double value, double low, double high) { return value < low || value > high; }

// tan(phi) is a friction coefficient only for 0 <= phi < 90 degrees.
bool PhiIsAnAngleOfFriction(const VekKervMaterial& m) { return m.GetPhi() >= 0.0 && m.GetPhi() < 90.0; }

// The format must hold exactly one integer conversion, %d or %i, because it is filled by printf
// rules and not by QString's %1 placeholders.
QString Numbered(const char* format, int number) { return QString::asprintf(format, number); }

// "stage 1", "stages 1 and 2", "stages 0 to 3" (a run of three or more), "stages 0, 2 and 5".
QString StagesText(const std::vector<int>& stages)
{
    // The list must not be empty and must rise without repeats, as it does when a caller walks the
    // stages in order: front and back are taken for the lowest and highest stage.
    if (stages.size() == 1)
        return QStringLiteral("stage %1").arg(stages.front());
    // A rising list has no gaps when its span equals its length. Stages 0, 1, 2, 3 give 3 - 0 + 1
    // = 4, the size, and read "stages 0 to 3"; stages 0, 2, 5 give 6 against a size of 3 and are
    // listed one by one.
    if (stages.size() >= 3 && stages.back() - stages.front() + 1 == static_cast<int>(stages.size()))
        return QStringLiteral("stages %1 to %2").arg(stages.front()).arg(stages.back());
    QStringList numbers;
    for (int stage : stages)
        numbers << QString::number(stage);
    // The last number is taken off the list so that only the others are joined by commas: 0, 2, 5
    // becomes "0, 2" and "5".
    const QString last = numbers.takeLast();
    return QStringLiteral("stages %1 and %2").arg(numbers.join(QStringLiteral(", ")), last);
}

// The soil model is analysed as Mindlin unless it is ZENF (0) or springs (2).
bool IsSprings(int soilModel) { return soilModel == 2; }
bool IsMindlin(int soilModel) { return soilModel != 0 && !IsSprings(soilModel); }

// The highest top level of the side's layers that hold a material.
double HighestSoilLevel(const VekKervStage& stage, int side)
{
    // A layer of material 0 is no soil and does not count, however high it lies. With no soil on
    // the side the start value is returned.
    double highest = kNoLevel;
    for (const VekLayer& layer : stage.Layers(side))
        if (layer.GetMaterial() != 0)
            highest = std::max(highest, layer.GetTopLevel());
    return highest;
}

// Side 0 is the left and side 1 the right, here as in every loop over the sides below.
double SofteningDepth(const VekKervStage& stage, int side)
{
    return side == 0 ? stage.m_Analysis.m_dSofteningDepthLeft : stage.m_Analysis.m_dSofteningDepthRight;
}

double StrengthRetention(const VekKervStage& stage, int side)
{
    return side == 0 ? stage.m_Analysis.m_dStrengthRetentionLeft : stage.m_Analysis.m_dStrengthRetentionRight;
}

// The exact comparison comes first because two equal infinities differ by NaN, which the tolerance
// test would call different. Otherwise the tolerance is an absolute 1e-6 in stored units, and a
// NaN equals nothing, not even another NaN.
bool SameValue(double a, double b) { return a == b || std::abs(a - b) < 1e-6; }

// Both the depth and the strength retention must have stayed the same. A change to either one is
// enough for CheckSoftening to take the softening as reconsidered for the stage.
bool SofteningUnchanged(const VekKervStage& before, const VekKervStage& now, int side)
{
    return SameValue(SofteningDepth(before, side), SofteningDepth(now, side)) &&
           SameValue(StrengthRetention(before, side), StrengthRetention(now, side));
}

// Smallest and largest distance between neighbouring node levels, in single precision.
struct NodeSpacing
{
    // With fewer than two nodes these start values are what SpacingOf returns: a huge smallest and
    // a zero largest, so neither the duplicate test nor the uneven spacing test fires.
    float smallest = 9999.0f;
    float largest = 0.0f;
};

NodeSpacing SpacingOf(const std::vector<VekKervNode>& nodes)
{
    NodeSpacing spacing;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        // Only neighbours in the list are compared, and the absolute value makes the result the
        // same whichever way the levels run. The subtraction is done in double precision and only
        // its result is rounded to float.
        const float d = static_cast<float>(std::abs(nodes[i - 1].m_dLevel - nodes[i].m_dLevel));
        spacing.smallest = std::min(spacing.smallest, d);
        spacing.largest = std::max(spacing.largest, d);
    }
    return spacing;
}

// The limit is so small that only nodes at practically the same number are caught. Nodes that are
// apart but still within one level are left to CheckNodesOneLevel.
bool HasCoincidentNodes(const std::vector<VekKervNode>& nodes) { return SpacingOf(nodes).smallest < 1e-10f; }

} // namespace

KervDataCheck::KervDataCheck(CKervDoc& doc) : m_doc(doc), m_model(doc.ModelData()) {}

// ---------------------------------------------------------------- findings

void KervDataCheck::Append(const QString& text) { m_sReport += text + kLineEnd; }

// An error goes both into the report and into m_errors, and sets the status whatever it was
// before. Nothing but Start lowers it again.
void KervDataCheck::Error(const QString& line)
{
    Append(line);
    m_errors << line;
    m_nStatus = CheckDataErrors;
}

void KervDataCheck::Error(const QStringList& lines)
{
    for (const QString& line : lines)
        Error(line);
}

void KervDataCheck::Warning(const QString& line)
{
    Append(line);
    // Only a clean status is raised, so a warning that follows an error cannot hide it. Warnings
    // go into the report alone and not into m_errors.
    if (m_nStatus == CheckDataClean)
        m_nStatus = CheckDataWarnings;
}

void KervDataCheck::Warning(const QStringList& lines)
{
    for (const QString& line : lines)
        Warning(line);
}

// ---------------------------------------------------------------- model terms

int KervDataCheck::StageCount() const { return static_cast<int>(m_model.m_stages.size()); }

// The design code is kept with the node generation data as its factor set type. A value of 0 means
// that none is chosen, and the factor checks then have little or nothing to do.
int KervDataCheck::DesignCode() const { return m_model.m_nodeGenParams.GetFactorSetType(); }

// The seismic checks of materials, loads and factor types all hang on the last stage alone; an
// earlier stage is not asked about.
bool KervDataCheck::LastStageSeismic() const { return m_model.IsStageSeismic(LastStage()); }

// Layers and node zones number materials from 1, with 0 for no soil, while the vector counts from
// 0. Number 2 is therefore m_materials[1], and 0, a negative number or one past the end gives a
// null pointer, which callers must test.
const VekKervMaterial* KervDataCheck::Material(int number) const
{
    if (number < 1 || number > static_cast<int>(m_model.m_materials.size()))
        return nullptr;
    return &m_model.m_materials[number - 1];
}

QString KervDataCheck::MaterialItem(int number) const
{
    // The number may refer to no material: the name is then empty, as it is for a name of blanks,
    // and the text falls back to "Material 9". Material 2 named "Sand" reads "Material 2 (Sand)".
    const QString name = Material(number) ? Material(number)->Name().trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Material %1").arg(number) : QStringLiteral("Material %1 (%2)").arg(number).arg(name);
}

// Values are stored in the model's base units and multiplied here into the user's. A stored 9810
// with a conversion of 0.001 is shown as 9.81 followed by the unit's label; six significant digits
// are kept.
QString KervDataCheck::Shown(double stored, int dimension) const
{
    const Pelix::Data::CUnit& units = m_model.Units();
    return QStringLiteral("%1 %2").arg(QString::number(stored * units.Conversion(dimension), 'g', 6), units.Label(dimension));
}

QString KervDataCheck::ShownLevel(double level) const { return LevelWithDecimals(level, 3); }

QString KervDataCheck::FineLevel(double level) const { return LevelWithDecimals(level, 4); }

QString KervDataCheck::LevelWithDecimals(double level, int decimals) const
{
    const Pelix::Data::CUnit& units = m_model.Units();
    return QStringLiteral("%1 %2").arg(QString::number(level * units.Conversion(D::Length), 'f', decimals),
                                       units.Label(D::Length));
}

// The node is an index from 0 but is printed from 1, as the user's tables number it, so index 0
// reads "node 1". Both the stage and the node must exist, since neither is tested here.
QString KervDataCheck::NodeAt(int n, int node) const
{
    return QStringLiteral("node %1 (at %2)").arg(node + 1).arg(ShownLevel(m_model.m_stages[n].m_vNodes[node].m_dLevel));
}

// A zone without a material, such as 0, is not undrained. For a real material every drainage value
// but 1 counts, which is wider than the test for 2 that CheckMaterials and CheckUndrainedMaterials
// use.
bool KervDataCheck::IsUndrainedZone(int zone) const
{
    const VekKervMaterial* material = Material(zone);
    return material && material->GetDrain_Undrain() != 1;
}

// ---------------------------------------------------------------- the checks in order

void KervDataCheck::Start()
{
    // The results of an earlier run are dropped here, so one object can check the model again
    // after it has been edited.
    m_nStatus = CheckDataClean;
    m_sReport.clear();
    m_errors.clear();
    m_bModelChanged = false;
}

void KervDataCheck::Run()
{
    Start();
    // Two stages are the least the rest can work with: later checks read m_stages[0] without
    // asking, and the wall checks begin at stage 1.
    if (!CheckStageCount())
        return;
    // Blank and infinite values are named here first. The range checks that follow skip values
    // that are not finite and add no second message about them.
    CheckStoredValues();
    CheckNamesOneLine();
    CheckNodeCounts();
    CheckReferences();
    CheckCodes();
    CheckMaterials();
    // Either refusal ends the run, and CheckNodes is not called at all when the coefficients
    // already clash with the factors. Without nodes in stage 0 the stage, strut and spacing checks
    // would have nothing to index.
    if (!CheckUserCoefficientsWithFactors() || !CheckNodes())
        return;
    // From here on every check runs whatever the ones before it found, so that one pass names as
    // many problems as possible.
    CheckStages();
    CheckWeightlessSoilUnderWater();
    CheckSoilLighterThanWater();
    CheckStruts();
    CheckWallLoadsOnWall();
    CheckLoadsAfterStageZero();
    CheckSeismicStage();
    CheckFactorTypes();
    CheckFactorSets();
    CheckSomeFactorSetRuns();
    CheckNodeSpacing();
    NoteLengthenedMaxElement();
    CheckUndrainedMaterials();
    AppendFactorAdvice();
    CheckFactoredPhi();
    CheckIntegralBridge();
    CheckStrutAngles();
}

// Only what lies in the ground, loads, materials and factor sets is checked. Neither the number of
// stages nor the nodes are looked at, so a model with stage 0 alone, or with no nodes generated
// yet, passes through without those errors.
void KervDataCheck::RunOnStabilityInputs()
{
    Start();
    CheckStoredMaterials();
    for (int n = 0; n < StageCount(); ++n) {
        // CheckGroundRecords is called on its own instead of CheckStageRecords, which leaves node
        // data and the wall EI profile out of this pass.
        CheckGroundRecords(n);
        CheckWater(n);
        CheckWaterOrder(n);
        CheckLayerOrder(n);
    }
    CheckStoredLoads();
    CheckStoredFactorSets();
    CheckReferences();
    // With both flags false only unit weight, strength angles, pressure coefficients, cohesion and
    // reference level are held to their ranges. E, K0, Kr, the shape factor and the seismic values
    // are passed over.
    for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i)
        CheckMaterialRanges(m_model.m_materials[i - 1], i, false, false);
    CheckFactorSets();
}

bool KervDataCheck::CheckStageCount()
{
    if (StageCount() >= 2)
        return true;
    Error(QStringLiteral("ERROR : There is only Stage 0 - please add another stage."));
    return false;
}

void KervDataCheck::CheckStoredValue(const QString& problem, const QString& item)
{
    // An empty text means that the value was accepted, so callers can hand over a rule's answer
    // without looking at it. Item and problem go in through one arg call: chained calls could take
    // a "%2" inside a material's name for a placeholder.
    if (!problem.isEmpty())
        Error(QStringLiteral("ERROR : %1: %2").arg(item, problem));
}

// A finite value outside the range its field accepts wherever it is typed.
void KervDataCheck::CheckStoredRange(const FieldRule& rule, double stored, const QString& item)
{
    // A NaN or an infinity has no place in a range and is passed over here without a finding;
    // StorageProblem and CheckFinite are the checks that deal with such values.
    if (std::isfinite(stored))
        CheckStoredValue(rule.RefusalOfStored(stored, m_model.Units()), item);
}

void KervDataCheck::CheckStoredMaterials()
{
    for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i) {
        const VekKervMaterial& m = m_model.m_materials[i - 1];
        const QString item = QStringLiteral("Material %1 - %2").arg(QString::number(i), m.Name());
        CheckStoredValue(Pelix::FileIO::StorageProblem(m), item);
    }
}

void KervDataCheck::CheckStoredValues()
{
    using Pelix::FileIO::StorageProblem;
    CheckStoredMaterials();
    for (int n = 0; n < StageCount(); ++n) {
        // CheckStageRecords returns true when it has already named a bad value by table, side and
        // row. The stage as a whole is questioned only when it found none, so that one bad value
        // is not reported twice.
        if (!CheckStageRecords(n))
            CheckStoredValue(StorageProblem(m_model.m_stages[n]), QStringLiteral("Stage %1").arg(n));
        CheckAnalysisSettings(n);
        CheckConvergenceControl(n);
    }
    CheckStoredLoads();
    CheckStoredFactorSets();
    CheckStoredValue(StorageProblem(m_model.m_nodeGenParams), QStringLiteral("Node generation data"));
    const VekKervNodeGenParam& generation = m_model.m_nodeGenParams;
    // Nodes by hand are held to the same limit (CheckNodeCounts).
    CheckStoredRanges(QStringLiteral("Node generation data"),
                      {{FieldRules::ElementRatio, generation.m_dElementRatio, "ElementRatio"},
                       {FieldRules::MaxElementLength, generation.m_dMaxElementLength, "MaxElementLength"},
                       {FieldRules::MaxNodes, static_cast<double>(generation.m_nMaxNodes), "MaxNodes"}});
    // The number of toe intervals matters only to a toe level that varies. With a fixed toe a
    // leftover number is not refused.
    if (generation.IsVaryingToeLevel())
        CheckStoredRange(FieldRules::ToeIntervals, generation.m_nToeIntervals,
                         QStringLiteral("Node generation data (ToeIntervals)"));
    CheckStoredValue(StorageProblem(m_model.m_integralBridgeData), QStringLiteral("Integral bridge data"));
}

void KervDataCheck::CheckStoredLoads()
{
    using Pelix::FileIO::StorageProblem;
    for (std::size_t j = 0; j < m_model.m_struts.size(); ++j) {
        // Struts, loads and materials are numbered from 1 in messages, although the vectors count
        // from 0. Stages keep their own numbers, which begin at 0.
        const QString item = QStringLiteral("Strut %1").arg(j + 1);
        const VekKervStrut& strut = m_model.m_struts[j];
        CheckStoredValue(StorageProblem(strut), item);
        // With generated nodes a strut stands at its own level, else at its node's.
        if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
            CheckStoredRanges(item, {{FieldRules::Level, strut.m_dLevelStrut, "LevelStrut"}});
        CheckStoredRanges(item, {{FieldRules::StrutStiffness, strut.m_dStiffness, "Stiffness"},
                                 {FieldRules::StrutAngle, strut.m_dAngle, "Angle"},
                                 {FieldRules::StrutLeverArm, strut.m_dLeverArm, "LeverArm"}});
    }
    for (std::size_t k = 0; k < m_model.m_surcharges.size(); ++k) {
        const VekSurcharge& surcharge = m_model.m_surcharges[k];
        CheckStoredValue(StorageProblem(surcharge), QStringLiteral("Surcharge %1").arg(k + 1));
        CheckStoredRanges(QStringLiteral("Surcharge %1").arg(k + 1), {{FieldRules::Level, surcharge.GetLevelLoad(), "LevelLoad"}});
        // Its own factor (LoadFactoring 2), as the Surcharges table takes it.
        if (surcharge.GetLoadFactoring() == 2)
            CheckStoredRange(FieldRules::PartialFactor, surcharge.GetLoadFactor(),
                             QStringLiteral("Surcharge %1 (its own load factor, LoadFactor)").arg(k + 1));
        // A strip needs where it starts, how wide it is and its Ks, which scales
        // its elastic horizontal stress: the -1 a record holds until each is
        // given marks a uniform load (and a Ks of -1 would turn that stress round).
        if (surcharge.GetIsUniformLoad() == 0) {
            // The item's text says that the load is a strip, because the three values checked next
            // are refused for a strip only and are left alone for a uniform load.
            const QString strip = QStringLiteral("Surcharge %1 (a strip)").arg(k + 1);
            CheckStoredRange(FieldRules::SurchargeOffset, surcharge.m_dOffsetLoad, strip);
            CheckStoredRange(FieldRules::SurchargeWidth, surcharge.m_dWidthLoad, strip);
            CheckStoredRange(FieldRules::SurchargeKs, surcharge.m_dKs, strip);
        }
    }
    for (std::size_t k = 0; k < m_model.m_wallLoads.size(); ++k) {
        const QString item = QStringLiteral("Wall load %1").arg(k + 1);
        CheckStoredValue(StorageProblem(m_model.m_wallLoads[k]), item);
        CheckStoredRange(FieldRules::WallLoadLevel, m_model.m_wallLoads[k].m_dTopLevel, item);
        CheckStoredRange(FieldRules::WallLoadLevel, m_model.m_wallLoads[k].m_dBaseLevel, item);
    }
}

// Every name is printed within a line of the report and the runner: one read
// from a file with a line break is refused as it is on entry.
void KervDataCheck::CheckNamesOneLine()
{
    // LineBreakRefusal gives an empty text for an accepted name. The same rule serves stages,
    // materials and wall loads, and stage 0's name is checked with the rest.
    const auto check = [this](const QString& item, const QString& name) {
        if (const QString refusal = NameRule::LineBreakRefusal(name); !refusal.isEmpty())
            Error(QStringLiteral("ERROR : %1: %2").arg(item, refusal));
    };
    for (int n = 0; n < StageCount(); ++n)
        check(QStringLiteral("Stage %1").arg(n), m_model.m_stages[static_cast<std::size_t>(n)].Name());
    for (std::size_t i = 0; i < m_model.m_materials.size(); ++i)
        check(QStringLiteral("Material %1").arg(i + 1), m_model.m_materials[i].Name());
    for (std::size_t k = 0; k < m_model.m_wallLoads.size(); ++k)
        check(QStringLiteral("Wall load %1").arg(k + 1), m_model.m_wallLoads[k].Name());
}

void KervDataCheck::CheckStoredFactorSets()
{
    for (const VekPartialFactorSet& set : m_model.m_factorSets)
        CheckStoredValue(Pelix::FileIO::StorageProblem(set), QStringLiteral("Partial factor set %1").arg(set.Name()));
}

void KervDataCheck::CheckStoredRanges(const QString& record, std::initializer_list<StoredField> fields)
{
    // The stored field's name is added to the record, so the strut record "Strut 2" with the field
    // Angle leads to a message that begins "ERROR : Strut 2 (Angle):". One record can give several
    // errors, one for each refused field.
    for (const StoredField& f : fields)
        CheckStoredRange(f.rule, f.stored, QStringLiteral("%1 (%2)").arg(record, QLatin1String(f.field)));
}

void KervDataCheck::CheckAnalysisSettings(int n)
{
    namespace R = FieldRules;
    const VekKervAnalysis& a = m_model.m_stages[n].m_Analysis;
    // Each side's modulus is tested on its own and only where the stage reads it: UnreadModulus is
    // told whether the stage's values are generated. The wall relaxation and softening values
    // below are tested in every stage.
    for (const auto& [modulus, field] : {std::pair{a.m_dELeft, "ELeft"}, std::pair{a.m_dERight, "ERight"}})
        if (!R::UnreadModulus(a.m_nGenerate != 0, modulus))
            CheckStoredRanges(QStringLiteral("Stage %1, analysis data").arg(n), {{R::StageERigidBoundary, modulus, field}});
    CheckStoredRanges(QStringLiteral("Stage %1, analysis data").arg(n),
                      {{R::WallRelaxation, a.m_dWallRelaxation, "WallRelaxation"},
                       {R::SofteningDepth, a.m_dSofteningDepthLeft, "SofteningDepthLeft"},
                       {R::SofteningDepth, a.m_dSofteningDepthRight, "SofteningDepthRight"},
                       {R::StrengthRetention, a.m_dStrengthRetentionLeft, "StrengthRetentionLeft"},
                       {R::StrengthRetention, a.m_dStrengthRetentionRight, "StrengthRetentionRight"}});
}

// Each stage is iterated until both tolerances are met or its iterations run out.
void KervDataCheck::CheckConvergenceControl(int n)
{
    namespace R = FieldRules;
    // The iteration count is an int and the other limits are not. Inside braces an int variable
    // may not turn into a floating-point value by itself, hence the cast; passed as a plain
    // argument, as ToeIntervals is, a count needs none.
    const VekKervConverge& c = m_model.m_stages[n].m_Converge;
    CheckStoredRanges(QStringLiteral("Stage %1, convergence control").arg(n),
                      {{R::MaxIterations, static_cast<double>(c.m_nMaxIterations), "MaxIterations"},
                       {R::DisplacementTolerance, c.m_dDisplacementTolerance, "DisplacementTolerance"},
                       {R::PressureTolerance, c.m_dPressureTolerance, "PressureTolerance"},
                       {R::Damping, c.m_dDamping, "Damping"},
                       {R::MaxIncDisplacement, c.m_dMaxIncDisplacement, "MaxIncDisplacement"}});
}

// Names the table, side, stage and record of a value that is blank or not a finite number.
// The stored field's name follows, for files written by hand.
bool KervDataCheck::CheckFinite(const QString& record, const char* field, const char* stored, double v)
{
    if (std::isfinite(v))
        return true;
    // NaN must be asked about first: it is not greater than 0, so the sign test alone would call
    // it -Infinity.
    const QString what = std::isnan(v) ? QStringLiteral("blank (NaN)")
                                       : QStringLiteral("not a finite number (%1)").arg(v > 0 ? "Infinity" : "-Infinity");
    Error(QStringLiteral("ERROR : %1: the %2 (%3) is %4")
              .arg(record, QString::fromLatin1(field), QString::fromLatin1(stored), what));
    return false;
}

// A level must also lie where a wall can be.
bool KervDataCheck::CheckLevelValue(const QString& record, const char* field, const char* stored, double v,
                                    const FieldRule& rule)
{
    // A value that is not finite is reported once, by CheckFinite, and is not put to the rule as
    // well. False means that an error has been written, for either reason.
    if (!CheckFinite(record, field, stored, v))
        return false;
    const QString refusal = rule.RefusalOfStored(v, m_model.Units());
    if (refusal.isEmpty())
        return true;
    Error(QStringLiteral("ERROR : %1: the %2 (%3): %4")
              .arg(record, QString::fromLatin1(field), QString::fromLatin1(stored), refusal));
    return false;
}

bool KervDataCheck::CheckGroundRecords(int n)
{
    const VekKervStage& stage = m_model.m_stages[n];
    bool found = false;
    const auto value = [&](const QString& record, const char* field, const char* stored, double v) {
        // The check stands before the || on purpose. Written the other way round, the first bad
        // value would set found and every later value would go unchecked, whereas each of them is
        // to be named.
        found = !CheckFinite(record, field, stored, v) || found;
    };
    // Levels are held to the general level rule unless a caller passes another, as the water
    // points do with WaterLevel.
    const auto level = [&](const QString& record, const char* field, const char* stored, double v,
                           const FieldRule& rule = FieldRules::Level) {
        found = !CheckLevelValue(record, field, stored, v, rule) || found;
    };
    for (int side = 0; side < 2; ++side) {
        const QString where = QStringLiteral("%1 side of stage %2").arg(side == 0 ? "left" : "right").arg(n);
        const VekGroundWater& water = stage.Water(side);
        // The unit weight is tested here only for being a number. Whether it is negative or zero
        // is judged by CheckWater.
        value(QStringLiteral("Water data, %1").arg(where), "unit weight of water", "UnitWeight", water.m_dUnitWeight);
        for (int k = 0; k < water.NumPoints(); ++k) {
            const QString record = QStringLiteral("Water data, %1, point %2").arg(where).arg(k + 1);
            level(record, "level", "Level", water.m_vPoints[k].m_dLevel, FieldRules::WaterLevel);
            value(record, "pressure", "Pressure", water.m_vPoints[k].m_dPressure);
        }
        const std::vector<VekLayer>& layers = stage.Layers(side);
        for (std::size_t k = 0; k < layers.size(); ++k)
            level(QStringLiteral("Material layers, %1, layer %2").arg(where).arg(k + 1), "level at top", "TopLevel",
                  layers[k].GetTopLevel());
    }
    return found;
}

bool KervDataCheck::CheckStageRecords(int n)
{
    const VekKervStage& stage = m_model.m_stages[n];
    // The ground records are checked first and their result is carried on, so that true means a
    // bad value anywhere in the stage. As in CheckGroundRecords, the check comes before the || so
    // that every row is reached.
    bool found = CheckGroundRecords(n);
    const auto value = [&](const QString& record, const char* field, const char* stored, double v) {
        found = !CheckFinite(record, field, stored, v) || found;
    };
    const auto level = [&](const QString& record, const char* field, const char* stored, double v) {
        found = !CheckLevelValue(record, field, stored, v) || found;
    };
    for (int k = 0; k < stage.NumNodes(); ++k) {
        const VekKervNode& node = stage.m_vNodes[k];
        const QString record = QStringLiteral("Node data, stage %1, node %2").arg(n).arg(k + 1);
        level(record, "level", "Level", node.GetLevel());
        // EI and spring lengths need only be finite here. A negative or unlikely EI is judged
        // later by CheckWallEIPositive, once the run knows that the stage has a wall.
        value(record, "EI", "EIVal", node.GetEIVal());
        value(record, "left spring length", "LeftSpringLength", node.GetLeftSpringLength());
        value(record, "right spring length", "RightSpringLength", node.GetRightSpringLength());
    }
    for (std::size_t k = 0; k < stage.m_vWallEIProfile.size(); ++k) {
        const QString record = QStringLiteral("Wall EI profile, stage %1, point %2").arg(n).arg(k + 1);
        level(record, "level", "Level", stage.m_vWallEIProfile[k].GetLevel());
        value(record, "EI", "Value", stage.m_vWallEIProfile[k].GetValue());
    }
    return found;
}

void KervDataCheck::CheckReferences()
{
    const int materials = static_cast<int>(m_model.m_materials.size());
    for (int n = 0; n < StageCount(); ++n) {
        for (int side = 0; side < 2; ++side) {
            const std::vector<VekLayer>& layers = m_model.m_stages[n].Layers(side);
            // Material 0 is accepted, since it marks a layer without soil. With 4 materials, -1
            // and 5 are refused while 0 to 4 pass.
            for (std::size_t k = 0; k < layers.size(); ++k)
                if (layers[k].GetMaterial() < 0 || layers[k].GetMaterial() > materials)
                    Error(QStringLiteral("ERROR : Soil layer %1 on the %2 side of stage %3 refers to material %4, "
                                         "which does not exist")
                              .arg(k + 1)
                              .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                              .arg(n)
                              .arg(layers[k].GetMaterial()));
        }
    }
    // A stage reference is a stage of the model; a negative one means none (never).
    const int last = LastStage();
    // The cases exclude each other, so an item gets one finding at most. With 5 as the last stage,
    // in 2 and out 7 names a stage that does not exist; in 3 and out 3 is a removal that does not
    // follow; in -1 and out -1 is only warned of. A missing installation counts as stage 0 when
    // the removal is compared, so out 0 is refused there as well.
    const auto checkStages = [&](const QString& item, int in, int out) {
        if (in < -1 || in > last || out > last)
            Error(QStringLiteral("ERROR : %1 refers to a stage that does not exist (in %2, out %3; the last stage is %4)")
                      .arg(item)
                      .arg(in)
                      .arg(out)
                      .arg(last));
        // An item acts from its installation stage up to the stage before its removal.
        else if (out != -1 && out <= std::max(in, 0))
            Error(QStringLiteral("ERROR : %1 is removed in stage %2 (StageOut), which does not follow its "
                                 "installation stage %3 (StageIn): its removal stage must be a later stage, or -1 "
                                 "(never removed)")
                      .arg(item)
                      .arg(out)
                      .arg(in));
        // A blank installation stage (or one lost with its deleted stage) leaves the item out of every stage.
        else if (in == -1)
            Warning(QStringLiteral("WARNING : %1 has no installation stage: it is never installed and no stage "
                                   "is analysed with it")
                        .arg(item));
    };
    for (std::size_t j = 0; j < m_model.m_struts.size(); ++j)
        checkStages(QStringLiteral("Strut %1").arg(j + 1), m_model.m_struts[j].GetStageIn(), m_model.m_struts[j].GetStageOut());
    for (std::size_t k = 0; k < m_model.m_surcharges.size(); ++k)
        checkStages(QStringLiteral("Surcharge %1").arg(k + 1), m_model.m_surcharges[k].GetStageIn(),
                    m_model.m_surcharges[k].GetStageOut());
    for (std::size_t k = 0; k < m_model.m_wallLoads.size(); ++k)
        checkStages(QStringLiteral("Wall load %1").arg(k + 1), m_model.m_wallLoads[k].GetStageIn(),
                    m_model.m_wallLoads[k].GetStageOut());
}

void KervDataCheck::CheckMaterials()
{
    const bool seismic = LastStageSeismic();
    const int count = static_cast<int>(m_model.m_materials.size());
    for (int i = 1; i <= count; ++i) {
        const VekKervMaterial& m = m_model.m_materials[i - 1];
        CheckMaterialRanges(m, i, seismic);
        // Here 2 marks an undrained material. Its shape factor matters only together with an
        // effective-stress material, so one out of range is not warned of while EffParamRef is 0.
        const bool undrained = m.GetDrain_Undrain() == 2;
        if (undrained && m.GetEffParamRef() > 0 && OutOf(m.GetShapeFac(), 0.0, 1.0))
            Warning(Numbered("WARNING : Shape factor value out of range in material %d", i));
        // The material's own number runs from 1, so a reference of 0, which names none, can never
        // match it.
        if (undrained && m.GetEffParamRef() == i)
            Error(QStringLiteral("ERROR : Undrained material %1 - %2 refers to itself for effecttive stress parameters.")
                      .arg(QString::number(i), m.Name()));
        // The analysis reads the effective-stress material of every material that names one.
        if (m.GetEffParamRef() > count)
            Error(QStringLiteral("ERROR : Material %1 - %2 refers to a missing material for effective stress "
                                 "parameters.")
                      .arg(QString::number(i), m.Name()));
        CheckEffectiveMaterialNumber(m, i);
    }
}

// EffParamRef counts materials from 1, and 0 names none: a number below 0 names nothing.
void KervDataCheck::CheckEffectiveMaterialNumber(const VekKervMaterial& m, int i)
{
    if (m.GetEffParamRef() >= 0)
        return;
    Error(QStringLiteral("ERROR : %1: EffParamRef %2 is out of range (0 for none, or a material from 1 to %3)")
              .arg(MaterialItem(i))
              .arg(m.GetEffParamRef())
              .arg(m_model.m_materials.size()));
}

void KervDataCheck::CheckMaterialRanges(const VekKervMaterial& m, int i, bool seismic, bool stiffness)
{
    namespace R = FieldRules;
    const QString material = MaterialItem(i);
    // A shorthand that fixes the material's name. It returns false only for a value that is
    // refused; one that is merely warned of, or is not finite, returns true.
    const auto check = [&](const FieldRule& rule, double stored, bool typed = true, const char* lowNote = nullptr) {
        return CheckMaterialValue(material, rule, stored, typed, lowNote);
    };
    if (stiffness)
        check(R::MaterialE, m.GetEref());
    check(R::MaterialUnitWeight, m.GetUnitWeight());
    if (stiffness)
        check(R::MaterialK0, m.GetKref());
    struct Value
    {
        const FieldRule& rule;
        double stored;
    };
    // This gathers whether all the angles were accepted. In the loop below the check again stands
    // before the &&, so a refused phi does not keep the other angles from being checked.
    bool anglesAccepted = check(R::MaterialPhi, m.GetPhi());
    // IEpc 1 means that the pressure coefficients are calculated and 2 that the user gives them.
    // Calculated ones are passed on as not typed, which turns a refusal into a warning, because
    // the user cannot enter them directly.
    const bool calculated = m.GetIEpc() == 1;
    // The other angles are read only to calculate the coefficients.
    if (calculated)
        for (const Value& v : {Value{R::MaterialDeltaPhi, m.GetWallSoilfric_Ratio()}, Value{R::MaterialBeta, m.GetBeta()},
                               Value{R::MaterialCwC, m.GetCw_C_Ratio()}})
            anglesAccepted = check(v.rule, v.stored) && anglesAccepted;
    // Calculated coefficients follow from the angles: a refused angle is named once, not again through them.
    if (!calculated || anglesAccepted)
        for (const Value& v : {Value{R::MaterialKa, m.GetKa()}, Value{R::MaterialKp, m.GetKp()},
                               Value{R::MaterialKac, m.GetKac()}, Value{R::MaterialKpc, m.GetKpc()}})
            check(v.rule, v.stored, !calculated);
    // Kr carries a change of vertical effective stress into the horizontal one: with Kr near 0 the soil in
    // front of the wall keeps its at-rest pressure however deep the dig.
    if (stiffness)
        check(R::MaterialKr, m.GetKratio(), true,
              m.GetDrain_Undrain() != 2 ? ": the horizontal stress of soil in place hardly changes as the soil above "
                                          "it is dug or loaded (Kratio in a data file; drained soil: about K0, or "
                                          "nu/(1 - nu) of an elastic soil)"
                                        : nullptr);
    // Cohesion and reference level are strength inputs and are checked in both passes, whatever
    // the stiffness flag says.
    check(R::MaterialCohesion, m.GetRefCohesion());
    check(R::MaterialReferenceLevel, m.m_dRefLevel);
    // The pass for the stability inputs ends here. Because this return comes first, the seismic
    // flag has an effect only when stiffness is set too.
    if (!stiffness)
        return;
    check(R::MaterialShapeFactor, m.GetShapeFac());
    if (!seismic)
        return;
    // Only reached when the last stage is seismic, so seismic values left in a material of an
    // ordinary model raise nothing.
    const VekKervSeisMat& s = m.m_Seismic;
    check(R::SeismicDryDensity, s.GetDryDensity());
    check(R::SeismicSaturatedDensity, s.GetSatDensity());
    // kh is calculated with r, or the user's own.
    check(s.m_cKhCalculated == 1 ? R::SeismicR : R::SeismicKh, s.m_cKhCalculated == 1 ? s.m_dR : s.m_dKh);
    check(R::SeismicFp, s.m_dFp);
    // A small-strain E of 0 is not set, which the seismic stage check names.
    if (s.GetSmallStrainE() != 0.0)
        check(R::SmallStrainE, s.GetSmallStrainE());
    check(R::SmallStrainEGradient, s.GetSmallStrainEGradient());
}

// A value outside the limits its table refuses is an error (false); one
// outside the usual range the table asks about is a warning. Values that are
// not finite are refused with the stored values.
bool KervDataCheck::CheckMaterialValue(const QString& material, const FieldRule& rule, double stored, bool typed,
                                       const char* lowNote)
{
    if (!std::isfinite(stored))
        return true;
    const Pelix::Data::CUnit& units = m_model.Units();
    const FieldRule::Limits l = rule.Shown(units);
    const double shown = stored * rule.Conversion(units);
    // The comparison is made in the user's units, so the value must be converted by the rule's own
    // factor before it meets the limits. A unit weight stored as 18000 with a conversion of 0.001
    // is compared as 18.
    const bool within = Pelix::Util::WithinLimits(shown, l.min, l.max, l.minExcluded);
    // Six significant digits can round a value just past a limit onto the limit: 90.0000001 would
    // print as 90 and the refusal would make no sense. A refused value is therefore worded by
    // RefusedValueText, which is given the limits too.
    const QString value =
        within ? MaterialValueText(material, rule, stored)
               : MaterialValueText(material, rule, Pelix::Util::RefusedValueText(shown, l.min, l.max, l.minExcluded));
    // A coefficient the program calculates from accepted angles is warned of,
    // never refused: the table shows it and takes no other.
    if (!typed && !within) {
        Warning(QStringLiteral("WARNING : %1 (calculated) lies outside the range %2 to %3 the Materials table takes")
                    .arg(value, Pelix::Util::LimitText(l.min, true), Pelix::Util::LimitText(l.max, false)));
        return true;
    }
    if (!within) {
        // Where the lowest value itself is excluded the range is worded to follow "be", otherwise
        // to follow "lie"; OutOfRange puts "it must" in front of either.
        const QString range = Pelix::Util::RangeWords(l.min, l.max, l.minExcluded);
        OutOfRange(value, (l.minExcluded ? QStringLiteral("be ") : QStringLiteral("lie ")) + range);
        return false;
    }
    // Only typed values are compared with the usual range, and never one that has been refused
    // already. The extra note is added only when the value lies below the range, as with a Kr near
    // 0, and not when it lies above.
    if (typed && !Pelix::Util::WithinUsualRange(shown, l.lowWarn, l.highWarn))
        Warning(QStringLiteral("WARNING : %1 lies outside the usual range %2 to %3%4")
                    .arg(value, Pelix::Util::UsualBoundText(l.lowWarn), Pelix::Util::UsualBoundText(l.highWarn),
                         shown < l.lowWarn && lowNote ? QString::fromUtf8(lowNote) : QString()));
    return true;
}

// This overload takes a stored number and converts it, while the one below takes text ready to
// print. A number already in the user's units must be passed as text, or it would be converted
// twice.
QString KervDataCheck::MaterialValueText(const QString& material, const FieldRule& rule, double stored) const
{
    return MaterialValueText(material, rule, QString::number(stored * rule.Conversion(m_model.Units()), 'g', 6));
}

QString KervDataCheck::MaterialValueText(const QString& material, const FieldRule& rule, const QString& shownValue) const
{
    return QStringLiteral("%1: %2 %3").arg(material, rule.Heading(m_model.Units()), shownValue);
}

void KervDataCheck::OutOfRange(const QString& value, const QString& requirement)
{
    Error(QStringLiteral("ERROR : %1 is out of range: it must %2").arg(value, requirement));
}

bool KervDataCheck::CheckUserCoefficientsWithFactors()
{
    const int code = DesignCode();
    // Only design codes 1 to 4 lead to this refusal. With no code, or with any other number,
    // coefficients given by the user are accepted and the run goes on.
    if (code < 1 || code > 4)
        return true;
    // A single material with its own coefficients is enough, even if no layer or node uses it.
    const bool userCoefficients = std::any_of(m_model.m_materials.begin(), m_model.m_materials.end(),
                                              [](const VekKervMaterial& m) { return m.GetIEpc() == 2; });
    if (!userCoefficients)
        return true;
    Error(QStringLiteral(
        "ERROR: The user-specified earth pressure coefficients have been specified for one or\r\n"
        "more materials,and soil partial factors are also active. However,soil partial factors can\r\n"
        "only be used together with calculated earth pressure coefficients. The analysis will not\r\n"
        " proceed when soil partial factors are active, and the user-specified earth pressure\r\n"
        " coefficients are specified for even a single material.\r\n "));
    return false;
}

bool KervDataCheck::CheckNodes()
{
    // Stage 0 stands for the whole mesh here. The other stages are compared with it later, in
    // CheckStages.
    const std::vector<VekKervNode>& nodes = m_model.m_stages[0].m_vNodes;
    if (nodes.empty()) {
        // The last generation's refusal says what to mend.
        const QString refusal = m_doc.NodeGenerationRefusal();
        Error(QStringLiteral("ERROR : Nodes have not been generated or specified.")
              + (refusal.isEmpty() ? QString() : QStringLiteral(" The last node generation stopped: ") + refusal));
        return false;
    }
    // Levels out of order are reported but do not stop the run; only a missing mesh returns false.
    CheckNodeOrder();
    const bool zenf = std::any_of(m_model.m_stages.begin(), m_model.m_stages.end(),
                                  [](const VekKervStage& s) { return s.m_Analysis.m_nAnalysisMethod == 0; });
    if (nodes.size() < 2 || !zenf)
        return true;
    // The ZENF grid wants nodes no closer than 1/150 of the wall's height.
    const double close = (nodes.front().m_dLevel - nodes.back().m_dLevel) / 150.0;
    // The height is taken from the first node to the last: over 15 m the limit is 0.1 m, so a pair
    // 0.08 m apart is warned of. The first such pair ends the search, as the warning speaks of the
    // mesh and not of single nodes.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (std::abs(nodes[i - 1].m_dLevel - nodes[i].m_dLevel) < close) {
            Warning(QStringLiteral("WARNING : Nodes are closely spaced.  If using the ZENF analysis method this may\r\n"
                                   "result in stages not converging during analysis or the generation of unreliable "
                                   "results."));
            break;
        }
    }
    return true;
}

void KervDataCheck::CheckNodeCounts()
{
    const int limit = static_cast<int>(FieldRules::MaxNodes.limits.max);
    // The stages over the limit, gathered by their count.
    std::map<int, std::vector<int>> over;
    // Stages with the same count share one error. If stages 1 to 3 have one number of nodes over
    // the limit and stage 4 another, two errors follow. Walking the stages in order keeps each
    // list rising, as StagesText needs it, and the map puts the smaller count first.
    for (int n = 0; n < StageCount(); ++n)
        if (m_model.m_stages[n].NumNodes() > limit)
            over[m_model.m_stages[n].NumNodes()].push_back(n);
    const bool byHand = m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0;
    for (const auto& [count, stages] : over) {
        QString stagesText = StagesText(stages);
        // StagesText begins with a small letter for use within a sentence. Here it opens one, so
        // "stages 1 to 3" becomes "Stages 1 to 3".
        stagesText[0] = stagesText[0].toUpper();
        Error(QStringLiteral("ERROR : %1 %2 %3 nodes%4: a stage takes at most %5 nodes, the limit of node "
                             "generation (MaxNodes 0 to %5)")
                  .arg(stagesText, stages.size() == 1 ? QStringLiteral("has") : QStringLiteral("each have"))
                  .arg(count)
                  .arg(byHand ? QStringLiteral(" entered by hand") : QString())
                  .arg(limit));
    }
}

void KervDataCheck::CheckNodeOrder()
{
    const std::vector<VekKervNode>& nodes = m_model.m_stages[0].m_vNodes;
    // Each node is compared with the one before it. Two nodes at one level pass here and are left
    // to CheckNodeSpacing. The search ends at the first node that stands too high, since one
    // misplaced node can put its neighbours out of order as well.
    for (std::size_t k = 1; k < nodes.size(); ++k)
        if (Pelix::AboveLevel(nodes[k].m_dLevel, nodes[k - 1].m_dLevel)) {
            Error(QStringLiteral("ERROR : Node levels are not in order from the top of the wall down (Stage 0): %1 is "
                                 "above %2")
                      .arg(NodeAt(0, static_cast<int>(k)), NodeAt(0, static_cast<int>(k) - 1)));
            return;
        }
}

void KervDataCheck::CheckNodeLevelsMatch(int n)
{
    const std::vector<VekKervNode>& first = m_model.m_stages[0].m_vNodes;
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    // Both lists are read with the same index, so the stage must have as many nodes as stage 0.
    // CheckStages makes sure of that before it calls this. Only the first level that differs is
    // named.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        if (!Pelix::SameLevel(nodes[k].m_dLevel, first[k].m_dLevel)) {
            Error(QStringLiteral("ERROR : Node %1 of stage %2 is at %3 but at %4 in stage 0: every stage takes the "
                                 "node levels of stage 0")
                      .arg(k + 1)
                      .arg(n)
                      .arg(ShownLevel(nodes[k].m_dLevel), ShownLevel(first[k].m_dLevel)));
            return;
        }
}

void KervDataCheck::CheckStages()
{
    // These two carry over from stage to stage: a warning about the bottom node or an error about
    // a coarse mesh holds for the same mesh in the next stage and is given once.
    QStringList bottomTold;
    bool coarseTold = false;
    // Each flag remembers that its side has been dug in some stage so far. CheckSoftening sets and
    // reads it, so the stages must be walked in rising order.
    bool leftExcavated = false;
    bool rightExcavated = false;
    const int nodes = m_model.m_stages[0].NumNodes();
    for (int n = 0; n < StageCount(); ++n) {
        // The analysis walks every stage over the nodes of stage 0.
        if (m_model.m_stages[n].NumNodes() != nodes) {
            Error(Numbered("ERROR : Stage %d does not have the same number of nodes as stage 0", n));
            // A stage with another number of nodes is left out of everything below, because
            // several of these checks use one index for its nodes and for those of stage 0.
            continue;
        }
        if (n >= 1) {
            CheckNodeLevelsMatch(n);
            // The bottom node is corrected before the wall is examined, so that CheckWall and the
            // checks of the toe after it see the EI that will be analysed.
            CorrectBottomEI(n, bottomTold);
            const bool wall = CheckWall(n);
            // The three checks of the toe make sense only for a wall that starts at the top node
            // and has no gap. Where CheckWall has refused it, its toe is not a level to compare a
            // dig with.
            if (wall) {
                CheckDigAboveToe(n);
                CheckWallElements(n, coarseTold);
                CheckToeAboveRigidBase(n);
            }
        }
        // Stage 0, before the wall, holds the ground and water every later stage starts from: it has no wall to
        // check, but its soil and water are checked as every stage's.
        CheckSoilZonesPresent(n);
        CheckStageZeroWater(n);
        CheckWater(n);
        CheckListOrder(n);
        CheckSoilContinuity(n);
        CheckZoneMaterials(n);
        // Every soil model needs both boundary distances: the spring model
        // takes them as the spring length of every node from stage 1 on.
        CheckBoundaryDistances(n);
        // Softening is judged by comparing a stage with the one before it, which stage 0 does not
        // have.
        if (n >= 1) {
            CheckSoftening(n, 0, leftExcavated);
            CheckSoftening(n, 1, rightExcavated);
        }
        CheckStageSettings(n);
    }
}

bool KervDataCheck::ToeOnRigidBase(const KervData& model, int n)
{
    // Springs need no rigid base, so for them the answer is false wherever the toe lies. For ZENF
    // and Mindlin the last node of the mesh is the one on the rigid boundary.
    const VekKervStage& stage = model.m_stages[static_cast<std::size_t>(n)];
    // A wall ending there would be held by the base, which they do not solve.
    return !IsSprings(stage.m_Analysis.m_nAnalysisMethod) && model.GetToeNode(n) == stage.NumNodes() - 1;
}

void KervDataCheck::CheckToeAboveRigidBase(int n)
{
    if (!ToeOnRigidBase(m_model, n))
        return;
    const VekKervStage& stage = m_model.m_stages[n];
    const int toe = m_model.GetToeNode(n);
    Error(QStringLiteral("ERROR : Stage %1 (%2 soil) ends the wall at the mesh's last node, %3, on the rigid "
                         "boundary: the wall's toe must lie above the rigid boundary. Raise the toe "
                         "(UserToeLevel) or lower the rigid boundary (RigidBoundaryLevel) in Node Generation; "
                         "with nodes entered by hand, add nodes without wall below the toe")
              .arg(n)
              .arg(stage.m_Analysis.m_nAnalysisMethod == 0 ? QStringLiteral("ZENF") : QStringLiteral("Mindlin"))
              .arg(NodeAt(n, toe)));
}

void KervDataCheck::CheckBoundaryDistances(int n)
{
    const VekKervAnalysis& analysis = m_model.m_stages[n].m_Analysis;
    // The sides are judged separately, so a stage with neither distance given yields two errors,
    // one for each side.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const double distance = left ? analysis.m_dBoundaryDistLeft : analysis.m_dBoundaryDistRight;
        if (FieldRules::BoundaryDistance.RefusalOfStored(distance, m_model.Units()).isEmpty())
            continue;
        Error(QStringLiteral("ERROR : Zero boundary distance (Stage %1): %2 side (Analysis data, boundary distance "
                             "%3; %4 in a data file)")
                  .arg(n)
                  .arg(left ? "left" : "right", left ? "Left" : "Right",
                       left ? "BoundaryDistLeft" : "BoundaryDistRight"));
    }
}

bool KervDataCheck::CheckWall(int n)
{
    // A negative EI must be ruled out first: it lies below kNoWallEI and would otherwise pass for
    // the end of the wall in the searches that follow.
    if (!CheckWallEIPositive(n))
        return false;
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    const auto hasEI = [&](std::size_t k) {
        return QStringLiteral("%1 has EI %2").arg(NodeAt(n, static_cast<int>(k)), Shown(nodes[k].m_dEIVal, D::NodeEI));
    };
    bool whole = true;
    // An EI below the limit at the first node means that the wall starts lower down. The search
    // for gaps still runs after this, so a stage can receive both errors.
    if (nodes.front().m_dEIVal < kNoWallEI) {
        Error(Numbered("ERROR : Wall doesn't extend to top node (Stage %d)", n) + QStringLiteral(": ") + hasEI(0));
        whole = false;
    }
    // The first node below the top without wall is taken for the toe, and any node with wall
    // further down is then a gap. EI values of 5e4, 5e4, 0, 5e4, 0 name nodes 3 and 4. The search
    // below the toe starts only if there is one, since stepping past the end of the list is not
    // allowed.
    const auto toe = std::find_if(nodes.begin() + 1, nodes.end(),
                                  [](const VekKervNode& node) { return node.m_dEIVal < kNoWallEI; });
    const auto wallBelow = toe == nodes.end() ? toe : std::find_if(toe + 1, nodes.end(), [](const VekKervNode& node) {
        return node.m_dEIVal > kNoWallEI;
    });
    if (wallBelow != nodes.end()) {
        Error(Numbered("ERROR : Wall is not continuous (Stage %d)", n) + QStringLiteral(": ") +
              hasEI(static_cast<std::size_t>(toe - nodes.begin())) + QStringLiteral(" and ") +
              hasEI(static_cast<std::size_t>(wallBelow - nodes.begin())));
        whole = false;
    }
    return whole;
}

void KervDataCheck::CheckWallElements(int n, bool& told)
{
    // The toe's index counted from 0 is also the number of elements above it: a toe at index 2
    // means three nodes and two elements, one fewer than the least allowed.
    const int toe = m_model.GetToeNode(n);
    if (told || toe >= kMinWallElements)
        return;
    // The advice depends on where the mesh comes from: a generated one is refined through its
    // maximum element length, one entered by hand only by adding nodes.
    const bool generated = m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0;
    Error(QStringLiteral("ERROR : The wall is meshed too coarsely to be analysed (Stage %1): %2 from %3 down to its "
                         "toe, %4, cannot follow its bending; it needs at least %5 elements. %6")
              .arg(n)
              .arg(toe == 1 ? QStringLiteral("one element") : QStringLiteral("%1 elements").arg(toe))
              .arg(NodeAt(n, 0), NodeAt(n, toe))
              .arg(kMinWallElements)
              .arg(generated ? QStringLiteral("Lower the maximum element length of the node generation.")
                             : QStringLiteral("Add nodes between the wall top and the toe.")));
    told = true;
}

void KervDataCheck::CheckDigAboveToe(int n)
{
    // The toe is used as an index straight away, so this must be called only for a stage whose
    // wall CheckWall has accepted.
    const int toe = m_model.GetToeNode(n);
    const double toeLevel = m_model.m_stages[n].m_vNodes[toe].m_dLevel;
    for (int side = 0; side < 2; ++side) {
        // Below the toe a node dug on one side only has nothing to hold it.
        const double dig = m_model.GetExcavLevel(n, side == 0);
        if (Pelix::BelowLevel(dig, toeLevel))
            Error(QStringLiteral("ERROR : Stage %1 digs the %2 side to %3, below the wall's toe at %4: the dig must "
                                 "stay at or above the toe")
                      .arg(n)
                      .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                      .arg(ShownLevel(dig), NodeAt(n, toe)));
    }
}

bool KervDataCheck::CheckWallEIPositive(int n)
{
    const VekKervStage& stage = m_model.m_stages[n];
    bool positive = true;
    // A negative bending stiffness is an input error, not a wall that ends.
    const auto refuse = [&](const QString& where, double ei) {
        // The EI is printed as stored, in the unit the message names, and is not converted to the
        // user's units.
        Error(QStringLiteral("ERROR : Wall EI of %1 is negative (%2 N·m²/m): the wall's bending stiffness must be "
                             "greater than 0 (0 below the toe)")
                  .arg(where)
                  .arg(ei));
        positive = false;
    };
    // Beyond the negative ones, the values the wall's tables refuse (the profile's EI is above 0).
    const auto range = [&](const FieldRule& rule, const QString& where, double ei) {
        // Only a negative value clears the flag and so ends CheckWall. A value that is refused by
        // its range alone is reported too, but the wall's top and continuity are still checked.
        if (ei < 0.0)
            refuse(QStringLiteral("stage %1, %2").arg(n).arg(where), ei);
        else
            CheckStoredRange(rule, ei, QStringLiteral("Stage %1, %2").arg(n).arg(where));
    };
    for (std::size_t k = 0; k < stage.m_vWallEIProfile.size(); ++k)
        range(FieldRules::WallProfileEI,
              QStringLiteral("point %1 of the wall EI profile (WallEIProfile Value)").arg(k + 1),
              stage.m_vWallEIProfile[k].GetValue());
    // A negative profile point ends the check before the nodes are read. Otherwise the nodes' own
    // EI is checked only for nodes entered by hand, where it is an input.
    if (!positive || m_model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        return positive; // generated nodes take their EI from the profile
    for (int k = 0; k < stage.NumNodes(); ++k)
        range(FieldRules::NodeEI, QStringLiteral("node %1 (EIVal)").arg(k + 1), stage.m_vNodes[k].m_dEIVal);
    return positive;
}

void KervDataCheck::CorrectBottomEI(int n, QStringList& told)
{
    std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    VekKervNode& bottom = nodes.back();
    // The absolute value makes the test hold for a negative EI too. Anything up to 1e-5 already
    // counts as zero and is left as it is, without a warning and without marking the model as
    // changed. The stage must have at least one node.
    if (std::abs(bottom.m_dEIVal) <= 1e-5)
        return;
    bottom.m_dEIVal = 0.0;
    // Tells the caller that the model no longer matches what was read or saved. Only this
    // correction sets it.
    m_bModelChanged = true;
    // A wall down to the node above has no toe of its own; one that ends higher had only a stray EI below it.
    const bool reachesBottom = nodes.size() < 2 || nodes[nodes.size() - 2].m_dEIVal >= kNoWallEI;
    const QString warning = reachesBottom
        ? QStringLiteral("WARNING : Toe level of wall not defined, EI for bottom node changed to 0")
        : QStringLiteral("WARNING : EI for bottom node changed to 0: the wall ends at its toe above it");
    // The EI is corrected in every stage, but each of the two wordings is reported once in a run.
    // Both can appear if the wall reaches the bottom in one stage and ends higher in another.
    if (!told.contains(warning))
        Warning(warning);
    told << warning;
}

void KervDataCheck::CheckSoilZonesPresent(int n)
{
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    // One node with soil is enough for a side to pass. Gaps further down are the concern of
    // CheckSoilContinuity.
    const auto hasSoil = [&](int side) {
        return std::any_of(nodes.begin(), nodes.end(), [side](const VekKervNode& node) { return node.GetZone(side) >= 1; });
    };
    if (!hasSoil(0))
        Error(Numbered("ERROR : No soil zones defined on left side of wall in stage %d", n) + WhyNoSoil(n, 0));
    if (!hasSoil(1))
        Error(Numbered("ERROR : No soil zones defined on right side of wall in stage %d", n) + WhyNoSoil(n, 1));
}

QString KervDataCheck::WhyNoSoil(int n, int side) const
{
    const QString zone = side == 0 ? QStringLiteral("LeftZone") : QStringLiteral("RightZone");
    const QString layersField = side == 0 ? QStringLiteral("LeftLayers") : QStringLiteral("RightLayers");
    const QString counting = QStringLiteral("materials count from 1 and 0 means no soil");
    // Where the soil comes from decides what the user must mend: nodes entered by hand carry their
    // own zones, while generated nodes take them from the stage's layers. Each answer starts with
    // a colon, as it is added to the end of the error.
    if (m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0)
        return QStringLiteral(": every node's %1 is 0 (%2)").arg(zone, counting);
    const std::vector<VekLayer>& layers = m_model.m_stages[n].Layers(side);
    if (layers.empty())
        return QStringLiteral(": the stage has no %1").arg(layersField);
    QStringList references;
    // The references are listed as they stand, so two layers of material 0 read "0, 0" and show at
    // once why no node received soil.
    for (const VekLayer& layer : layers)
        references << QString::number(layer.GetMaterial());
    return QStringLiteral(": the material references (Material.Ref) of its %1 are %2 (%3)")
        .arg(layersField, references.join(QStringLiteral(", ")), counting);
}

void KervDataCheck::CheckStageZeroWater(int n)
{
    // Stage 0's water is asked for once, at the first stage analysed over it.
    const VekKervStage& first = m_model.m_stages[0];
    // A side counts as dry when it has no water points at all, whatever pressure its points would
    // give.
    const bool leftDry = first.m_LeftWater.NumPoints() == 0, rightDry = first.m_RightWater.NumPoints() == 0;
    if (n == 1 && (leftDry || rightDry))
        Error(QStringLiteral("ERROR : Add groundwater data to %1 of stage 0")
                  .arg(leftDry && rightDry ? QStringLiteral("both sides")
                                           : leftDry ? QStringLiteral("the left side") : QStringLiteral("the right side")));
}

void KervDataCheck::CheckWater(int n)
{
    const VekKervStage& stage = m_model.m_stages[n];
    // Set when a side's unit weight has been refused with an error. It holds back the warning
    // about zero weight below, so that a negative value, which is also under 1e-6, is not reported
    // a second time.
    bool negative = false;
    for (int side = 0; side < 2; ++side) {
        const double weight = stage.Water(side).GetUnitWeight();
        const QString refusal = FieldRules::WaterUnitWeightRefusal(weight, m_model.Units());
        if (refusal.isEmpty())
            continue;
        Error(QStringLiteral("ERROR : Water data, %1 side of stage %2: the unit weight of water (UnitWeight) %3")
                  .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                  .arg(n)
                  .arg(refusal));
        negative = true;
    }
    // A zero unit weight is accepted with a warning, and one side is enough to raise it. The small
    // limit also catches a value that is zero but for rounding.
    if (!negative && (stage.m_LeftWater.GetUnitWeight() <= 1e-6 || stage.m_RightWater.GetUnitWeight() <= 1e-6))
        Warning(Numbered("WARNING: Zero unit weight of water (Stage %d)", n));
}

void KervDataCheck::CheckSoilContinuity(int n)
{
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    const char* formats[2] = {"ERROR : Soil on left side not continuous down wall (Stage %d)",
                              "ERROR : Soil on right side not continuous down wall (Stage %d)"};
    for (int side = 0; side < 2; ++side) {
        // Nodes above the first one with soil stand clear of the ground and are allowed. Below it
        // each node of zone 0 gives an error: zones 0, 0, 1, 1, 0, 2 report the fifth node only. A
        // side with no soil at all is skipped, as CheckSoilZonesPresent has named it.
        const auto top = std::find_if(nodes.begin(), nodes.end(),
                                      [side](const VekKervNode& node) { return node.GetZone(side) >= 1; });
        if (top == nodes.end())
            continue;
        for (auto node = top + 1; node != nodes.end(); ++node)
            if (node->GetZone(side) == 0)
                Error(Numbered(formats[side], n));
    }
}

void KervDataCheck::CheckZoneMaterials(int n)
{
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    const int count = static_cast<int>(m_model.m_materials.size());
    // Zone 0 is no soil and passes on either side. One error stands for the stage, however many
    // nodes refer to a missing material.
    const bool missing = std::any_of(nodes.begin(), nodes.end(), [count](const VekKervNode& node) {
        return node.m_nLeftZone < 0 || node.m_nLeftZone > count || node.m_nRightZone < 0 || node.m_nRightZone > count;
    });
    if (missing)
        Error(Numbered("ERROR : Soil zone refers to a missing material (Stage %d)", n));
}

void KervDataCheck::CheckWeightlessSoilUnderWater()
{
    // Each weightless material once: the stages where it lies under water and where it does so first.
    struct Finding
    {
        int material;
        std::vector<int> stages;
        QString first;
    };
    // The findings are gathered before any is reported, because a material that lies under water
    // in many stages should give one error that names them all.
    std::vector<Finding> findings;
    for (int n = 0; n < StageCount(); ++n) {
        const VekKervStage& stage = m_model.m_stages[n];
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < stage.NumNodes(); ++k) {
                const VekKervNode& node = stage.m_vNodes[static_cast<std::size_t>(k)];
                const int number = node.GetZone(side);
                const VekKervMaterial* material = Material(number);
                // The pore pressure grows with depth while the vertical stress does not.
                if (!material || material->GetUnitWeight() != 0.0 || stage.WaterPressure(side, node.GetLevel()) <= 0.0)
                    continue;
                // A material seen before only gains a stage, and only if its last one is not this
                // stage already: many nodes on either side may hold it. As the stages are walked
                // in order, each list rises without repeats, which StagesText relies on.
                const auto found = std::find_if(findings.begin(), findings.end(),
                                                [number](const Finding& f) { return f.material == number; });
                if (found == findings.end())
                    findings.push_back({number, {n},
                                        QStringLiteral("%1 side, %2")
                                            .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                                                 NodeAt(n, k))});
                else if (found->stages.back() != n)
                    found->stages.push_back(n);
            }
        }
    }
    for (const Finding& f : findings) {
        // The first place is given in full. If the material is found in stages 1 to 3, the bracket
        // reads "in stage 1: left side, node 4 (at ...)"; if it is found in one stage only, the
        // stage is already named and is not repeated.
        const QString where = f.stages.size() == 1 ? f.first
                                                   : QStringLiteral("in stage %1: %2").arg(f.stages.front()).arg(f.first);
        Error(QStringLiteral("ERROR : %1 below the water table in %2 (%3): its effective stress would be negative. "
                             "Enter the soil's unit weight in the Materials table")
                  .arg(MaterialValueText(MaterialItem(f.material), FieldRules::MaterialUnitWeight, 0.0),
                       StagesText(f.stages), where));
    }
}

void KervDataCheck::CheckSoilLighterThanWater()
{
    // Holds the materials already warned of, across all stages and both sides. Each is named once,
    // at the first node where it is found.
    std::vector<int> named;
    for (int n = 0; n < StageCount(); ++n) {
        const VekKervStage& stage = m_model.m_stages[n];
        for (int side = 0; side < 2; ++side) {
            // The soil is compared with the water of its own side and stage, so the same material
            // can pass on one side and be warned of on the other. Soil of 8 kN/m³ is lighter than
            // water of 9.81 kN/m³, but it counts only at nodes where the water pressure is above
            // 0.
            const double water = stage.Water(side).GetUnitWeight();
            for (int k = 0; k < stage.NumNodes(); ++k) {
                const VekKervNode& node = stage.m_vNodes[static_cast<std::size_t>(k)];
                const int number = node.GetZone(side);
                const VekKervMaterial* material = Material(number);
                // A weightless soil is refused above; only a weight below the water's is warned of.
                if (!material || material->GetUnitWeight() <= 0.0 || material->GetUnitWeight() >= water ||
                    stage.WaterPressure(side, node.GetLevel()) <= 0.0 ||
                    std::find(named.begin(), named.end(), number) != named.end())
                    continue;
                named.push_back(number);
                Warning(QStringLiteral("WARNING : %1 has a unit weight of %2, less than the unit weight of water "
                                       "(%3), and lies below the water table (stage %4, %5 side, %6): its effective "
                                       "stress falls with depth, and the analysis stops if it turns negative. "
                                       "Check the soil's unit weight in the Materials table")
                            .arg(MaterialItem(number), Shown(material->GetUnitWeight(), D::UnitWeight),
                                 Shown(water, D::UnitWeight), QString::number(n),
                                 side == 0 ? QStringLiteral("left") : QStringLiteral("right"), NodeAt(n, k)));
            }
        }
    }
}

// Warns where undrained soil lies at the formation but the softening data were carried over from
// the stage before. If this stage digs deeper, that alone calls for new values. If it does not,
// but the side was dug earlier, they are called for only when the soil at the formation has
// changed. Softening values that differ from the last stage end the matter in both cases.
void KervDataCheck::CheckSoftening(int n, int side, bool& excavated)
{
    const bool left = side == 0;
    const QString sideName = left ? QStringLiteral("left") : QStringLiteral("right");
    const VekKervStage& before = m_model.m_stages[n - 1];
    const VekKervStage& now = m_model.m_stages[n];
    const double formationBefore = m_model.GetExcavLevel(n - 1, left);
    const double formationNow = m_model.GetExcavLevel(n, left);
    // The zone of a stage's node at or below a formation level (0 when no node is).
    const auto zoneBelow = [&](const VekKervStage& stage, double level) {
        const int node = m_model.FindNodeBelow(level);
        return node < stage.NumNodes() ? stage.m_vNodes[node].GetZone(side) : 0;
    };
    const int zoneNow = zoneBelow(now, formationNow);
    const bool unchanged = SofteningUnchanged(before, now, side);
    // Only a formation lower than before counts as digging. Filling, or leaving the level as it
    // was, goes on to the second test below. The flag is set even when nothing is warned of,
    // because the later stages need it.
    if (Pelix::BelowLevel(formationNow, formationBefore)) {
        excavated = true;
        if (unchanged && IsUndrainedZone(zoneNow))
            Warning(QStringLiteral("WARNING: Softening parameters in Stage %1 are unchanged in spite of excavation on "
                                   "%2 side.")
                        .arg(QString::number(n), sideName));
        return;
    }
    // Before the first dig on this side there is no softened ground, so a change of soil at its
    // surface needs no new values.
    if (!excavated)
        return;
    const int zoneBefore = zoneBelow(before, formationBefore);
    // The soil must be undrained both before and after the change. From zone 2 to zone 4, both
    // undrained, with the same softening values, is warned of; a change to drained soil is not.
    if (zoneNow != zoneBefore && unchanged && IsUndrainedZone(zoneNow) && IsUndrainedZone(zoneBefore))
        Warning(QStringLiteral("WARNING: Softening parameters in Stage %1 are unchanged in spite of soil material "
                               "change in the top layer on %2 side.")
                    .arg(QString::number(n), sideName));
}

void KervDataCheck::CheckStageSettings(int n)
{
    const VekKervStage& stage = m_model.m_stages[n];
    const VekKervAnalysis& analysis = stage.m_Analysis;
    // The plan length and Poisson's ratio are asked for by the Mindlin model alone. In a ZENF or
    // spring stage any value in them is left unmentioned.
    if (IsMindlin(analysis.m_nAnalysisMethod)) {
        if (OutOf(analysis.m_dPlanLength, 1e-4, 1e19))
            Error(Numbered("ERROR : Invalid wall plan length (Stage %d)", n));
        // The narrower rule of the Mindlin model is put only to a ratio that has passed this first
        // test, so a wrong ratio gives one error and not two.
        if (OutOf(analysis.m_dPoissonRatio, 1e-4, 1e19))
            Error(Numbered("ERROR : Invalid global poisson's ratio (Stage %d)", n));
        else if (const QString refusal = FieldRules::MindlinPoissonRefusal(analysis.m_dPoissonRatio); !refusal.isEmpty())
            Error(QStringLiteral("ERROR : Stage %1: %2").arg(n).arg(refusal));
    }
    // A stage that generates its E values needs none entered. Where they are not generated, either
    // side below 1e-4 is enough, and the single error covers both sides.
    if (analysis.m_nGenerate == 0 && (analysis.m_dELeft < 1e-4 || analysis.m_dERight < 1e-4))
        Error(Numbered("ERROR : Zero E value(s) (Stage %d)", n));
}

void KervDataCheck::CheckStruts()
{
    const int nodes = m_model.m_stages[0].NumNodes();
    for (std::size_t j = 0; j < m_model.m_struts.size(); ++j) {
        // Struts count their nodes from 1, so 0 means that no node was found or given.
        const int node = m_model.m_struts[j].GetNodeStrut();
        if (node < 1 || node > nodes) {
            Error(Numbered("ERROR : Invalid node referenced for strut %d", static_cast<int>(j) + 1));
            // All the strut nodes must be valid before the loop below runs, as CheckStrutOnWall
            // uses them as indices. The first wrong one ends the check, and any others show once
            // it has been mended.
            return;
        }
    }
    for (std::size_t j = 0; j < m_model.m_struts.size(); ++j)
        CheckStrutOnWall(static_cast<int>(j));
}

void KervDataCheck::CheckStrutOnWall(int j)
{
    const VekKervStrut& strut = m_model.m_struts[static_cast<std::size_t>(j)];
    for (int n = 1; n < StageCount(); ++n) {
        const VekKervStage& stage = m_model.m_stages[n];
        const int node = strut.GetNodeStrut() - 1;
        const int toe = m_model.GetToeNode(n);
        // A stage is passed over when the strut is not acting in it, when there is no toe or when
        // the node lies outside the stage. A strut at the toe's own level is accepted: with the
        // toe at -8 m, one at -8.5 m is refused. Only the first stage in which this happens is
        // reported.
        if (!strut.IsActive(n) || toe < 0 || node >= stage.NumNodes() ||
            !Pelix::BelowLevel(stage.m_vNodes[node].m_dLevel, stage.m_vNodes[toe].m_dLevel))
            continue;
        // Below the toe there is no wall for the strut to hold.
        Error(QStringLiteral("ERROR : Strut %1 at %2 is below the wall's toe at %3 in stage %4: a strut must be "
                             "fixed to the wall, at or above its toe")
                  .arg(j + 1)
                  .arg(ShownLevel(stage.m_vNodes[node].m_dLevel), NodeAt(n, toe))
                  .arg(n));
        return;
    }
}

void KervDataCheck::CheckLoadsAfterStageZero()
{
    // The words of one kind of load: its name, how it comes in, why not in stage 0.
    const auto refuse = [&](const auto& loads, const char* name, const char* verb, const char* why) {
        // The message is filled by several arg calls, each taking the lowest placeholders still
        // open, so the calls must keep the order of the numbers. %3 occurs twice and both places
        // receive the verb: a wall load "is installed in stage 0" and "a wall load is installed in
        // stage 1 to 4".
        const QString item = QString::fromLatin1(name);
        for (std::size_t k = 0; k < loads.size(); ++k)
            if (loads[k].GetStageIn() == 0)
                Error(QStringLiteral("ERROR : %1 %2 is %3 in stage 0 (StageIn 0): stage 0 is the ground %4; a %5 is %3 "
                                     "in stage 1 to %6, or never (-1)")
                          .arg(item)
                          .arg(k + 1)
                          .arg(QLatin1String(verb), QLatin1String(why), item.toLower())
                          .arg(LastStage()));
    };
    refuse(m_model.m_wallLoads, "Wall load", "installed", "before the wall is built, with no wall to load");
    // The analysis starts from the ground at rest in stage 0, which a surcharge would not be.
    refuse(m_model.m_surcharges, "Surcharge", "applied", "at rest before the wall is built, which no surcharge loads");
}

void KervDataCheck::CheckSeismicStage()
{
    // All that follows concerns the last stage, and only when it is seismic.
    if (!LastStageSeismic())
        return;
    const int last = LastStage();
    for (std::size_t k = 0; k < m_model.m_surcharges.size(); ++k)
        if (m_model.m_surcharges[k].GetStageIn() == last)
            Warning(QStringList{Numbered("WARNING : Surcharge %d is applied in seismic analysis stage.", static_cast<int>(k) + 1),
                                QStringLiteral("The vertical effective stress profile used for calculation of additional"),
                                QStringLiteral("seismic force will ignore this surcharge.")});
    // False means that no node lies where the seismic water force acts. The load then goes to the
    // nearest node, so this is a warning and not an error; the same holds for the soil's force
    // below.
    if (!m_doc.CheckSeismicFinalStage())
        Warning(QStringList{
            QStringLiteral("WARNING: No node has been created at the correct level for the strut representing"),
            QStringLiteral("the seismic load from groundwater.  This will be applied to the nearest node.")});
    if (!m_doc.CheckSeismicStrutNodes())
        Warning(QStringList{
            QStringLiteral("WARNING: No node has been created at the correct level for the strut representing"),
            QStringLiteral("the seismic load from soil.  This will be applied to the nearest node.")});
    // The seismic stage's springs take each material's small-strain stiffness.
    const std::vector<VekKervNode>& nodes = m_model.m_stages[last].m_vNodes;
    for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i) {
        const VekKervSeisMat& s = m_model.m_materials[i - 1].m_Seismic;
        // Only materials at the nodes of the seismic stage itself need the stiffness. One that
        // occurs in earlier stages alone, or in none, may leave it blank.
        const bool used = std::any_of(nodes.begin(), nodes.end(), [i](const VekKervNode& node) {
            return node.m_nLeftZone == i || node.m_nRightZone == i;
        });
        // A small-strain E of 0 is enough of a setting if a gradient makes it grow with depth.
        // Only when both are missing is it an error, which is why CheckMaterialRanges lets an E of
        // 0 pass.
        if (used && s.GetSmallStrainE() <= 0.0 && s.GetSmallStrainEGradient() == 0.0)
            Error(QStringLiteral("ERROR : Small-strain stiffness not set for material %1 used in seismic stage %2")
                      .arg(i)
                      .arg(last));
    }
    const QString problem = m_model.SeismicInputProblem(last);
    if (!problem.isEmpty())
        Error(QStringLiteral("ERROR : ") + problem);
}

void KervDataCheck::CheckFactorTypes()
{
    const auto code = static_cast<FactorSetType>(DesignCode());
    // Without a design code there is no list of usual factor types to compare the loads with.
    if (code == Pelix::VekGlobal::FactorSetNone)
        return;
    // Each finding's first line names the item; the second is the same for all.
    const auto warnIfUnusual = [&](int type, const QString& first) {
        if (!FactorParam::IsActive(static_cast<FactorType>(type), code))
            Warning(QStringList{first, QStringLiteral("selected code.")});
    };
    for (std::size_t k = 0; k < m_model.m_wallLoads.size(); ++k)
        warnIfUnusual(m_model.m_wallLoads[k].GetLoadType(),
                      Numbered("WARNING: The partial factor type selected for wall load %i is not typically used "
                               "with the",
                               static_cast<int>(k) + 1));
    for (std::size_t k = 0; k < m_model.m_surcharges.size(); ++k)
        warnIfUnusual(m_model.m_surcharges[k].GetFactorType(),
                      Numbered("WARNING: The partial factor type selected for load %i is not typically used with the",
                               static_cast<int>(k) + 1));
    // The factor type of the seismic loads is looked at only if the last stage applies them.
    if (LastStageSeismic())
        warnIfUnusual(m_model.m_stages[LastStage()].m_Seismic.m_nLoadFactorType,
                      QStringLiteral("WARNING: The partial factor type selected for seismic loads is not typically "
                                     "used with the"));
}

void KervDataCheck::CheckFactorSets()
{
    const Pelix::Data::CUnit& units = m_model.Units();
    // Named as the partial factor sets table heads the factor's column.
    const auto check = [&](const FieldRule& rule, double factor, const QString& item, const QString& factorName) {
        if (std::isfinite(factor))
            CheckStoredValue(rule.Refusal(factor, units, factorName), item);
    };
    for (const VekPartialFactorSet& set : m_model.m_factorSets) {
        // Sets that the analysis will not use are skipped, so unfinished values in a spare set do
        // not stop the user.
        if (!m_model.RunsFactorSet(set))
            continue;
        const QString item = QStringLiteral("Partial factor set %1").arg(set.Name());
        for (int id = 0; id < Pelix::VekGlobal::NumFactorTypes; ++id) {
            // The loop runs over every factor number. Those marked Unused have no meaning to the
            // user and are passed over below.
            const auto type = static_cast<FactorType>(id);
            if (FactorParam::Category(type) == Pelix::VekGlobal::FactorCategory::Unused)
                continue;
            // The analysis divides by a factor that divides: its least is above 0.
            const bool divides = set.Divides(type);
            check(FieldRules::PartialFactorRule(FactorParam::Category(type), divides), set.GetFactor(type, false), item,
                  FactorParam::Description(type) + (divides ? QStringLiteral(" (divides)") : QStringLiteral(" (multiplies)")));
        }
        // Every bending moment, shear force and strut force is multiplied by it (1 where not applied).
        check(FieldRules::PartialFactor, set.AppliedEffectsFactor(), item, QStringLiteral("Factor on effects of actions"));
    }
}

void KervDataCheck::CheckSomeFactorSetRuns()
{
    // There must be something to analyse. The check passes as soon as one set runs, and the
    // unfactored set counts if the model has it among those that RunsFactorSet accepts.
    const std::vector<VekPartialFactorSet>& sets = m_model.m_factorSets;
    const int code = DesignCode();
    const char* codeName = DesignCodeName(code);
    // A code that is none is refused as such.
    if (!codeName || std::any_of(sets.begin(), sets.end(),
                                 [this](const VekPartialFactorSet& set) { return m_model.RunsFactorSet(set); }))
        return;
    // Tells apart the two ways of having no set. If sets of the code exist, they are all switched
    // off and are named so that the user can find them; if none exists, the message says that the
    // model has none.
    QStringList ofCode;
    for (const VekPartialFactorSet& set : sets)
        if (set.m_nType == code)
            ofCode << set.Name();
    const QString designCode = QStringLiteral("design code %1 (%2, FactorSetType)").arg(code).arg(codeName);
    const QString why =
        ofCode.isEmpty()
            ? QStringLiteral("the model has no partial factor set of %1").arg(designCode)
            : QStringLiteral("no partial factor set of %1 is used in analysis (%2: UseInAnalysis off)")
                  .arg(designCode, ofCode.join(QStringLiteral(", ")));
    const QString unfactored = m_model.m_nodeGenParams.GetIncludeUnfactored()
                                   ? QString()
                                   : QStringLiteral(", and no unfactored set is analysed as well (IncludeUnfactored off)");
    Error(QStringLiteral("ERROR : No factor set to analyse: %1%2. Use a set of the design code in analysis, or choose "
                         "another design code.")
              .arg(why, unfactored));
}

void KervDataCheck::CheckNodeSpacing()
{
    // The current stage comes from the document's display state, so it is brought into 0 to the
    // last stage before it is used as an index. Uneven spacing is judged on this stage only,
    // duplicate levels on all of them.
    const int current = std::clamp(m_doc.m_nCurrentStage, 0, LastStage());
    const NodeSpacing spacing = SpacingOf(m_model.m_stages[current].m_vNodes);
    // Every stage is analysed on its own node levels: none may coincide.
    const bool coincident =
        spacing.smallest < 1e-10f || std::any_of(m_model.m_stages.begin(), m_model.m_stages.end(),
                                                 [](const VekKervStage& s) { return HasCoincidentNodes(s.m_vNodes); });
    if (coincident)
        Error(QStringLiteral("ERROR : Duplicate nodes at same level"));
    CheckNodesOneLevel();
    // The longest element may be up to twice the shortest: 0.5 m beside 1.0 m passes, 0.4 m with
    // 1.0 m is warned of. The lines that name very narrow pairs are added to the same warning and
    // so appear only with it.
    if (spacing.largest > 2.0f * spacing.smallest)
        Warning(QStringList{QStringLiteral("WARNING : Node spacing varies more than recommended - may cause instability")} +
                FineSpacingLines(current));
}

// Levels less than a millimetre apart are one level (as every level of the
// model is compared): two nodes there are one node typed twice. Named in the
// first stage that holds them; nodes at the very same level are refused above.
void KervDataCheck::CheckNodesOneLevel()
{
    for (int n = 0; n < StageCount(); ++n) {
        const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
        QStringList pairs;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const double above = nodes[i - 1].m_dLevel, below = nodes[i].m_dLevel;
            // The second half leaves out pairs at practically the same number, which
            // CheckNodeSpacing has just refused. It measures the gap in single precision against
            // the same 1e-10 as that check, so each pair falls to one check or the other.
            if (Pelix::SameLevel(above, below) && static_cast<float>(std::abs(above - below)) >= 1e-10f)
                pairs << QStringLiteral("node %1 (at %2) and node %3 (at %4)")
                             .arg(i)
                             .arg(FineLevel(above))
                             .arg(i + 1)
                             .arg(FineLevel(below));
        }
        if (pairs.isEmpty())
            continue;
        // All the pairs of one stage go into a single error, and later stages are not searched,
        // since they are meant to share stage 0's levels and would repeat it.
        Error(QStringLiteral("ERROR : Duplicate nodes at same level: in stage %1, %2 are less than 1 mm apart, "
                             "and levels that close are one level")
                  .arg(n)
                  .arg(pairs.join(QStringLiteral(", "))));
        return;
    }
}

// The pairs of nodes of stage n far closer together than the nodes beside
// them: an analysis on such a mesh need not settle as the gap closes.
QStringList KervDataCheck::FineSpacingLines(int n) const
{
    constexpr double c_fineGap = 0.02;   // m: below it a gap is fine beside a coarse mesh
    constexpr double c_coarser = 5.0;    // a neighbouring gap this many times as long is coarse
    const std::vector<VekKervNode>& nodes = m_model.m_stages[n].m_vNodes;
    // Gap i lies between nodes[i - 1] and nodes[i], so i runs from 1. In the user's count these
    // are nodes i and i + 1.
    const auto gap = [&nodes](std::size_t i) { return std::abs(nodes[i - 1].m_dLevel - nodes[i].m_dLevel); };
    QStringList lines;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const double g = gap(i);
        // The longer of the two neighbouring gaps is taken, with 0 where the pair lies at an end
        // of the mesh. With only two nodes there is no neighbour, beside stays 0 and nothing is
        // reported.
        const double beside = std::max(i > 1 ? gap(i - 1) : 0.0, i + 1 < nodes.size() ? gap(i + 1) : 0.0);
        // Levels 0, -1, -1.01 and -2 m have gaps of 1, 0.01 and 0.99 m: the middle one is under
        // 0.02 m and its neighbour over 0.05 m, so nodes 2 and 3 are named. Beside gaps of 0.04 m
        // the same 0.01 m is passed over, as the mesh there is evenly fine. Pairs within one level
        // belong to CheckNodesOneLevel.
        if (Pelix::SameLevel(nodes[i - 1].m_dLevel, nodes[i].m_dLevel) || g >= c_fineGap || beside < c_coarser * g)
            continue;
        lines << QStringLiteral("WARNING : Nodes %1 and %2 (at %3 and %4) are %5 apart, far closer than the nodes "
                                "beside them: the results may move as that gap changes.")
                     .arg(i)
                     .arg(i + 1)
                     .arg(FineLevel(nodes[i - 1].m_dLevel))
                     .arg(FineLevel(nodes[i].m_dLevel))
                     .arg(Shown(g, D::Displacement));
    }
    return lines;
}

void KervDataCheck::NoteLengthenedMaxElement()
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    const double taken = m_doc.LengthenedMaxElement();
    // The note is for generated nodes whose maximum length was left at 0, where the program had to
    // choose a longer one itself. It goes through Append and not Warning, so a model with no other
    // finding stays clean.
    if (params.IsNodeGenerationAutomatic() == 0 || params.m_dMaxElementLength != 0.0 || taken <= 0.0)
        return;
    Append(QStringLiteral("NOTE : The model sets no maximum element length, and the default %1 needs more nodes than "
                          "its limit of %2: the nodes were generated with elements of at most %3.")
               .arg(Shown(Pelix::Data::VekKervNodeGenParam::kDefaultMaxElementLength, D::Length))
               .arg(params.m_nMaxNodes)
               .arg(Shown(taken, D::Length)));
}

void KervDataCheck::CheckUndrainedMaterials()
{
    const int count = static_cast<int>(m_model.m_materials.size());
    const std::vector<VekKervNode>& first = m_model.m_stages[0].m_vNodes;
    // The general notes below hold for the model as a whole, so each is given once, by the first
    // undrained material it applies to. Only the warning about Kr is given for each material.
    bool shapeShown = false, missingShown = false, checkShown = false, stageZeroShown = false;
    for (int i = 1; i <= count; ++i) {
        const VekKervMaterial& m = m_model.m_materials[i - 1];
        if (m.GetDrain_Undrain() != 2)
            continue;
        // Undrained soil keeps its volume, which for an elastic soil means a Poisson's ratio of
        // 0.5 and so a Kr of 0.5/(1 - 0.5) = 1. Anything else is only warned of.
        if (std::abs(m.GetKratio() - 1.0) > 1e-6)
            Warning(Numbered("WARNING: Kr value may be incorrect for material %d", i));
        if (m.GetShapeFac() < 1.0 && !shapeShown) {
            shapeShown = true;
            Warning(QStringList{QStringLiteral("WARNING : Shape factors less than 1 may give rise to unacceptable"),
                                QStringLiteral("effective stresses for undrained behaviour."),
                                QStringLiteral("Check accompanying spreadsheet.")});
        }
        const int effective = m.GetEffParamRef();
        // Although they read as notes, this one and the next go through Warning and raise a clean
        // status.
        if ((effective < 1 || effective > count) && !missingShown) {
            missingShown = true;
            Warning(QStringList{QStringLiteral("NOTE : Missing material(s) for effective stress params"),
                                QStringLiteral("in undrained pore pressure calcs. (ignore if not using feature)")});
        }
        if (effective > 0 && !checkShown) {
            checkShown = true;
            Warning(QStringList{QStringLiteral("NOTE : Undrained pore pressures calculated by Kerv should"),
                                QStringLiteral("be checked to ensure they are reasonable.")});
        }
        // Stage 0 needs only one node of this material, on either side, for the error below to
        // apply. It is an error only if the material also names an effective-stress material, as
        // it is through that reference that pore pressures are asked for.
        const bool inStageZero = std::any_of(first.begin(), first.end(), [i](const VekKervNode& node) {
            return node.m_nLeftZone == i || node.m_nRightZone == i;
        });
        if (effective >= 1 && inStageZero && !stageZeroShown) {
            stageZeroShown = true;
            Error(QStringLiteral("ERROR : Undrained pore pressures can not be calculated for Stage 0."));
        }
    }
}

void KervDataCheck::AppendFactorAdvice()
{
    if (DesignCode() == 0)
        return;
    // The text opens with the word Warning but goes through Append, so choosing a design code does
    // not by itself change the status. It stands in the report of every run that reaches it with a
    // design code chosen.
    Append(QStringLiteral(
        "\r\nWarning: Kerv has features to simplify application of partial factors in line with \r\n"
        "various code standards. However, there are alternative ways of complying with \r\n"
        "these standards, including manual adjustment of certain values. The features in the program do not \r\n"
        "automatically make a design code compliant and the user must continue to check the output carefully to \r\n"
        "ensure the assumptions and adjustments to characteristic values are as they require.  \r\n"
        "Note that pore pressures and strut pre-stress are not factored.  If a strut pre-stress is \r\n"
        "used to model a structural force, and other effects of actions are being factored, the user \r\n"
        "may wish to factor the input value of strut pre-stress."));
}

void KervDataCheck::CheckFactoredPhi()
{
    constexpr double pi = std::numbers::pi;
    for (const VekPartialFactorSet& set : m_model.m_factorSets) {
        // Only sets of the chosen design code that are switched on are looked at, so a severe
        // factor in a set that is not used raises nothing.
        if (set.m_nType != DesignCode() || !set.m_bUseInAnalysis)
            continue;
        // The factor works on the tangent and not on the angle. For a phi of 30 degrees and a
        // factor of 0.8, tan 30 = 0.577 becomes 0.462, an angle of about 24.8 degrees.
        const double F = set.GetFactor(Pelix::VekGlobal::FactorTanPhi, true);
        for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i) {
            const VekKervMaterial& m = m_model.m_materials[i - 1];
            if (m.GetIEpc() != 1 || !PhiIsAnAngleOfFriction(m))
                continue; // a phi that is no angle of friction is refused as such
            // Design angle of shearing resistance: atan(F tan phi').
            const double factored = std::atan(F * std::tan(m.GetPhi() * pi / 180.0)) * 180.0 / pi;
            // The slope is taken without its sign, so rising and falling ground are held to the
            // same limit. With a factored angle of 24.8 degrees a slope of 25 is an error and one
            // of 24 is not, although both are less than the unfactored 30.
            if (std::abs(m.GetBeta()) > factored) {
                m_sReport += QStringLiteral("\r\nERROR: factored phi lower than angle of sloping ground (material %1, "
                                            "set %2).\r\nEarth pressure calculation would be incorrect.\r\n")
                                 .arg(QString::number(i), set.Name());
                m_nStatus = CheckDataErrors;
            }
        }
    }
}

// Finds the last stage that the user entered when results of an integral bridge analysis are held.
// It is the first stage that both asks for that analysis and has a result marked as belonging to
// it; stages after it were added by the analysis. Without such results it is simply the last
// stage.
int KervDataCheck::LastInputStage() const
{
    for (const VekKervSetResult& set : m_model.m_setResults) {
        // Results may cover fewer stages than the model now has, or more, so the search stays
        // within the shorter of the two.
        const int results = std::min(StageCount(), static_cast<int>(set.m_vResults.size()));
        for (int k = 1; k < results; ++k)
            if (m_model.m_stages[k].m_Analysis.GetIntegralBridgeCalcs() && set.m_vResults[k].IsIBAStage())
                return k;
    }
    return LastStage();
}

void KervDataCheck::CheckIntegralBridge()
{
    // The stages an integral-bridge analysis appended are results, not input.
    const int last = LastInputStage();
    // Remembers that the analysis was asked for too early. The error about the retained side below
    // is then held back, as the stage it would judge may not be the one intended.
    bool earlierFlag = false;
    for (int n = 0; n < last; ++n) {
        if (m_model.m_stages[n].m_Analysis.GetIntegralBridgeCalcs()) {
            earlierFlag = true;
            Error(Numbered("ERROR : Integral bridge analysis can only be set for the last stage.\r\nPlease check stage %d", n));
        }
    }
    // The settings of the bridge, its deck strut and its curves are read only if this stage asks
    // for the analysis. Otherwise they may hold anything.
    if (!m_model.m_stages[last].m_Analysis.GetIntegralBridgeCalcs())
        return;
    // The retained side is the one with the higher ground. The left dug to -6 m against 0 m on the
    // right is refused, and so are equal levels, since neither side is then retained.
    if (!earlierFlag && Pelix::AtOrBelowLevel(m_model.GetExcavLevel(last, true), m_model.GetExcavLevel(last, false)))
        Error(Numbered("ERROR : In Integral bridge analysis stage, retained side should be on the left.\r\nPlease check "
                       "stage %d",
                       last));
    const VekKervIntegralBridgeData& ib = m_model.m_integralBridgeData;
    CheckStoredRanges(QStringLiteral("Integral bridge data"),
                      {{FieldRules::IntegralBridgeInitialH, ib.GetInitialHback(), "InitialHback"},
                       {FieldRules::IntegralBridgeInitialD, ib.GetInitialDback(), "InitialDback"},
                       {FieldRules::IntegralBridgeInitialH, ib.GetInitialHfront(), "InitialHfront"},
                       {FieldRules::IntegralBridgeInitialD, ib.GetInitialDfront(), "InitialDfront"},
                       {FieldRules::IntegralBridgeTolerance, ib.GetDbyHTol(), "DbyHTol"},
                       {FieldRules::IntegralBridgeMaxIter, static_cast<double>(ib.GetMaxIter()), "MaxIter"}});
    // The deck strut is numbered from 1, so 0 means that none is chosen. With 3 struts, 1 to 3 are
    // accepted.
    const int deck = ib.GetDeckStrutIndex();
    if (deck < 1 || deck > static_cast<int>(m_model.m_struts.size()))
        Error(QStringLiteral("ERROR : Invalid deck strut index referenced in integral bridge analysis data."));
    for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i) {
        const VekKervMaterial& m = m_model.m_materials[i - 1];
        // A material not marked as cohesive must name a stiffness curve numbered 2 or higher.
        // Every material is tested, whether or not a layer uses it.
        if (m.m_cIBCohesive == 0 && m.m_nIBStiffnessCurve < 2)
            Error(Numbered("ERROR : Invalid stiffness curve specified for material %d.", i));
    }
    const QString curveProblem = m_model.IntegralBridgeCurveProblem();
    if (!curveProblem.isEmpty())
        Error(QStringLiteral("ERROR : ") + curveProblem);
    if (ib.UseNodalRotationalStrain())
        Warning(QStringLiteral("WARNING : Nodal rotational strain is specified for use in integral bridge analysis. "
                               "Please \nensure that RF,G curves and user specifed K*d curves are appropriate for using "
                               "\nnodal rotational strain instead of average rotational strain."));
}

void KervDataCheck::CheckStrutAngles()
{
    for (int n = 0; n < StageCount(); ++n) {
        const VekKervStage& stage = m_model.m_stages[n];
        // The two top levels of soil decide which side is excavated: the lower side is the dug
        // one, and the strut must point into it. If both are equal, neither test below applies and
        // any angle is accepted.
        const double L = HighestSoilLevel(stage, 0);
        const double R = HighestSoilLevel(stage, 1);
        for (int j = 0; j < static_cast<int>(m_model.m_struts.size()); ++j) {
            // Only struts that act in this stage are judged, so one that has been removed before
            // the ground is changed on its side raises nothing.
            if (!m_model.StrutActive(n, j))
                continue;
            const double a = m_model.m_struts[j].m_dAngle;
            // With the soil higher on the right the strut must point to the left: 135 and -135
            // degrees pass, while 45 and 200 are refused. With the soil higher on the left it is
            // the other way round, and 45 passes. Exactly 90 or -90 degrees, straight up or down,
            // is accepted in both cases.
            if (R > L && ((a > -90.0 && a < 90.0) || a > 180.0 || a < -180.0))
                Error(QStringLiteral("ERROR: For left excavation in stage %1, the strut angle should be between \r\n"
                                     "90° and 180° or -90° and -180° for strut %2.")
                          .arg(n)
                          .arg(j + 1));
            else if (L > R && (a > 90.0 || a < -90.0))
                Error(QStringLiteral("ERROR: For right excavation in stage %1, the strut angle should be between \r\n"
                                     "-90° and 90° for strut %2.")
                          .arg(n)
                          .arg(j + 1));
        }
    }
}
