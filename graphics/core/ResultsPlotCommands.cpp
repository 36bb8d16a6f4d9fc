// The results plot's switches, envelope mode, view templates, defaults and
// the stage list of a print selection.
#include "graphics/core/ResultsPlot.h"

#include "app/KervDoc.h"
#include "app/UpdateHint.h"

#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;

namespace {
// True when no value is NaN or infinite; one such value makes the whole list fail. An empty list
// counts as finite.
bool Finite(std::initializer_list<double> values)
{
    // std::isfinite is overloaded, so it is wrapped in a lambda rather than passed by name.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
} // namespace

// Total and effective pressure exclude each other: switching one on clears the other, while
// switching one off leaves both off.
void ResultsPlot::OnPlotTotalPressure()
{
    m_bShowTotalPressure = !m_bShowTotalPressure;
    if (m_bShowTotalPressure)
        m_bShowEffectivePressure = 0;
}

void ResultsPlot::OnPlotEffectivePressure()
{
    m_bShowEffectivePressure = !m_bShowEffectivePressure;
    if (m_bShowEffectivePressure)
        m_bShowTotalPressure = 0;
}

// Entering remembers the shown stage and moves to the last one with results; leaving goes back to
// the remembered stage. The curve switches set on entry are not put back on leaving.
void ResultsPlot::OnPlotEnvelope()
{
    m_bShowEnvelope = !m_bShowEnvelope;
    if (!m_bShowEnvelope) {
        m_nStage = m_nStageBeforeEnvelope;
        return;
    }
    // Has to be stored before the next line overwrites m_nStage.
    m_nStageBeforeEnvelope = m_nStage;
    // The run is a count, so the last stage is one less: 5 leading results give stage 4. Without
    // results, -1 is raised to 0. A failed stage does not end the count here.
    m_nStage = std::max(0, AnalysedRun(m_pDoc->m_nCurrentResultSet, false, nullptr) - 1);
    // The envelope has no pressure curves, so both pressure switches go off and the three
    // enveloped quantities come on.
    m_bShowTotalPressure = m_bShowEffectivePressure = 0;
    m_bShowDisplacement = m_bShowBending = m_bShowShear = 1;
}

void ResultsPlot::SetAxisMaxima(float pressure, float displacement, float moment, float shear, bool noAdjustment)
{
    m_fMaxPressure = pressure;
    m_fMaxDisplacement = displacement;
    m_fMaxMoment = moment;
    m_fMaxShear = shear;
    m_bUserMaxima = true;
    m_bRoundAxisValues = !noAdjustment;
}

void ResultsPlot::OnSaveTemplate()
{
    auto& templates = m_pDoc->m_vTemplates;
    VekKervTemplate t;
    // The size before the push is the new entry's index, so the first template is named "Template
    // 0".
    t.SetName(QString::asprintf("Template %d", static_cast<int>(templates.size())));
    t.m_nPlotOption6 = m_nPlotOption6;
    t.m_nPlotOption3 = m_nPlotOption3;
    t.m_fPlotOption5 = m_fPlotOption5;
    t.m_nScaleMode = m_nScaleMode;
    t.m_bGridLines = m_bGridLines;
    t.m_bShowDisplacement = m_bShowDisplacement;
    t.m_bShowTotalPressure = m_bShowTotalPressure;
    t.m_bShowBending = m_bShowBending;
    t.m_bShowShear = m_bShowShear;
    t.m_bShowEnvelope = m_bShowEnvelope;
    t.m_bShowStrata = m_bShowStrata;
    t.m_dScaleX = m_dScaleX;
    t.m_dScaleY = m_dScaleY;
    t.m_dLeft = m_extents.xmin;
    t.m_dRight = m_extents.xmax;
    t.m_dBottom = m_extents.ymin;
    t.m_dTop = m_extents.ymax;
    t.m_dPressureScale = m_fPressureScale;
    t.m_dDisplacementScale = m_fDisplacementScale;
    t.m_dMomentScale = m_fMomentScale;
    t.m_dShearScale = m_fShearScale;
    t.m_dMaxPressure = m_fMaxPressure;
    t.m_dMaxDisplacement = m_fMaxDisplacement;
    t.m_dMaxMoment = m_fMaxMoment;
    t.m_dMaxShear = m_fMaxShear;
    templates.push_back(t);
    m_pDoc->UpdateViewsAndGateway(nullptr, UpdateHint::ViewTemplatesChanged);
}

bool ResultsPlot::ApplyTemplate(int index)
{
    const auto& templates = m_pDoc->m_vTemplates;
    if (index < 0 || index >= static_cast<int>(templates.size()))
        return false;
    const VekKervTemplate& t = templates[static_cast<std::size_t>(index)];
    m_strTemplateName = t.Name();
    m_nPlotOption6 = t.m_nPlotOption6;
    m_nPlotOption3 = t.m_nPlotOption3;
    m_fPlotOption5 = t.m_fPlotOption5;
    m_nScaleMode = t.m_nScaleMode;
    m_bGridLines = t.m_bGridLines;
    m_bShowDisplacement = t.m_bShowDisplacement;
    m_bShowTotalPressure = t.m_bShowTotalPressure;
    m_bShowBending = t.m_bShowBending;
    m_bShowShear = t.m_bShowShear;
    m_bShowEnvelope = t.m_bShowEnvelope;
    m_bShowStrata = t.m_bShowStrata;
    // OnSaveTemplate stores no effective-pressure switch. Clearing it here also keeps it from
    // being on together with a total pressure the template switches on.
    m_bShowEffectivePressure = 0;
    // A stored file may hold anything: scales must be positive and finite,
    // extents finite and increasing, maxima finite; others keep the view's.
    if (Finite({t.m_dScaleX, t.m_dScaleY}) && t.m_dScaleX > 0.0 && t.m_dScaleY > 0.0) {
        m_dScaleX = t.m_dScaleX;
        m_dScaleY = t.m_dScaleY;
    } else {
        // Overrides the mode copied from the template above, because the view's own scales stay in
        // place of the stored pair.
        m_nScaleMode = 0;
    }
    const PlotExtents extents{t.m_dLeft, t.m_dRight, t.m_dBottom, t.m_dTop};
    if (extents.IsValid())
        m_extents = extents;
    // Tested again after narrowing, since a stored double can be finite and still too large for a
    // float, such as 1e39.
    const auto scale = [](double stored, float& into) {
        if (std::isfinite(stored) && stored > 0.0 && std::isfinite(static_cast<float>(stored)))
            into = static_cast<float>(stored);
    };
    scale(t.m_dPressureScale, m_fPressureScale);
    scale(t.m_dDisplacementScale, m_fDisplacementScale);
    scale(t.m_dMomentScale, m_fMomentScale);
    scale(t.m_dShearScale, m_fShearScale);
    // No sign test, unlike the scales: the maxima fields themselves start at -1e12, and a template
    // may hold that value.
    const auto maximum = [](double stored, float& into) {
        if (std::isfinite(static_cast<float>(stored)))
            into = static_cast<float>(stored);
    };
    maximum(t.m_dMaxPressure, m_fMaxPressure);
    maximum(t.m_dMaxDisplacement, m_fMaxDisplacement);
    maximum(t.m_dMaxMoment, m_fMaxMoment);
    maximum(t.m_dMaxShear, m_fMaxShear);
    // Without this the next CalcAxisMaxima would replace the template's maxima with automatic
    // ones.
    m_bUserMaxima = true;
    return true;
}

// Always starts at the first template; the previous and next commands step from there. The index
// moves only when ApplyTemplate succeeds, so a failed load leaves it alone.
void ResultsPlot::OnLoadTemplate()
{
    if (ApplyTemplate(0))
        m_nTemplate = 0;
}

void ResultsPlot::OnPreviousTemplate()
{
    if (CanPreviousTemplate() && ApplyTemplate(m_nTemplate - 1))
        --m_nTemplate;
}

void ResultsPlot::OnNextTemplate()
{
    if (CanNextTemplate() && ApplyTemplate(m_nTemplate + 1))
        ++m_nTemplate;
}

void ResultsPlot::OnResetDefaults()
{
    m_nTemplate = -1;
    ResetDefaults();
}

bool ResultsPlot::CanLoadTemplate() const { return !m_pDoc->m_vTemplates.empty(); }

bool ResultsPlot::CanPreviousTemplate() const { return m_pDoc->m_vTemplates.size() >= 2 && m_nTemplate > 0; }

// With 3 templates, indices 0 and 1 have a next one and 2 has none. At -1 no template is applied,
// and stepping stays off until one is loaded.
bool ResultsPlot::CanNextTemplate() const
{
    const int count = static_cast<int>(m_pDoc->m_vTemplates.size());
    return count >= 2 && m_nTemplate >= 0 && m_nTemplate < count - 1;
}

bool ResultsPlot::CanStageNext() const
{
    // The stages the shown set has results for, the failed one that ends them included.
    bool failed = false;
    // A failed stage ends the run uncounted, so it is added back: 4 good stages and a failed fifth
    // give 5, and the failed one can still be stepped to.
    const int reached = AnalysedRun(m_pDoc->m_nCurrentResultSet, true, &failed) + (failed ? 1 : 0);
    const int stages = std::min(static_cast<int>(Model().m_stages.size()), reached);
    // The document's stage: the one shown from the next repaint on.
    const int shown = m_pDoc->m_nCurrentStage;
    return stages >= 2 && shown >= 0 && shown < stages - 1 && !m_bShowEnvelope;
}

bool ResultsPlot::CanStagePrevious() const
{
    return Model().m_stages.size() >= 2 && m_nStage > 0 && !m_bShowEnvelope;
}

void ResultsPlot::ResetDefaults()
{
    m_bShowTotalPressure = m_bShowStrata = 1;
    m_bShowDisplacement = m_bShowEffectivePressure = m_bShowBending = m_bShowShear = m_bShowEnvelope = 0;
    m_bGridLines = m_nPlotOption1 = m_nPlotOption2 = 1;
    m_nPlotOption3 = m_nPlotOption4 = m_nPlotOption6 = 0;
    m_fPlotOption5 = 0.0f;

    // The maxima of what the defaults show; maxima the user holds (dialog,
    // template) are never lowered by them, and stay the user's.
    const bool held = m_bUserMaxima;
    // Copies, because CalcAxisMaxima overwrites the fields. The order must match the pointer array
    // below, as the two are paired by index.
    const float before[] = {m_fMaxPressure, m_fMaxDisplacement, m_fMaxMoment, m_fMaxShear};
    CalcExtents();
    // Cleared so that CalcAxisMaxima computes new maxima instead of keeping the held ones. The
    // loads and envelopes come first because the maxima are taken from the curves they feed.
    m_bUserMaxima = false;
    TakeShownSetLoads();
    CalcEnvelopes(m_pDoc->m_bComparisonOn);
    CalcAxisMaxima();
    if (held) {
        float* maxima[] = {&m_fMaxPressure, &m_fMaxDisplacement, &m_fMaxMoment, &m_fMaxShear};
        // A held 200 stays when the defaults need 150, and becomes 250 when they need 250.
        for (int k = 0; k < 4; ++k)
            *maxima[k] = std::max(*maxima[k], before[k]);
        m_bUserMaxima = true;
    }
}

// The selection's flags pair with the switches as assigned here, whatever their names say:
// m_bSelNotes drives displacement and m_bSelStruts the envelope. Effective pressure and strata
// keep their state, and unlike OnPlotEnvelope the envelope switch moves no stage.
void ResultsPlot::TakePrintSwitches()
{
    m_bShowDisplacement = m_pDoc->m_bSelNotes;
    m_bShowTotalPressure = m_pDoc->m_bSelGeometry;
    m_bShowBending = m_pDoc->m_bSelSoilProperties;
    m_bShowShear = m_pDoc->m_bSelSurcharges;
    m_bShowEnvelope = m_pDoc->m_bSelStruts;
}

std::vector<int> ResultsPlot::StagesToPrint(QString* skipped) const
{
    std::vector<int> stages;
    if (skipped)
        skipped->clear();
    const auto& sets = Model().m_setResults;
    const int set = m_pDoc->m_nCurrentResultSet;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return stages;
    const VekKervSetResult& results = sets[static_cast<std::size_t>(set)];
    const auto& list = results.m_vPlotList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int s = list[i];
        // The range test comes first, so that a listed stage beyond the results is never used as
        // an index.
        const bool ok = s >= 0 && s < static_cast<int>(results.m_vResults.size()) &&
                        results.m_vResults[static_cast<std::size_t>(s)].GetError() == 0;
        if (ok) {
            stages.push_back(s);
            continue;
        }
        if (skipped) {
            QStringList left;
            // Starts at the stage that stopped the list. For 0, 1, 2, 3 with stage 2 failed, 0 and
            // 1 are returned and the note reads "Stage 2 failed; stages not printed: 2, 3".
            for (std::size_t j = i; j < list.size(); ++j)
                left << QString::number(list[j]);
            // A stage inside the results can only have stopped the list through its error; one
            // outside has no result at all.
            const bool failed = s >= 0 && s < static_cast<int>(results.m_vResults.size());
            *skipped = QStringLiteral("Stage %1 %2; stages not printed: %3")
                           .arg(s)
                           .arg(failed ? QStringLiteral("failed") : QStringLiteral("has no results"))
                           .arg(left.join(QStringLiteral(", ")));
        }
        break;
    }
    return stages;
}

void ResultsPlot::PrintStagePages(QPainter& painter, QPagedPaintDevice& device, const std::vector<int>& stages)
{
    // A pending selection keeps m_nStage as set here while each page draws.
    const int pending = m_pDoc->m_bPrintSelectionPending;
    m_pDoc->m_bPrintSelectionPending = 1;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The open painter already stands on the first page, so 3 stages need 2 new pages.
        if (i > 0)
            device.newPage();
        m_nStage = stages[i];
        RenderPage(painter, device, Model().Titles(), GetTitle());
    }
    // Restored before TakeShownStage, which leaves m_nStage alone while a selection is pending.
    m_pDoc->m_bPrintSelectionPending = pending;
    TakeShownStage();
}
