#include "graphics/core/ResultsPlot.h"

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
} // namespace

void ResultEnvelope::Reset(int nodes)
{
    const auto n = static_cast<std::size_t>(std::max(0, nodes));
    for (auto* low : {&m_aMinDisp, &m_aMinMoment, &m_aMinShear})
        low->assign(n, c_start);
    for (auto* high : {&m_aMaxDisp, &m_aMaxMoment, &m_aMaxShear})
        high->assign(n, -c_start);
}

float ResultEnvelope::LargestMagnitude(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (const auto* v : {&a, &b})
        for (float x : *v)
            if (IsSet(x))
                largest = std::max(largest, std::fabs(x));
    return largest;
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

const VekKervResult* ResultsPlot::ShownResult(int set) const
{
    const auto& sets = Model().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()) || m_nStage < 0)
        return nullptr;
    const auto& results = sets[static_cast<std::size_t>(set)].m_vResults;
    if (m_nStage >= static_cast<int>(results.size()))
        return nullptr;
    const VekKervResult& r = results[static_cast<std::size_t>(m_nStage)];
    return r.m_vNodeResults.empty() ? nullptr : &r;
}

const VekPartialFactorSet* ResultsPlot::CurrentFactorSet() const
{
    const auto& sets = Model().m_setResults;
    const int set = m_pDoc->m_nCurrentResultSet;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return nullptr;
    return &sets[static_cast<std::size_t>(set)].m_FactorSet;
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
    }
    if (const VekPartialFactorSet* set = CurrentFactorSet())
        Model().CalcLoadNodes(set);
    CalcEnvelopes(false);
    m_nFormatDigits = 5;
    m_dFormatZero = 1e-6;
}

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
    const float xmax = m_extents.xmax > 0.0 && std::isfinite(m_extents.xmax) ? static_cast<float>(m_extents.xmax) : 1.0f;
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
    for (int k = 1; k < c_axisSlots; ++k)
        m_axes[static_cast<std::size_t>(k)].m_bShown = 0;
    m_sVerticalAxisTitle = QStringLiteral("Level %1").arg(UnitLabel(Dimension::Length, true));
    std::size_t slot = 0;
    const auto take = [&](const QString& title, float& scale, float maximum) {
        scale = RoundedScale(maximum);
        m_axes[slot] = {1, title, 1.0 / scale};
        ++slot;
    };
    if (m_bShowTotalPressure || m_bShowEffectivePressure)
        take(QStringLiteral("Pressure %1").arg(UnitLabel(Dimension::Stress, true)), m_fPressureScale, m_fMaxPressure);
    if (m_bShowDisplacement)
        take(QStringLiteral("Displacement %1").arg(UnitLabel(Dimension::Displacement, true)), m_fDisplacementScale,
             m_fMaxDisplacement);
    if (m_bShowBending)
        take(QStringLiteral("Moment [%1%2/%3]")
                 .arg(UnitLabel(Dimension::Force, false), UnitLabel(Dimension::Length, false),
                      UnitLabel(Dimension::Length, false)),
             m_fMomentScale, m_fMaxMoment);
    if (m_bShowShear)
        take(QStringLiteral("Shear [%1/%2]").arg(UnitLabel(Dimension::Force, false), UnitLabel(Dimension::Length, false)),
             m_fShearScale, m_fMaxShear);
}

int ResultsPlot::AnalysedRun(int set, bool stopAtFailure, bool* failed) const
{
    const auto& sets = Model().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return 0;
    int count = 0;
    for (const VekKervResult& r : sets[static_cast<std::size_t>(set)].m_vResults) {
        if (r.m_vNodeResults.empty())
            break;
        if (stopAtFailure && r.GetError() > 0) {
            if (failed)
                *failed = true;
            break;
        }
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
    const double cForce = Conversion(Dimension::Force);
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
        fold(envelope.m_aMinMoment, m, &KervData::GetMinMoment, cForce, true);
        fold(envelope.m_aMaxMoment, m, &KervData::GetMaxMoment, cForce, false);
        fold(envelope.m_aMinShear, m, &KervData::GetMinShear, cShear, true);
        fold(envelope.m_aMaxShear, m, &KervData::GetMaxShear, cShear, false);
    }
}

