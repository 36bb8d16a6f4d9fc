#include "graphics/core/ResultsPlot.h"

#include "graphics/core/DrawnObstacles.h"

#include "app/KervDoc.h"


#include <algorithm>
#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;

namespace {
// The query sentinels of KervData's envelope searches (1e20 held in single precision).
constexpr double c_queryNone = 1e19;
// Top margin of the plot above the top node, as a share of the wall's height.
constexpr float c_topMargin = 0.15f;
constexpr double c_halfWidth = 0.7;
// The kind of view whose switches the document's notifier keeps.
const char* const c_keptSwitches = "resultsPlot";
} // namespace

void ResultEnvelope::Reset(int nodes)
{
    const auto n = static_cast<std::size_t>(std::max(0, nodes));
    for (auto* low : {&m_aMinDisp, &m_aMinMoment, &m_aMinShear})
        low->assign(n, c_start);
    for (auto* high : {&m_aMaxDisp, &m_aMaxMoment, &m_aMaxShear})
        high->assign(n, -c_start);
}

ResultsPlot::ResultsPlot(CKervDoc* doc) : m_pDoc(doc) {}

KervData& ResultsPlot::Model() const { return m_pDoc->ModelData(); }

int ResultsPlot::ShownStage() const
{
    const int count = static_cast<int>(Model().m_stages.size());
    return count == 0 ? -1 : std::clamp(m_nStage, 0, count - 1);
}

const VekKervStage* ResultsPlot::Stage() const
{
    const int s = ShownStage();
    return s < 0 ? nullptr : &Model().m_stages[static_cast<std::size_t>(s)];
}

const VekKervStage* ResultsPlot::StageAt(int stage) const
{
    const auto& stages = Model().m_stages;
    return stage < 0 || stage >= static_cast<int>(stages.size()) ? nullptr : &stages[static_cast<std::size_t>(stage)];
}

const VekKervResult* ResultsPlot::ResultAt(int set, int stage) const
{
    const auto& sets = Model().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()) || stage < 0)
        return nullptr;
    const auto& results = sets[static_cast<std::size_t>(set)].m_vResults;
    if (stage >= static_cast<int>(results.size()))
        return nullptr;
    const VekKervResult& r = results[static_cast<std::size_t>(stage)];
    // A failed stage's nodes hold where its analysis stopped: no results to draw.
    return r.m_vNodeResults.empty() || r.GetError() != 0 ? nullptr : &r;
}

const VekPartialFactorSet* ResultsPlot::CurrentFactorSet() const
{
    const auto& sets = Model().m_setResults;
    const int set = m_pDoc->m_nCurrentResultSet;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return nullptr;
    return &sets[static_cast<std::size_t>(set)].m_FactorSet;
}

void ResultsPlot::TakeShownSetLoads()
{
    const VekPartialFactorSet* set = CurrentFactorSet();
    if (!set)
        return;
    Model().RegenerateSeismicLoads(set, m_pDoc->m_nCurrentResultSet);
    Model().CalcLoadNodes(set);
}

void ResultsPlot::TakeShownStage()
{
    if (!m_pDoc->m_bPrintSelectionPending)
        m_nStage = m_pDoc->m_nCurrentStage;
}

double ResultsPlot::Conversion(int dimension) const { return Model().Units().Conversion(dimension); }

QString ResultsPlot::UnitLabel(int dimension, bool brackets) const
{
    return Model().Units().Label(dimension, brackets, false);
}

void ResultsPlot::OnInitialUpdate(bool automation)
{
    m_nScaleMode = 0;
    TakeShownStage();
    if (automation) {
        m_bShowDisplacement = m_pDoc->m_bPlotDisplacement;
        m_bShowEffectivePressure = m_pDoc->m_bPlotPressures;
        m_bShowTotalPressure = 0;
        m_bShowBending = m_pDoc->m_bPlotBending;
        m_bShowShear = m_pDoc->m_bPlotShear;
        m_bShowEnvelope = m_pDoc->m_bPlotEnvelope;
    } else {
        m_pDoc->Notifier().TakeKeptViewSwitches(c_keptSwitches, Switches());
    }
    TakeShownSetLoads();
    CalcEnvelopes(false);
}

