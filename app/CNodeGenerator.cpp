/*
 * Works out the node levels along a wall from fixed levels, which carry a node, and soil
 * boundaries, which fall midway between two nodes. Construction validates the model, gathers both
 * kinds in m_vFixed and m_vSoil and notes pairs that lie close; a refusal goes out through Tell
 * and leaves m_bOk false. CheckFixedNodes then merges the lists and cuts the wall into segments,
 * and BuildNodeLevels turns these, with the counts and element lengths they carry by then, into
 * the model's m_nodeLevels. The order matters, as each step reads members the one before has
 * filled.
 */
#include "app/CNodeGenerator.h"

#include "app/FieldRules.h"
#include "calc/KervData.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using Pelix::Data::VekKervStage;
using Pelix::Data::VekLayer;
using UI = IKervDocUIServices;

namespace {

constexpr double kDefaultMaxElement = Pelix::Data::VekKervNodeGenParam::kDefaultMaxElementLength;

// Proximity: the smallest gap is the wall height over this, a third less
// between a fixed level and a soil boundary.
constexpr double kProximityDivisor = 150.0;
constexpr double kMixedProximityFactor = 0.666;

// a and b are one level but for round-off (kNodeRoundOff).
bool RoundOffApart(double a, double b) { return std::abs(a - b) <= kNodeRoundOff * std::max(std::abs(a), std::abs(b)); }

// a is above b by more than round-off.
bool Above(double a, double b) { return a > b && !RoundOffApart(a, b); }

// Compares with the level tolerance of the model, not with round-off, so two levels half a
// millimetre apart count as one here.
bool HasLevelNear(const std::vector<double>& levels, double level)
{
    return std::any_of(levels.begin(), levels.end(),
                       [level](double other) { return Pelix::SameLevel(other, level); });
}

// Needs a profile with at least one point, since front() of an empty vector is undefined.
// ModelWallTop and CheckLayersAndWallTop test for that first, and CheckProximity relies on their
// having run.
double WallTop(const VekKervStage& stage) { return stage.m_vWallEIProfile.front().GetLevel(); }

// The range of every level, under the name of the field that holds it.
FieldRule LevelRule(const char* field)
{
    // Renames a copy, so the shared FieldRules::Level keeps its own name.
    FieldRule rule = FieldRules::Level;
    rule.name = field;
    return rule;
}

// Empty when level is within the range of a level, else the refusal naming
// the item that holds it (none for the node generation data's own fields),
// the field, the value and the range.
QString LevelRefusal(const QString& item, const char* field, double level, const Pelix::Data::CUnit& units)
{
    const QString refusal = LevelRule(field).RefusalOfStored(level, units);
    if (refusal.isEmpty())
        return {};
    return (item.isEmpty() ? refusal : QStringLiteral("%1: %2").arg(item, refusal)) + QLatin1Char('.');
}

constexpr char kErrorHeading[] = "Node generation error: ";

} // namespace

// The model must not be null: its units are read here when the caller passes none. A null ui is
// allowed, and messages then go to the log.
CNodeGenerator::CNodeGenerator(KervData* model, Pelix::Data::CUnit* units, int toeStep, IKervDocUIServices* ui)
    : m_pModel(model), m_pUnits(units ? units : &model->Units()), m_nToeStep(toeStep), m_pUI(ui)
{
    // The two calls have opposite senses: CollectLevels returns true on success, CheckProximity
    // returns true when generation must stop. The short circuit also keeps CheckProximity from
    // reading a wall profile that CollectLevels has just refused.
    if (!CollectLevels() || CheckProximity()) {
        m_bOk = false;
        return;
    }
    m_dRatio = m_pModel->m_nodeGenParams.m_dElementRatio;
    m_nMaxNodes = m_pModel->m_nodeGenParams.m_nMaxNodes;
    const double maxElement = m_pModel->m_nodeGenParams.m_dMaxElementLength;
    // No element can be shorter than the shortest: a ratio below 1 has no grading.
    if (!(m_dRatio >= 1.0)) {
        Tell(QStringLiteral("Node generation error: The ratio of the longest to the shortest element (ElementRatio) "
                            "is %1; it must be 1 or more.")
                 .arg(m_dRatio));
        m_bOk = false;
        return;
    }
    // 0 sets none; a negative or non-finite length has no meaning.
    if (!(maxElement >= 0.0) || !std::isfinite(maxElement)) {
        // The negated comparison above also catches a value that is not a number, and isfinite
        // catches infinity, which would pass a plain test for 0 or more.
        Tell(QStringLiteral("Node generation error: The maximum element length (MaxElementLength) is %1 %2; it must "
                            "be 0 (the default, %3 %2) or more.")
                 .arg(LengthShown(maxElement))
                 .arg(LengthLabel())
                 .arg(LengthShown(kDefaultMaxElement)));
        m_bOk = false;
        return;
    }
    // The grading alone leaves a long stretch between levels a whole number of
    // elements apart in a handful of elements (a 10 m wall in one): a model
    // that sets no limit is meshed to a new model's.
    m_bDefaultMaxElement = maxElement == 0.0;
    m_dMaxElement = m_bDefaultMaxElement ? kDefaultMaxElement : maxElement;
    m_vMerged.reserve(m_vFixed.size() + m_vSoil.size());
    // Starts from the fixed levels alone, as each of them is a node; soil boundaries are not
    // counted because they fall between nodes.
    m_nNodeCount = static_cast<int>(m_vFixed.size());
}

