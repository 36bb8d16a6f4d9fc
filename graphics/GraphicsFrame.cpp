/*
 * Lets the user choose which result sets the results plot draws, and keeps the two lists and the
 * check box in step with the document. The document holds the choice; the controls are filled and
 * selected from it with their signals blocked. A user's choice is checked for results before it is
 * drawn, and a refused one is put back or switched off. The view's update signal leads to a
 * refill, so the names follow the model.
 */
#include "graphics/GraphicsFrame.h"

#include "app/KervDoc.h"
#include "app/UpdateHint.h"
#include "graphics/GraphicsView.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Pelix;

GraphicsFrame::GraphicsFrame(CKervDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_pComparisonCombo(new QComboBox(this)), m_pPrimaryCombo(new QComboBox(this)),
      m_pAdditionalCheck(new QCheckBox(QStringLiteral("Show additional result set"), this)),
      m_pView(new GraphicsView(doc, this))
{
    Pelix::Help::SetTopic(*this, 223);
    auto* pane = new QHBoxLayout;
    pane->setContentsMargins(6, 3, 6, 3);
    pane->addWidget(new QLabel(QStringLiteral("Primary factor set shown"), this));
    pane->addWidget(m_pPrimaryCombo);
    pane->addSpacing(24);
    pane->addWidget(m_pAdditionalCheck);
    pane->addWidget(m_pComparisonCombo);
    pane->addStretch();
    for (QComboBox* combo : {m_pPrimaryCombo, m_pComparisonCombo})
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pane);
    layout->addWidget(m_pView, 1);
    setWindowTitle(m_pView->GetTitle());

    FillCombos();
    SelectResultSets();
    // The activated and clicked signals come from the user's actions, so setting the controls from
    // code does not run these handlers.
    connect(m_pPrimaryCombo, &QComboBox::activated, this, &GraphicsFrame::OnPrimarySetChanged);
    connect(m_pComparisonCombo, &QComboBox::activated, this, &GraphicsFrame::OnComparisonSetChanged);
    connect(m_pAdditionalCheck, &QCheckBox::clicked, this, &GraphicsFrame::OnShowAdditionalSet);
    connect(m_pView, &GraphicsView::Updated, this, [this](long hint) {
        // The check box is set here as well, because the refill below returns early when no factor
        // sets are in use.
        if (hint == UpdateHint::StageNext) {
            const QSignalBlocker block(m_pAdditionalCheck);
            m_pAdditionalCheck->setChecked(m_doc.m_bComparisonOn);
        }
        FillResultSetCombos();
    });
    m_pView->Commands().On(ID_CHANGESET_NOTIFY_GRAPHICS, [this] { FillResultSetCombos(); });
    // The first update comes last, when the connections above are in place to receive what it
    // causes.
    m_pView->OnInitialUpdate();
}

// The frame shares the view's map instead of keeping its own, so commands added here and in the
// view are found together.
CommandMap& GraphicsFrame::Commands() { return m_pView->Commands(); }

// Clearing a list loses its selection and the first name added becomes the current one, so
// SelectResultSets has to follow to bring back the document's choice.
void GraphicsFrame::FillCombos()
{
    const auto& sets = m_doc.ModelData().m_setResults;
    for (QComboBox* combo : {m_pComparisonCombo, m_pPrimaryCombo}) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (const auto& set : sets)
            combo->addItem(set.m_FactorSet.Name());
        // With one set or none there is nothing to choose or compare.
        combo->setEnabled(sets.size() > 1);
    }
    m_pAdditionalCheck->setEnabled(sets.size() > 1);
}

void GraphicsFrame::FillResultSetCombos()
{
    if (m_doc.ModelData().m_nodeGenParams.GetFactorSetType() == VekGlobal::FactorSetNone)
        return;
    FillCombos();
    SelectResultSets();
}