std::array<int*, 9> ResultsPlot::Switches()
{
    return {&m_bShowDisplacement, &m_bShowTotalPressure, &m_bShowEffectivePressure, &m_bShowBending,
            &m_bShowShear, &m_bShowEnvelope, &m_bShowStrata, &m_bGridLines, &m_nFontSize};
}

void ResultsPlot::KeepSwitches() { m_pDoc->Notifier().KeepViewSwitches(c_keptSwitches, Switches()); }

void ResultsPlot::CalcExtents()
{
    TakeShownStage();
    const VekKervStage* stage = Stage();
    double top = 0.0;
    double ymin = -1.0;
    if (stage && stage->NumNodes() > 0) {
        top = stage->m_vNodes.front().GetLevel();
        ymin = stage->m_vNodes.back().GetLevel();
    }
    // A stage of one node (or equal levels) still gets a wall's height of room.
    if (!(top > ymin))
        ymin = top - 1.0;
    const double ymax = top + c_topMargin * (top - ymin);
    const double w = c_halfWidth * (ymax - ymin);
    const double c = Conversion(Dimension::Length);
    m_extents = {-w * c, w * c, ymin * c, ymax * c};
    m_dLogicalPerWorldUnit = 10000.0 / c;   // a world unit is one display length unit
}

float ResultsPlot::RoundedScale(float maximum) const
{
    // An axis without a positive maximum (nothing to show) gets one display unit.
    if (!(maximum > 0.0f) || !std::isfinite(maximum))
        maximum = 1.0f;
    // The curves are drawn beside the wall across the frame really laid out,
    // which is wider than the extents when the axes and titles leave a short plot area.
    const double half = m_dFrameHalfWidth > 0.0 ? m_dFrameHalfWidth : m_extents.xmax;
    const float xmax = half > 0.0 && std::isfinite(half) ? static_cast<float>(half) : 1.0f;
    const float a = maximum / xmax;   // display units per world length at the plot's edge
    if (!m_bRoundAxisValues)
        return 1.0f / a;
    // The next step of 1.25, 2, 2.5, 5 or 10 times the power of ten at or below a.
    const float p = std::pow(10.0f, std::floor(std::log10(a)));
    const float r = a / p;
    const float c = r > 5.0f ? 10.0f : r > 2.5f ? 5.0f : r > 2.0f ? 2.5f : r > 1.25f ? 2.0f : 1.25f;
    return 1.0f / (p * c);
}

void ResultsPlot::SetAxisScales()
{
    // Every slot is taken again: an axis stands over curves drawn.
    for (PlotAxisSlot& axis : m_axes)
        axis.m_bShown = 0;
    m_sVerticalAxisTitle = QStringLiteral("Level %1").arg(UnitLabel(Dimension::Length, true));
    std::size_t slot = 0;
    const auto take = [&](const QString& title, float& scale, float maximum) {
        scale = RoundedScale(maximum);
        m_axes[slot] = {1, title, 1.0 / scale};
        ++slot;
    };
    if (PressuresDrawn())
        take(QStringLiteral("Pressure %1").arg(UnitLabel(Dimension::Stress, true)), m_fPressureScale, m_fMaxPressure);
    if (m_bShowDisplacement)
        take(QStringLiteral("Displacement %1").arg(UnitLabel(Dimension::Displacement, true)), m_fDisplacementScale,
             m_fMaxDisplacement);
    if (m_bShowBending)
        take(QStringLiteral("Moment %1").arg(UnitLabel(Dimension::MomentPerRun, true)), m_fMomentScale, m_fMaxMoment);
    if (m_bShowShear)
        take(QStringLiteral("Shear %1").arg(UnitLabel(Dimension::ForcePerRun, true)), m_fShearScale, m_fMaxShear);
}