CNodeGenerator::~CNodeGenerator() = default;

// Strips the heading so the reason can stand inside another sentence. A message without the
// heading is kept whole, and simplified() turns the line breaks that some messages hold into
// single spaces.
QString NodeGenerationReason(const QString& message)
{
    const QString heading = QString::fromLatin1(kErrorHeading);
    return (message.startsWith(heading) ? message.mid(heading.size()) : message).simplified();
}

UI::Answer CNodeGenerator::Tell(const QString& text, UI::Buttons buttons, UI::Icon icon)
{
    // Kept before the window or the log is reached, so the text is on record in both cases.
    m_sLastMessage = text;
    if (m_pUI)
        return m_pUI->MessageBox(text, buttons, icon, UI::Answer::Ok);
    LogUnshownMessage(text);
    // With no window the answer is Ok, so a question with OK and Cancel counts as accepted.
    return UI::Answer::Ok;
}

// For messages only: the checks and the layout work on the unconverted levels.
double CNodeGenerator::LengthShown(double level) const
{
    return level * m_pUnits->Conversion(Pelix::Dimension::Length);
}

QString CNodeGenerator::LengthLabel() const { return m_pUnits->Label(Pelix::Dimension::Length); }

// ---------------------------------------------------------------- collecting the levels

namespace {

// The wall top of stage 1, the one every toe must lie below; none before the
// model has a wall.
std::optional<double> ModelWallTop(const KervData& model)
{
    // Stage 0 is the initial ground without a wall, so the first profile that counts is that of
    // stage 1 and at least two stages are needed.
    const std::vector<VekKervStage>& stages = model.m_stages;
    if (stages.size() < 2 || stages[1].m_vWallEIProfile.empty())
        return std::nullopt;
    return WallTop(stages[1]);
}

// "level 5 m", in the model's units.
QString LevelText(double level, const Pelix::Data::CUnit& units)
{
    return QStringLiteral("%1 %2").arg(level * units.Conversion(Pelix::Dimension::Length)).arg(units.Label(Pelix::Dimension::Length));
}

// The field that holds the first toe: the user's, or the stability check's.
const char* FirstToeField(const Pelix::Data::VekKervNodeGenParam& params)
{
    return params.m_bOverrideToeLevel ? "UserToeLevel" : "CalculatedToeLevel";
}

// The field that holds the toe of a step of the range.
QString ToeFieldOfStep(const Pelix::Data::VekKervNodeGenParam& params, int step)
{
    // Step 0 is tested first, so a model with no intervals, where step 0 is also the last step, is
    // named by the field of its first toe. With 4 intervals, step 4 gives ToeRangeLevel and step 2
    // gives "Toe level 3 of the range", as users count from 1.
    if (step == 0)
        return QString::fromLatin1(FirstToeField(params));
    if (step == params.m_nToeIntervals)
        return QStringLiteral("ToeRangeLevel");
    return QStringLiteral("Toe level %1 of the range (from UserToeLevel towards ToeRangeLevel) at").arg(step + 1);
}

} // namespace

// Returns an empty string when the toe is acceptable. A toe level with the wall top is refused,
// since the wall would have no length; without a wall there is nothing to compare, so no problem
// is reported.
QString CNodeGenerator::ToeProblem(const KervData& model, double toe, const Pelix::Data::CUnit& units)
{
    const std::optional<double> top = ModelWallTop(model);
    if (!top || Pelix::BelowLevel(toe, *top))
        return {};
    return QStringLiteral("The toe of the wall (level %1) is not below the top of the wall (level %2, the first "
                          "record of the \"Wall Data\" table of stage 1).\nPlease set a toe level below the wall top.")
        .arg(LevelText(toe, units), LevelText(*top, units));
}

QString CNodeGenerator::ToeRangeProblem(const KervData& model, const Pelix::Data::CUnit& units)
{
    const Pelix::Data::VekKervNodeGenParam& params = model.m_nodeGenParams;
    // The ends of the range first: every toe between them is then a level too.
    std::vector<std::pair<const char*, double>> ends{{FirstToeField(params), params.ToeLevel(0)}};
    // The first toe may be the calculated one, so the user's toe is checked as well: the toes
    // between are spaced from it to the far end. When the first toe is the user's, it is merely
    // checked twice.
    if (params.m_nToeIntervals > 0)
        ends.insert(ends.end(), {{"UserToeLevel", params.m_dUserToeLevel}, {"ToeRangeLevel", params.m_dToeRangeLevel}});
    for (const auto& [field, level] : ends) {
        const QString refusal = LevelRule(field).RefusalOfStored(level, units);
        if (!refusal.isEmpty())
            return refusal + QLatin1Char('.');
    }
    const std::optional<double> top = ModelWallTop(model);
    const double rigid = params.m_dRigidBoundaryLevel;
    // The first toe and the far end first, so that a range that goes too far
    // is named by its field; the toes between follow (from the user's toe,
    // when the first is the stability check's).
    std::vector<int> steps{0, params.m_nToeIntervals};
    // With 4 intervals the order becomes 0, 4, 1, 2, 3. With none the list is 0, 0, and the repeat
    // gives the same answer.
    for (int step = 1; step < params.m_nToeIntervals; ++step)
        steps.push_back(step);
    for (const int step : steps) {
        const double toe = params.ToeLevel(step);
        if (top && !Pelix::BelowLevel(toe, *top))
            return QStringLiteral("%1 is not below the top of the wall (level %2, the first record of the \"Wall "
                                  "Data\" table of stage 1); every toe level of the range must be below it.")
                .arg(ToeOfStep(params, step, units), LevelText(*top, units));
        // A toe exactly at the rigid boundary is accepted, unlike one at the wall top.
        if (Pelix::BelowLevel(toe, rigid))
            return QStringLiteral("%1 is below the rigid boundary (RigidBoundaryLevel %2); every toe level of the "
                                  "range must be at or above it.")
                .arg(ToeOfStep(params, step, units), LevelText(rigid, units));
    }
    return {};
}