float ResultsPlot::LargestEffectiveStress(int set) const
{
    float largest = -1e12f;
    for (const VekKervResult& r : Model().m_setResults[static_cast<std::size_t>(set)].m_vResults) {
        if (r.m_vNodeResults.empty())
            break;
        for (const auto& n : r.m_vNodeResults)
            largest = std::max({largest, static_cast<float>(n.m_dHorizStressLeft), static_cast<float>(n.m_dHorizStressRight)});
    }
    return largest;
}

void ResultsPlot::CalcEnvelopes(bool comparison)
{
    TakeShownStage();
    const VekKervStage* stage = Stage();
    const int n = stage ? stage->NumNodes() : 0;
    m_envelope.Reset(n);
    m_comparisonEnvelope.Reset(n);
    m_bStageFailed = 0;
    m_fMaxPressure = m_fMaxDisplacement = m_fMaxMoment = m_fMaxShear = -1e12f;

    const int sets = static_cast<int>(Model().m_setResults.size());
    const int current = m_pDoc->m_nCurrentResultSet;
    if (current < 0 || current >= sets)
        return;
    float stress = -1e12f;
    bool failed = false;
    const int run = AnalysedRun(current, true, &failed);
    const int g = std::max(0, run - 1);
    AddEnvelope(m_envelope, current, g);
    stress = std::max(stress, LargestEffectiveStress(current));
    const int other = m_pDoc->m_nComparisonResultSet;
    if (comparison && other >= 0 && other < sets) {
        const int otherRun = AnalysedRun(other, true, &failed);
        AddEnvelope(m_comparisonEnvelope, other, std::min(std::max(0, otherRun - 1), g));
        stress = std::max(stress, LargestEffectiveStress(other));
    }
    m_bStageFailed = failed ? 1 : 0;
    if (stress > -1e12f)
        m_fMaxPressure = static_cast<float>(stress * Conversion(Dimension::Stress));
    for (const ResultEnvelope* e : {&m_envelope, &m_comparisonEnvelope}) {
        m_fMaxDisplacement = std::max(m_fMaxDisplacement, ResultEnvelope::LargestMagnitude(e->m_aMinDisp, e->m_aMaxDisp));
        m_fMaxMoment = std::max(m_fMaxMoment, ResultEnvelope::LargestMagnitude(e->m_aMinMoment, e->m_aMaxMoment));
        m_fMaxShear = std::max(m_fMaxShear, ResultEnvelope::LargestMagnitude(e->m_aMinShear, e->m_aMaxShear));
    }
}

void ResultsPlot::DrawPlot(PlotCanvas& canvas)
{
    SetAxisScales();
    if (const VekPartialFactorSet* set = CurrentFactorSet())
        Model().CalcLoadNodes(set);
    CalcEnvelopes(m_pDoc->m_bComparisonOn);
    TakeShownStage();

    DrawSoilZones(canvas);
    DrawWall(canvas);
    DrawWaterLevels(canvas);
    DrawSurcharges(canvas);
    DrawStruts(canvas);
    DrawWallLoads(canvas);
    DrawSofteningLines(canvas);

    const int current = m_pDoc->m_nCurrentResultSet;
    const int other = m_pDoc->m_nComparisonResultSet;
    const bool comparison = m_pDoc->m_bComparisonOn;
    using Family = void (ResultsPlot::*)(PlotCanvas&, int, bool);
    const auto drawFamily = [&](bool shown, Family family) {
        if (!shown)
            return;
        (this->*family)(canvas, current, false);
        if (comparison)
            (this->*family)(canvas, other, true);
    };
    drawFamily(m_bShowDisplacement, &ResultsPlot::DrawDisplacement);
    drawFamily(m_bShowTotalPressure || m_bShowEffectivePressure, &ResultsPlot::DrawPressures);
    drawFamily(m_bShowBending, &ResultsPlot::DrawBendingMoment);
    drawFamily(m_bShowShear, &ResultsPlot::DrawShearForce);

    canvas.ClearClip();
    canvas.SetTextColor(QColor(17, 0, 0));
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const int h = std::abs(canvas.TextHeight());
    const int yb = static_cast<int>(Mapping().Extents().ymin * ScaleY());
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    DrawTitleBlock(canvas, h, yb);
    DrawLegend(canvas);
}