int ResultsPlot::AnalysedRun(int set, bool stopAtFailure, bool* failed) const
{
    const auto& sets = Model().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return 0;
    int count = 0;
    for (const VekKervResult& r : sets[static_cast<std::size_t>(set)].m_vResults) {
        // A stage that failed before its nodes had values has none: still failed.
        if (stopAtFailure && r.GetError() > 0) {
            if (failed)
                *failed = true;
            break;
        }
        if (r.m_vNodeResults.empty())
            break;
        ++count;
    }
    return count;
}

void ResultsPlot::AddEnvelope(ResultEnvelope& envelope, int set, int lastStage) const
{
    const auto& results = Model().m_setResults[static_cast<std::size_t>(set)].m_vResults;
    if (lastStage >= static_cast<int>(results.size()))
        return;
    // Nodes beyond the stage's results or the shown stage's nodes are left alone.
    const int nodes = std::min(static_cast<int>(results[static_cast<std::size_t>(lastStage)].m_vNodeResults.size()),
                               static_cast<int>(envelope.m_aMinDisp.size()));
    const double cDisp = Conversion(Dimension::Displacement);
    const double cMoment = Conversion(Dimension::MomentPerRun);
    const double cShear = Conversion(Dimension::ForcePerRun);
    using Query = double (KervData::*)(int&, int, int, bool) const;
    const auto fold = [&](std::vector<float>& into, int m, Query query, double conversion, bool low) {
        int node = m;
        const double v = (Model().*query)(node, lastStage, set, true);
        if (!(std::fabs(v) < c_queryNone))   // the query found no value
            return;
        float& e = into[static_cast<std::size_t>(m)];
        const auto shown = static_cast<float>(v * conversion);
        e = low ? std::min(e, shown) : std::max(e, shown);
    };
    for (int m = 0; m < nodes; ++m) {
        fold(envelope.m_aMinDisp, m, &KervData::GetMinDisp, cDisp, true);
        fold(envelope.m_aMaxDisp, m, &KervData::GetMaxDisp, cDisp, false);
        fold(envelope.m_aMinMoment, m, &KervData::GetMinMoment, cMoment, true);
        fold(envelope.m_aMaxMoment, m, &KervData::GetMaxMoment, cMoment, false);
        fold(envelope.m_aMinShear, m, &KervData::GetMinShear, cShear, true);
        fold(envelope.m_aMaxShear, m, &KervData::GetMaxShear, cShear, false);
    }
}

void ResultsPlot::CalcEnvelopes(bool comparison)
{
    TakeShownStage();
    const VekKervStage* stage = Stage();
    const int n = stage ? stage->NumNodes() : 0;
    m_envelope.Reset(n);
    m_comparisonEnvelope.Reset(n);
    m_bStageFailed = 0;

    const int sets = static_cast<int>(Model().m_setResults.size());
    const int current = m_pDoc->m_nCurrentResultSet;
    if (current < 0 || current >= sets)
        return;
    bool failed = false;
    const int run = AnalysedRun(current, true, &failed);
    const int g = std::max(0, run - 1);
    AddEnvelope(m_envelope, current, g);
    const int other = m_pDoc->m_nComparisonResultSet;
    if (comparison && other >= 0 && other < sets) {
        const int otherRun = AnalysedRun(other, true, &failed);
        AddEnvelope(m_comparisonEnvelope, other, std::min(std::max(0, otherRun - 1), g));
    }
    m_bStageFailed = failed ? 1 : 0;
}

float ResultsPlot::LargestExternal(int kind) const
{
    float largest = 0.0f;
    for (const VekCurve& curve : Model().m_externalCurves[static_cast<std::size_t>(kind)])
        for (const auto& p : curve.m_vPoints)
            if (std::isfinite(p.m_dX) && std::isfinite(p.m_dY))
                largest = std::max(largest, static_cast<float>(std::fabs(p.m_dX)));
    return largest;
}