QString CNodeGenerator::ToeOfStep(const Pelix::Data::VekKervNodeGenParam& params, int step,
                                  const Pelix::Data::CUnit& units)
{
    return ToeFieldOfStep(params, step) + QLatin1Char(' ') + LevelText(params.ToeLevel(step), units);
}

// Runs the checks from general to specific, and each lets the next one read its data without
// testing it again. The first refusal is told and ends the collection, so the user sees one
// message at a time.
bool CNodeGenerator::CollectLevels()
{
    // Comes first because the later comparisons, and the distances taken from levels, mean nothing
    // for a value that is infinite or not a number.
    const QString outOfRange = LevelOutOfRange();
    if (!outOfRange.isEmpty()) {
        Tell(QString::fromLatin1(kErrorHeading) + outOfRange);
        return false;
    }
    if (!CheckLayersAndWallTop() || !CheckStrutsOnWall())
        return false;
    const double toe = m_pModel->m_nodeGenParams.ToeLevel(m_nToeStep);
    const QString toeProblem = ToeProblem(*m_pModel, toe, *m_pUnits);
    if (!toeProblem.isEmpty()) {
        Tell(QString::fromLatin1(kErrorHeading) + toeProblem);
        return false;
    }
    // Must be set before the levels are collected: AddFixedLevel and CollectSoilLevels both drop
    // what lies below it.
    m_dRigidBoundary = m_pModel->m_nodeGenParams.m_dRigidBoundaryLevel;
    CollectFixedLevels(toe);
    // Soil levels need the finished fixed list, both to snap to it and to know the lowest and
    // highest fixed level. The comparison of neighbours needs both sides gathered, so it is last.
    return CollectSoilLevels(0) && CollectSoilLevels(1) && CheckLevelsApart();
}

// A strut props the wall, at or below its top.
bool CNodeGenerator::CheckStrutsOnWall()
{
    const std::optional<double> top = ModelWallTop(*m_pModel);
    const std::vector<Pelix::Data::VekKervStrut>& struts = m_pModel->m_struts;
    for (std::size_t j = 0; top && j < struts.size(); ++j) {
        // A strut exactly at the wall top, or above it within the level tolerance, passes;
        // CollectFixedLevels then lets it share the node of the top.
        if (!Pelix::AboveLevel(struts[j].GetLevelStrut(), *top))
            continue;
        Tell(QString::fromLatin1(kErrorHeading) +
             QStringLiteral("Strut %1 at level %2 stands above the wall top at %3 (the first record of \"Wall Data\"): "
                            "a strut props the wall, at or below its top.")
                 .arg(j + 1)
                 .arg(LevelText(struts[j].GetLevelStrut(), *m_pUnits), LevelText(*top, *m_pUnits)));
        return false;
    }
    return true;
}

// Levels less than a millimetre apart are one level, as every level of the
// model is compared: a node at each would make an element no grading reaches.
bool CNodeGenerator::CheckLevelsApart()
{
    // Sorts a copy, so the order of the member lists is untouched. Once sorted, the closest levels
    // are neighbours, and comparing each with the one before it is enough.
    std::vector<double> levels = m_vFixed;
    levels.insert(levels.end(), m_vSoil.begin(), m_vSoil.end());
    std::sort(levels.begin(), levels.end(), std::greater<>());
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // Exactly equal levels are let through, as they are one level already; only a small
        // difference is refused. For example 5.0000 m and 4.9995 m are refused, while 5 m and 5 m
        // go on to the later checks for coincidence.
        if (levels[i - 1] == levels[i] || !Pelix::SameLevel(levels[i - 1], levels[i]))
            continue;
        Tell(QString::fromLatin1(kErrorHeading) +
             QStringLiteral("%1 at level %2 and %3 at level %4 are less than 1 mm apart, and levels that close are one "
                            "level: give them the same level, or set them at least 1 mm apart.")
                 .arg(LevelOwner(levels[i - 1]), LevelText(levels[i - 1], *m_pUnits), LevelOwner(levels[i]),
                      LevelText(levels[i], *m_pUnits)));
        return false;
    }
    return true;
}