void GraphicsFrame::SelectResultSets()
{
    const QSignalBlocker a(m_pComparisonCombo);
    const QSignalBlocker b(m_pPrimaryCombo);
    const QSignalBlocker c(m_pAdditionalCheck);
    m_pComparisonCombo->setCurrentIndex(m_doc.m_nComparisonResultSet);
    m_pPrimaryCombo->setCurrentIndex(m_doc.m_nCurrentResultSet);
    m_pAdditionalCheck->setChecked(m_doc.m_bComparisonOn);
}

void GraphicsFrame::ClearAdditionalSet()
{
    m_doc.m_bComparisonOn = false;
    const QSignalBlocker block(m_pAdditionalCheck);
    m_pAdditionalCheck->setChecked(false);
}

// Both indices are checked before use. At stage 3, for example, the set needs at least four stage
// results, and the fourth must hold node results.
bool GraphicsFrame::CanPlot(int set) const
{
    const auto& sets = m_doc.ModelData().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()))
        return false;
    const auto& results = sets[static_cast<std::size_t>(set)].m_vResults;
    const int stage = m_doc.m_nCurrentStage;
    return stage >= 0 && stage < static_cast<int>(results.size()) &&
           !results[static_cast<std::size_t>(stage)].m_vNodeResults.empty();
}

// Paints at once, where update would only queue the painting.
void GraphicsFrame::Redraw() { m_pView->repaint(); }

// Switches the primary set in an order that lets a refusal leave the old set in force: the index,
// the set's results and the stage are settled before the document's current set changes.
void GraphicsFrame::OnPrimarySetChanged(int index)
{
    const auto& sets = m_doc.ModelData().m_setResults;
    const int previous = m_doc.m_nCurrentResultSet;
    if (index < 0 || index >= static_cast<int>(sets.size()))
        return;
    const int count = static_cast<int>(sets[static_cast<std::size_t>(index)].m_vResults.size());
    // A set without stage results has nothing to show: the choice is refused.
    if (count == 0) {
        m_doc.UI().MessageBox(QStringLiteral("The chosen partial factor set has no results. The plot keeps showing the "
                                             "set it showed."));
        // The list already shows the refused name, so the document's set is selected again.
        SelectResultSets();
        return;
    }
    ResultsPlot& plot = m_pView->Plot();
    // Stages count from zero. With the plot at stage 6 and a set of 4 results, the stage goes back
    // to 3, the last one available.
    if (plot.m_nStage >= count) {
        m_doc.UI().MessageBox(QStringLiteral("The current partial factor set does not have results for the current stage. "
                                             "Reverting to last stage which has results."));
        // When the document does not take the stage, the set stays as it was and the lists return
        // to it.
        if (!m_doc.SetCurrentStage(count - 1)) {
            SelectResultSets();
            return;
        }
        plot.m_nStage = count - 1;
    }
    m_doc.m_nCurrentResultSet = index;
    Redraw();
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultSetShown);
    // Choosing the set already shown redraws and updates the views, but does not notify the
    // report.
    if (index != previous)
        if (CommandRegistry* registry = CommandRegistry::Instance())
            registry->Execute(ID_CHANGESET_NOTIFY_REPORT);
}

void GraphicsFrame::OnComparisonSetChanged(int index)
{
    m_doc.m_nComparisonResultSet = index;
    // The choice is stored even when the set cannot be plotted; only the comparison is switched
    // off, and only if it was on.
    if (m_doc.m_bComparisonOn && !CanPlot(index)) {
        m_doc.UI().MessageBox(QStringLiteral("The comparison partial factor set does not have results for the current stage to plot."));
        ClearAdditionalSet();
    }
    Redraw();
}

void GraphicsFrame::OnShowAdditionalSet(bool shown)
{
    m_doc.m_bComparisonOn = shown;
    // When the comparison set is the primary set itself, the test for results is skipped and the
    // comparison stays on.
    if (shown && m_doc.m_nComparisonResultSet != m_doc.m_nCurrentResultSet && !CanPlot(m_doc.m_nComparisonResultSet)) {
        m_doc.UI().MessageBox(QStringLiteral("The comparison partial factor set does not have results for the current stage to plot."));
        ClearAdditionalSet();
    }
    Redraw();
}