float ResultsPlot::LargestDrawn(ResultCurves (ResultsPlot::*curves)(int, int, bool) const, int externalKind) const
{
    const int current = m_pDoc->m_nCurrentResultSet;
    std::vector<std::pair<int, bool>> drawn = {{current, false}};
    if (m_pDoc->m_bComparisonOn)
        drawn.emplace_back(m_pDoc->m_nComparisonResultSet, true);
    float largest = externalKind >= 0 ? LargestExternal(externalKind) : 0.0f;
    for (const auto& [set, comparison] : drawn) {
        // The envelope belongs to the shown stage; single stages are scaled
        // over the whole run, so that the axes stay as the stage changes.
        const int last = m_bShowEnvelope ? m_nStage : std::max(m_nStage, AnalysedRun(set, false, nullptr) - 1);
        for (int stage = m_bShowEnvelope ? m_nStage : 0; stage <= last; ++stage)
            largest = std::max(largest, ResultCurve::Largest((this->*curves)(set, stage, comparison)));
    }
    return largest;
}

void ResultsPlot::CalcAxisMaxima()
{
    if (m_bUserMaxima)
        return;
    // Pressures are not drawn with the envelope.
    m_fMaxPressure = m_bShowEnvelope ? 0.0f : LargestDrawn(&ResultsPlot::PressureCurves, static_cast<int>(ExternalDataKind::Pressure));
    m_fMaxDisplacement = LargestDrawn(&ResultsPlot::DisplacementCurves, static_cast<int>(ExternalDataKind::Displacement));
    m_fMaxMoment = LargestDrawn(&ResultsPlot::MomentCurves, static_cast<int>(ExternalDataKind::BendingMoment));
    m_fMaxShear = LargestDrawn(&ResultsPlot::ShearCurves, -1);
}

void ResultsPlot::UpdateAxes()
{
    TakeShownSetLoads();
    CalcEnvelopes(m_pDoc->m_bComparisonOn);
    CalcAxisMaxima();
    SetAxisScales();
}

void ResultsPlot::FitToFrame(const PlotExtents& frame)
{
    // Both sides of the wall must hold their curves: the nearer edge counts.
    m_dFrameHalfWidth = std::min(-frame.xmin, frame.xmax);
    SetAxisScales();
}

void ResultsPlot::AutoScale()
{
    PlotBase::AutoScale();
    m_bUserMaxima = false;
}

void ResultsPlot::DrawPlot(PlotCanvas& canvas)
{
    TakeShownStage();

    // What is drawn before the strut labels is where they must not stand.
    DrawnObstacles drawn(canvas);
    DrawSoilZones(canvas, drawn);
    DrawWall(drawn);
    DrawSurcharges(drawn);
    DrawStruts(drawn);
    DrawWallLoads(drawn);
    DrawSofteningLines(drawn);

    const int current = m_pDoc->m_nCurrentResultSet;
    const int other = m_pDoc->m_nComparisonResultSet;
    const bool comparison = m_pDoc->m_bComparisonOn;
    using Family = void (ResultsPlot::*)(PlotCanvas&, int, bool);
    const auto drawFamily = [&](bool shown, Family family) {
        if (!shown)
            return;
        (this->*family)(drawn, current, false);
        if (comparison)
            (this->*family)(drawn, other, true);
    };
    drawFamily(m_bShowDisplacement, &ResultsPlot::DrawDisplacement);
    drawFamily(PressuresDrawn(), &ResultsPlot::DrawPressures);
    drawFamily(m_bShowBending, &ResultsPlot::DrawBendingMoment);
    drawFamily(m_bShowShear, &ResultsPlot::DrawShearForce);
    // The model's labels go where the curves leave room; the water lines then around them.
    DrawModelLabels(drawn);
    DrawWaterLevels(drawn);
    DrawForceLabels(drawn);

    canvas.ClearClip();
    canvas.SetTextColor(QColor(17, 0, 0));
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const int h = std::abs(canvas.TextHeight());
    const int yb = static_cast<int>(Mapping().Extents().ymin * ScaleY());
    if (IsCaptionBeside()) {
        DrawCaptionBeside(canvas);
        return;
    }
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    DrawTitleBlock(canvas, h, yb - LegendDrop(canvas));
    // The entries stand in columns under the plot's frame, above the title
    // block: they never cover a curve, a level or a label of the model.
    const QRect area = Mapping().LogicalArea().normalized();
    DrawLegend(canvas, QPoint(area.left() + 20, area.top() - h), area.width());
}