// Finds the item behind a level by searching the model again, since the lists hold bare numbers.
// It matches by round-off, not by the wider level tolerance, because the two levels it is asked to
// tell apart are themselves within that tolerance. Where several items share a level, the first in
// the order searched gives the name.
QString CNodeGenerator::LevelOwner(double level) const
{
    const auto at = [level](double other) { return RoundOffApart(other, level); };
    const Pelix::Data::VekKervNodeGenParam& params = m_pModel->m_nodeGenParams;
    if (at(params.ToeLevel(m_nToeStep)))
        return QStringLiteral("the wall's toe");
    if (at(params.m_dRigidBoundaryLevel))
        return QStringLiteral("the rigid boundary");
    for (std::size_t j = 0; j < m_pModel->m_struts.size(); ++j)
        if (at(m_pModel->m_struts[j].GetLevelStrut()))
            return QStringLiteral("strut %1").arg(j + 1);
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    // Starts at stage 1, as CollectFixedLevels does: the profile of stage 0 gives no level to the
    // lists.
    for (std::size_t s = 1; s < stages.size(); ++s)
        for (std::size_t k = 0; k < stages[s].m_vWallEIProfile.size(); ++k)
            if (at(stages[s].m_vWallEIProfile[k].GetLevel()))
                return QStringLiteral("point %1 of the wall EI profile of stage %2").arg(k + 1).arg(s);
    for (std::size_t s = 0; s < stages.size(); ++s)
        for (int side = 0; side < 2; ++side)
            for (std::size_t j = 0; j < stages[s].Layers(side).size(); ++j)
                if (at(stages[s].Layers(side)[j].GetTopLevel()))
                    return QStringLiteral("the top of %1 layer %2 of stage %3")
                        .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                        .arg(j + 1)
                        .arg(s);
    // Reached by elimination: the other sources of a level have been searched by now, which leaves
    // point loads and the seismic levels.
    return QStringLiteral("a point load or seismic load");
}

QString CNodeGenerator::BoundaryOrToeOutOfRange(const Pelix::Data::VekKervNodeGenParam& params, int toeStep,
                                                const Pelix::Data::CUnit& units)
{
    QString problem;
    const auto check = [&](const char* field, double level) {
        // Only the first refusal is kept; the checks that follow leave it alone.
        if (problem.isEmpty())
            problem = LevelRefusal({}, field, level, units);
    };
    check("RigidBoundaryLevel", params.m_dRigidBoundaryLevel);
    // The toe of this step, from the fields VekKervNodeGenParam::ToeLevel reads.
    if (toeStep > 0 && params.m_nToeIntervals > 0) {
        // A toe beyond step 0 is spaced between these two fields, so both are checked and a
        // refusal can name the one to correct. Step 0 depends on a single field, chosen below by
        // the override.
        check("UserToeLevel", params.m_dUserToeLevel);
        check("ToeRangeLevel", params.m_dToeRangeLevel);
    } else {
        check(params.m_bOverrideToeLevel ? "UserToeLevel" : "CalculatedToeLevel", params.ToeLevel(0));
    }
    return problem;
}

// Every level that generation reads lies where a wall can be: one far
// beyond (or not a number) would grade a mesh of no meaning, or none.
QString CNodeGenerator::LevelOutOfRange() const
{
    // A refusal of the boundary or toe comes first and is not replaced by those below.
    QString problem = BoundaryOrToeOutOfRange(m_pModel->m_nodeGenParams, m_nToeStep, *m_pUnits);
    const auto check = [&](const QString& item, const char* field, double level) {
        if (problem.isEmpty())
            problem = LevelRefusal(item, field, level, *m_pUnits);
    };
    for (std::size_t j = 0; j < m_pModel->m_struts.size(); ++j)
        check(QStringLiteral("Strut %1").arg(j + 1), "LevelStrut", m_pModel->m_struts[j].GetLevelStrut());
    // Loads that are not point loads are passed over, as they give no node.
    for (std::size_t k = 0; k < m_pModel->m_wallLoads.size(); ++k)
        if (m_pModel->m_wallLoads[k].GetLoadDistribution() == Pelix::Data::VekKervWallLoad::PointLoad)
            check(QStringLiteral("Wall load %1").arg(k + 1), "TopLevel", m_pModel->m_wallLoads[k].m_dTopLevel);
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    for (std::size_t n = 0; n < stages.size(); ++n) {
        for (std::size_t k = 0; k < stages[n].m_vWallEIProfile.size(); ++k)
            check(QStringLiteral("Stage %1, wall EI profile point %2").arg(n).arg(k + 1), "Level",
                  stages[n].m_vWallEIProfile[k].GetLevel());
        // Side 0 is the left and side 1 the right. In the messages stages count from 0, while
        // struts, loads, layers and profile points count from 1.
        for (int side = 0; side < 2; ++side) {
            const std::vector<VekLayer>& layers = stages[n].Layers(side);
            for (std::size_t k = 0; k < layers.size(); ++k)
                check(QStringLiteral("Stage %1, %2 layer %3").arg(n).arg(side == 0 ? "left" : "right").arg(k + 1),
                      "TopLevel", layers[k].GetTopLevel());
        }
    }
    return problem;
}

// Tests the shape of the model before its levels are used. Each loop makes the next one possible:
// after the first, every stage has a top layer on both sides, and after the one on profiles,
// WallTop may be called for stage 1 onwards.
bool CNodeGenerator::CheckLayersAndWallTop()
{
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    const int count = static_cast<int>(stages.size());
    for (int s = 0; s < count; ++s) {
        if (stages[s].m_vLeftLayers.empty() || stages[s].m_vRightLayers.empty()) {
            Tell(QStringLiteral("Node generation error: Every stage should have at least one soil layer on the left "
                                "side as well as right side. Check stage %1.")
                     .arg(s));
            return false;
        }
    }
    // Compared within the level tolerance. Only the uppermost layer of each side matters, as its
    // top is the ground level.
    if (count > 0 && !Pelix::SameLevel(stages[0].m_vLeftLayers.front().GetTopLevel(),
                                       stages[0].m_vRightLayers.front().GetTopLevel())) {
        Tell(QStringLiteral("Node generation error: In the initial stage, ground levels on the left and right side "
                            "should be same."));
        return false;
    }
    for (int s = 1; s < count; ++s) {
        if (stages[s].m_vWallEIProfile.empty()) {
            Tell(QStringLiteral("Node generation error: Wall EI profile should be defined for all the stages from "
                                "Stage 1. Check stage %1.")
                     .arg(s));
            return false;
        }
    }
    // Compares neighbouring stages, so the message can name the two that differ. With four stages
    // the pairs are 1 and 2, then 2 and 3; stage 0 has no wall to compare.
    for (int w = 1; w + 1 < count; ++w) {
        if (!Pelix::SameLevel(WallTop(stages[w]), WallTop(stages[w + 1]))) {
            Tell(QStringLiteral("Node generation error: Level of the wall top( as entered in the first record of "
                                "\"Wall Data\" table) should be the \nsame across all stages starting from Stage 1. "
                                "Check stage %1 and stage %2.")
                     .arg(w)
                     .arg(w + 1));
            return false;
        }
    }
    for (int s = 1; s < count; ++s) {
        // The higher side decides: with ground at 0 on the left and -4 on the right, the wall top
        // must not be below 0. A top level with that ground passes.
        const double ground = std::max(stages[s].m_vLeftLayers.front().GetTopLevel(),
                                       stages[s].m_vRightLayers.front().GetTopLevel());
        if (Pelix::BelowLevel(WallTop(stages[s]), ground)) {
            Tell(QStringLiteral("Node generation error: Level of the wall top( as entered in the first record of "
                                "\"Wall Data\" table) should be the \ngreater than the ground level on left and right "
                                "side of the wall. Check stage %1.")
                     .arg(s));
            return false;
        }
    }
    return true;
}

// Returns true only when the level was added. A level within the tolerance of one already in the
// list is dropped, so the first one added keeps its exact value and the order of the calls decides
// which item that is. A level at the rigid boundary is accepted, one below it is not.
bool CNodeGenerator::AddFixedLevel(double level)
{
    if (Pelix::BelowLevel(level, m_dRigidBoundary) || HasLevelNear(m_vFixed, level))
        return false;
    m_vFixed.push_back(level);
    return true;
}

// Gathers the levels that must have a node and, alongside, the lowest and highest of them, which
// CollectSoilLevels uses as limits. The toe goes in first, so that a profile point or load within
// the tolerance of it takes the toe's value rather than the other way round.
void CNodeGenerator::CollectFixedLevels(double toe)
{
    m_dLowestFixed = m_dHighestFixed = toe;
    const auto track = [this](double level) {
        m_dLowestFixed = std::min(m_dLowestFixed, level);
        m_dHighestFixed = std::max(m_dHighestFixed, level);
    };
    // Adds without the tests of AddFixedLevel, so a seismic level close to another fixed level
    // stays in the list, and CheckLevelsApart can refuse it by name.
    const auto append = [this, &track](double level) {
        m_vFixed.push_back(level);
        track(level);
    };

    AddFixedLevel(toe);
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    for (std::size_t s = 1; s < stages.size(); ++s) {
        for (const auto& entry : stages[s].m_vWallEIProfile) {
            // Points of the profile at or below the toe are left out, because for this toe the
            // wall ends above them. Only a level that was really added may widen the extremes.
            if (entry.GetLevel() > toe && AddFixedLevel(entry.GetLevel()))
                track(entry.GetLevel());
        }
    }

    // Only the last stage is asked for seismic data; its two excavation levels give the height
    // that the force fractions apply to.
    const int last = static_cast<int>(stages.size()) - 1;
    if (m_pModel->IsStageSeismic(last)) {
        const Pelix::Data::VekKervSeismic& seismic = stages[last].m_Seismic;
        const double left = m_pModel->GetExcavLevel(last, true);
        const double right = m_pModel->GetExcavLevel(last, false);
        const double hi = std::max(left, right);
        const double lo = std::min(left, right);
        // The soil's seismic force acts at f x H above the lower formation.
        if (seismic.m_nSoilLoadMethod == 1)
            append(lo + seismic.m_dSoilFraction * (hi - lo));
        // The water's at f' x H' above it, H' up to the retained side's water.
        if (seismic.m_nWaterLoadMethod == 1) {
            // The retained side is the one with the higher excavation level.
            const Pelix::Data::VekGroundWater& water = stages[last].Water(left > right ? 0 : 1);
            // Without water points the top is put 1 below the lower formation, so the test that
            // follows fails and no level is added. Water at or below that formation gives none
            // either.
            const double top = water.NumPoints() > 0 ? water.m_vPoints.front().m_dLevel : lo - 1.0;
            if (lo < top)
                append(lo + seismic.m_dWaterFraction * (top - lo));
        }
    }

    // A point load off the wall gets no node of its own: the data check refuses it.
    // One at the wall's top or toe (within the level tolerance) acts at that node.
    const std::optional<double> top = ModelWallTop(*m_pModel);
    for (const Pelix::Data::VekKervWallLoad& load : m_pModel->m_wallLoads) {
        const double level = load.m_dTopLevel;
        if (load.GetLoadDistribution() != Pelix::Data::VekKervWallLoad::PointLoad || !top ||
            !Pelix::AtOrBelowLevel(level, *top) || !Pelix::AtOrAboveLevel(level, toe))
            continue;
        // Picks the exact value of the top or toe when the load lies within the tolerance of it,
        // so that AddFixedLevel finds the node already there. The extremes need no update, since
        // the load lies between two levels that bound the wall.
        AddFixedLevel(Pelix::AtOrAboveLevel(level, *top) ? *top : Pelix::AtOrBelowLevel(level, toe) ? toe : level);
    }
    // Added after the toe, so a toe within the tolerance of the boundary keeps its own value and
    // stays the only node there. The extremes take in the boundary either way.
    AddFixedLevel(m_dRigidBoundary);
    track(m_dRigidBoundary);
    // A strut within the level tolerance of a fixed level (the wall top) is at that level.
    for (const Pelix::Data::VekKervStrut& strut : m_pModel->m_struts) {
        // AddFixedLevel refuses a strut for two reasons, and the second test separates them. One
        // that shares a level already listed leaves the extremes alone; one below the rigid
        // boundary gets no node but still widens them.
        if (AddFixedLevel(strut.GetLevelStrut()) || !HasLevelNear(m_vFixed, strut.GetLevelStrut()))
            track(strut.GetLevelStrut());
    }
}

// Returns the stored value of the fixed level itself, not a rounded one, so that later tests with
// == recognise a boundary and a fixed level as coincident. A level near none comes back unchanged.
double CNodeGenerator::SnappedToFixed(double level) const
{
    const auto near = std::find_if(m_vFixed.begin(), m_vFixed.end(),
                                   [level](double fixed) { return RoundOffApart(fixed, level); });
    return near == m_vFixed.end() ? level : *near;
}

// Adds the layer tops of one side over all stages to m_vSoil, which both sides share. A boundary
// met again in a later stage or on the other side is thus listed once.
bool CNodeGenerator::CollectSoilLevels(int side)
{
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const std::vector<VekLayer>& layers = stages[s].Layers(side);
        for (std::size_t j = 0; j < layers.size(); ++j) {
            if (layers[j].GetMaterial() == 0) {
                // A void at the top of the column stands for no soil, so its top is not a
                // boundary. Further voids directly below it are allowed; one below real soil is
                // refused.
                if (j == 0)
                    continue;
                if (layers[j - 1].GetMaterial() != 0) {
                    Tell(QStringLiteral("Node generation error: Cannot have void empty soil layer(\"None\") below a "
                                        "valid soil layer. Check %1 soil layer %2 in stage %3.")
                             .arg(side == 0 ? QStringLiteral("left") : QStringLiteral("right"))
                             .arg(j + 1)
                             .arg(s));
                    return false;
                }
            }
            // A boundary within round-off of a fixed level or of the extremes is
            // at that level, whichever unit set its level was typed in.
            const double level = SnappedToFixed(layers[j].GetTopLevel());
            // Boundaries at the lowest or highest fixed level are left out, as those ends are
            // already nodes and no element spans them. A boundary at a fixed level in between is
            // kept on purpose, so that CheckProximity and MergeLevels can report the coincidence.
            if (Above(level, m_dLowestFixed) && Above(m_dHighestFixed, level) &&
                Pelix::AtOrAboveLevel(level, m_dRigidBoundary) && !HasLevelNear(m_vSoil, level))
                m_vSoil.push_back(level);
        }
    }
    return true;
}

// ---------------------------------------------------------------- proximity

bool CNodeGenerator::CheckProximity()
{
    const std::vector<VekKervStage>& stages = m_pModel->m_stages;
    if (stages.size() < 2) {
        Tell(QStringLiteral("No wall data for node generation."));
        return true;
    }
    // Both lists are left highest first; CheckFixedNodes sorts them again the other way.
    std::sort(m_vFixed.begin(), m_vFixed.end(), std::greater<>());
    std::sort(m_vSoil.begin(), m_vSoil.end(), std::greater<>());
    // A wall top at 5 and a rigid boundary at -10 give 15 / 150 = 0.1 as the smallest gap, and
    // 0.0666 between a fixed level and a soil boundary.
    const double gap = (WallTop(stages[1]) - m_dRigidBoundary) / kProximityDivisor;

    // Both lists walked down together, the higher level first (the soil
    // boundary of two at one level).
    std::optional<double> previous;
    bool previousFixed = true;
    std::size_t f = 0;
    std::size_t s = 0;
    while (f < m_vFixed.size() || s < m_vSoil.size()) {
        const bool fixedLeft = f < m_vFixed.size();
        const bool soilLeft = s < m_vSoil.size();
        // Exact equality is enough, since CollectSoilLevels has snapped boundaries to the fixed
        // values. The test applies once a level of each list has been taken; a coincidence before
        // that is left for MergeLevels to refuse.
        if (fixedLeft && soilLeft && m_vFixed[f] == m_vSoil[s] && f > 0 && s > 0) {
            Tell(QStringLiteral("There is a clash between a fixed node and soil boundary at %1 %2, this must be "
                                "corrected prior to generating nodes.")
                     .arg(QString::asprintf("%.2f", LengthShown(m_vFixed[f])), LengthLabel()));
            return true;
        }
        const bool takeSoil = soilLeft && (!fixedLeft || m_vSoil[s] >= m_vFixed[f]);
        const double level = takeSoil ? m_vSoil[s++] : m_vFixed[f++];
        // The comparison is true when this level and the one before are of the same kind, which
        // calls for the full gap. With a gap of 0.1, two struts 0.08 apart are listed, while a
        // strut and a soil boundary 0.08 apart are not, as 0.08 exceeds 0.0666.
        const double limit = takeSoil == !previousFixed ? gap : kMixedProximityFactor * gap;
        if (previous && *previous - level < limit)
            m_vClosePairs.emplace_back(*previous, level);
        // Kept for soil and fixed levels alike, so the distance is measured to the nearest level
        // above, whichever list it came from.
        previous = level;
        previousFixed = !takeSoil;
    }
    return false;
}

// Asks nothing and accepts when no pair was noted. Otherwise only Cancel refuses.
bool CNodeGenerator::CloseLevelsAccepted()
{
    if (m_vClosePairs.empty())
        return true;
    // Without a window no one can answer: generation goes on, and the log says so.
    const QString choice = m_pUI ? QStringLiteral("  Press 'Cancel' to stop node generation or 'OK' to continue.")
                                 : QStringLiteral("  Node generation continued.");
    const QString text =
        QStringLiteral("There are fixed and/or intermediate points in close proximity at the following levels; ") +
        CloseLevelList(m_vClosePairs) +
        QStringLiteral("  If using the ZENF method of analysis this may prevent convergence or generate unreliable "
                       "results.") +
        choice +
        QStringLiteral("\n\nNote: fixed points indicate the level of struts, wall top/section change/toe level and "
                       "the rigid boundary level.  Intermediate points indicate the level of soil boundaries.");
    return Tell(text, UI::Buttons::OkCancel, UI::Icon::Warning) != UI::Answer::Cancel;
}

// The pairs 2 and 1.92 with the label "m" give "2.00m and 1.92m."; further pairs follow after a
// comma.
QString CNodeGenerator::CloseLevelList(const std::vector<std::pair<double, double>>& pairs) const
{
    const QString label = LengthLabel();
    QStringList items;
    for (const auto& [upper, lower] : pairs)
        items << QString::asprintf("%.2f", LengthShown(upper)) + label + QStringLiteral(" and ") +
                     QString::asprintf("%.2f", LengthShown(lower)) + label;
    return items.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// ---------------------------------------------------------------- segments

bool CNodeGenerator::CheckFixedNodes()
{
    // A constructor that refused the model has told its reason already, so no second message is
    // given.
    if (!m_bOk)
        return false;
    // Lowest first from here on: the tests with front() and back(), the merge and the segments
    // depend on it.
    std::sort(m_vFixed.begin(), m_vFixed.end());
    std::sort(m_vSoil.begin(), m_vSoil.end());
    if (m_vFixed.size() < 2) {
        Tell(QStringLiteral("Enter at least two fixed nodes."));
        return false;
    }
    // Establishes that the merged list begins and ends with a fixed level, which MergeLevels and
    // BuildSegments take for granted.
    if (!m_vSoil.empty() && !(m_vSoil.front() > m_vFixed.front() && m_vFixed.back() > m_vSoil.back())) {
        Tell(QStringLiteral("Some soil nodes fall outside extreme fixed nodes. Please\nenter soil nodes only between "
                            "fixed nodes."));
        return false;
    }
    if (!MergeLevels())
        return false;
    BuildSegments();
    return true;
}

// Joins the two sorted lists into one, lowest first, and marks which levels are soil boundaries.
// Clearing the result first makes a repeated call give the same list.
bool CNodeGenerator::MergeLevels()
{
    m_vMerged.clear();
    std::size_t f = 0;
    std::size_t s = 0;
    while (f < m_vFixed.size() && s < m_vSoil.size()) {
        // A coincident pair would make a segment of no length, and one level cannot be both a node
        // and the middle of an element.
        if (m_vFixed[f] == m_vSoil[s]) {
            Tell(QStringLiteral("Coincident soil node and fixed node at %1 %2! Stopping node generation.")
                     .arg(QString::asprintf("%.3f", LengthShown(m_vFixed[f])), LengthLabel()));
            return false;
        }
        if (m_vSoil[s] <= m_vFixed[f])
            m_vMerged.push_back({m_vSoil[s++], true});
        else
            m_vMerged.push_back({m_vFixed[f++], false});
    }
    // Only fixed levels can remain: CheckFixedNodes has made sure that the highest of them lies
    // above the last soil boundary, so the soil list runs out first.
    for (; f < m_vFixed.size(); ++f)
        m_vMerged.push_back({m_vFixed[f], false});
    return true;
}

// Makes one segment from each pair of neighbouring levels, from the bottom up. A run from one
// fixed level over soil boundaries to the next fixed level is a chain, numbered from 0. Fixed
// levels at -10, 0 and 2 with boundaries at -6 and -3 give three segments of chain 0, then one of
// kind FixedToFixed with chain -1.
void CNodeGenerator::BuildSegments()
{
    m_vSegments.clear();
    int chain = -1;
    for (std::size_t p = 0; p + 1 < m_vMerged.size(); ++p) {
        const MergedLevel& lower = m_vMerged[p];
        const MergedLevel& upper = m_vMerged[p + 1];
        NodeSegment segment;
        segment.m_index = static_cast<int>(p) + 1;
        segment.m_lower = lower.m_dLevel;
        segment.m_upper = upper.m_dLevel;
        segment.m_length = upper.m_dLevel - lower.m_dLevel;
        if (!lower.m_bSoil && !upper.m_bSoil) {
            segment.m_kind = NodeSegment::FixedToFixed;
            segment.m_chain = -1;
            segment.m_endLength = segment.m_elementLength = segment.m_length;
        } else {
            if (lower.m_bSoil && upper.m_bSoil)
                segment.m_kind = NodeSegment::SoilToSoil;
            else {
                segment.m_kind = NodeSegment::FixedToSoil;
                // A fixed lower end opens a new chain; a fixed upper end closes the current one
                // and keeps its number.
                if (!lower.m_bSoil)
                    ++chain;
            }
            segment.m_chain = chain;
            // An element at a soil boundary has only half its length on this side of it. A segment
            // of 4 therefore starts with an element length of 8, whose half just fills it.
            segment.m_endLength = segment.m_elementLength = 2.0 * segment.m_length;
        }
        m_vSegments.push_back(segment);
    }
}

// ---------------------------------------------------------------- node levels

void CNodeGenerator::BuildNodeLevels()
{
    LayOutLevels();
    std::vector<float>& levels = m_pModel->m_nodeLevels;
    // The layout runs from the bottom up, while the model holds its nodes from the top down, as
    // float.
    levels.assign(m_vOutput.rbegin(), m_vOutput.rend());
}

// Writes the nodes of each segment from its lower end upwards. A fixed level at the upper end is
// left to the next segment, which begins with it, so no node is written twice. At a soil boundary
// the nodes on both sides must use the same element length, or the boundary would not lie midway
// between them.
void CNodeGenerator::LayOutLevels()
{
    m_vOutput.clear();
    const std::size_t count = m_vSegments.size();
    for (std::size_t i = 0; i < count; ++i) {
        const NodeSegment& s = m_vSegments[i];
        const int n = s.m_count;
        const double L = s.m_length;
        const double b = s.m_elementLength;
        // Lengths of the neighbouring segments, 0 beyond either end. A segment that is not
        // reversed has its own length b at its upper boundary and takes that of the segment below
        // for its lower one; a reversed segment has b at the lower boundary.
        const double bPrev = i > 0 ? m_vSegments[i - 1].m_elementLength : 0.0;
        const double bNext = i + 1 < count ? m_vSegments[i + 1].m_elementLength : 0.0;
        switch (s.m_kind) {
        case NodeSegment::FixedToFixed:
            m_vOutput.push_back(s.m_lower);
            if (n > 0) {
                m_vOutput.push_back(s.m_lower + b);
                // The first element is b long and the rest is shared evenly. From 0 with L = 3, b
                // = 1 and n = 2 the nodes are 0, 1 and 2, and the next segment adds 3. With n = 0
                // the segment is a single element.
                for (int k = 1; k < n; ++k)
                    m_vOutput.push_back(s.m_lower + b + k * (L - b) / n);
            }
            break;
        case NodeSegment::FixedToSoil:
            if (i == 0 || s.m_chain != m_vSegments[i - 1].m_chain) {
                // Opens a chain: the last node half an element below the boundary.
                m_vOutput.push_back(s.m_lower);
                // From 0 with L = 4.5, b = 1 and n = 4 the step is 4 / 4, giving 1, 2, 3 and 4,
                // and the boundary at 4.5 is half an element above the last node.
                for (int k = 1; k <= n; ++k)
                    m_vOutput.push_back(s.m_lower + k * (L - 0.5 * b) / n);
            } else if (n > 0) {
                // Closes a chain: the first node half an element above the boundary.
                const double h = s.m_reversed ? b : bPrev;
                // From 4.5 with L = 2.5, h = 1 and n = 2 the nodes are 5 and 6; the fixed level at
                // 7 comes from the next segment. Node 5 and the 4 below it place the boundary at
                // 4.5 in the middle of its element.
                for (int k = 0; k < n; ++k)
                    m_vOutput.push_back(s.m_lower + 0.5 * h + k * (L - 0.5 * h) / n);
            }
            break;
        case NodeSegment::SoilToSoil: {
            const double first = s.m_lower + 0.5 * (s.m_reversed ? b : bPrev);
            // Takes off half an element at each end. From 4.5 with L = 4, both lengths 1 and n =
            // 3, the first node is 5 and the span is 3, so 6, 7 and 8 follow, half an element
            // short of the boundary at 8.5.
            const double span = L - 0.5 * (b + (s.m_reversed ? bNext : bPrev));
            m_vOutput.push_back(first);
            for (int k = 1; k <= n; ++k)
                m_vOutput.push_back(first + k * span / n);
            break;
        }
        default:
            break;
        }
    }
    // The last upper end has no segment after it to write it, so it is added here.
    if (count > 0)
        m_vOutput.push_back(m_vSegments.back().m_upper);
}
