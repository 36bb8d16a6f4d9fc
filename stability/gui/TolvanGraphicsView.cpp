/*
 * Shows the stability plot for the document's current stage and result set, and prints a pending
 * selection of stages. The plot keeps its own stage and set numbers, copied from the document by
 * TakeDocumentState, while stage stepping changes the document first and then tells the other
 * views. Diagram switches live in the plot and are stored with the document's notifier, where the
 * next view of this kind picks them up in OnInitialUpdate.
 */
#include "stability/gui/TolvanGraphicsView.h"

#include "app/KervDoc.h"
#include "graphics/GraphicsCommands.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/CommandIds.h"
#include "stability/gui/CTolvanResFrame.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Pelix;

namespace {

// The kind of view whose switches the document's notifier keeps.
const char* const c_keptSwitches = "stabilityPlot";

// Catches PDF printers whose output format is not reported as PdfFormat. The match is
// case-sensitive.
bool IsPdfPrinterName(const QString& name)
{
    return name.contains(QLatin1String("Acrobat")) || name.contains(QLatin1String("pdf")) || name.contains(QLatin1String("PDF"));
}

} // namespace

TolvanGraphicsView::TolvanGraphicsView(CKervDoc& doc, QWidget* parent)
    : CPlot(parent), m_doc(doc), m_plot(doc.ModelData(), doc.m_nCurrentStage, doc.m_nCurrentResultSet)
{
    Pelix::Help::SetTopic(*this, 223);
    SetPlot(&m_plot);
    setWindowTitle(GetTitle());
    DefineCommands();
    // With this view as the connection's context, Qt drops the connection when the view is
    // destroyed, so the lambda never runs on a dead view.
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject* sender, long hint, QObject*) { OnUpdate(sender, hint); });
    // The graphical output in front is the current one: Print Selection prints it.
    ViewRegistry::OnActivated(this, [this] { m_doc.m_bFullGraphicalOutput = false; });
}

TolvanGraphicsView::~TolvanGraphicsView() = default;

Data::CTitles TolvanGraphicsView::JobTitles() const { return m_doc.ModelData().Titles(); }

void TolvanGraphicsView::TakeDocumentState()
{
    m_plot.SetResultSet(m_doc.m_nCurrentResultSet);
    m_plot.SetStage(m_doc.m_nCurrentStage);
}

// The document's current stage moves with the view: the status bar, the
// explorer's stage items and the stage editors follow it.
void TolvanGraphicsView::ShowStage(int stage)
{
    // Read before SetCurrentStage, after which the two would be equal and no broadcast would go
    // out.
    const bool moved = m_doc.m_nCurrentStage != stage;
    if (!m_doc.SetCurrentStage(stage))
        return;
    m_plot.SetStage(stage);
    m_doc.UI().SetStatusStage(stage);
    if (moved)
        m_doc.UpdateViewsAndGateway(this, UpdateHint::StageSelected);
}

void TolvanGraphicsView::OnInitialUpdate()
{
    // In automation mode the plot keeps its own default switches, so earlier views have no
    // influence on the output.
    if (!m_doc.AutomationMode())
        m_doc.Notifier().TakeKeptViewSwitches(c_keptSwitches, m_plot.Switches());
    // The result set must be in the plot before LastSucceededStage searches it; that returns -1
    // when no stage succeeded, and the document's stage then stays.
    TakeDocumentState();
    const int last = m_plot.LastSucceededStage();
    if (last >= 0)
        ShowStage(last);
    TakeDocumentState();
    if (m_doc.m_bPrintSelectionPending)
        PrintStabilityStages();
}

void TolvanGraphicsView::OnUpdate(QObject*, long hint)
{
    // This hint only triggers printing: the view neither takes the document's state nor repaints
    // unless a selection is pending for it.
    if (hint == UpdateHint::PrintTemplates) {
        // The selection is printed by the chosen graphical output alone.
        if (m_doc.m_bPrintSelectionPending && !m_doc.m_bFullGraphicalOutput)
            PrintStabilityStages();
    } else {
        TakeDocumentState();
        update();
    }
    if (m_pFrame)
        m_pFrame->FillFactorSetCombo();
}

void TolvanGraphicsView::Toggle(int id, int TolvanGraphicsRes::*field)
{
    // The axes are rebuilt because they fill slots in the order pressure, bending, shear: with
    // pressure switched off, bending moves from the second slot to the first.
    m_commands.On(id, [this, field] {
        m_plot.*field = !(m_plot.*field);
        KeepSwitches();
        m_plot.SetAxisScales();
        update();
    }, [this, field](CCmdUI& ui) { ui.SetCheck(m_plot.*field != 0); });
}

void TolvanGraphicsView::KeepSwitches() { m_doc.Notifier().KeepViewSwitches(c_keptSwitches, m_plot.Switches()); }

void TolvanGraphicsView::DefineCommands()
{
    Toggle(ID_SHOW_TOTAL_PRESSURE, &TolvanGraphicsRes::m_bShowPressures);
    Toggle(ID_SHOW_BENDING, &TolvanGraphicsRes::m_bShowBending);
    Toggle(ID_SHOW_SHEAR, &TolvanGraphicsRes::m_bShowShear);
    m_commands.On(ID_STAGE_NEXT, [this] { OnNextStage(); }, [this](CCmdUI& ui) { ui.Enable(m_plot.CanStageNext()); });
    m_commands.On(ID_STAGE_PREVIOUS, [this] { OnPreviousStage(); },
                  [this](CCmdUI& ui) { ui.Enable(m_plot.CanStagePrevious()); });
    AddPlotBaseCommands(m_commands, *this);
}

void TolvanGraphicsView::OnNextStage()
{
    // The command is enabled by stage count alone, so there may be no later success and the view
    // then stays put. With stage 3 failed and stage 4 passed, stepping from 2 goes to 4.
    const int next = m_plot.NextSucceededStage();
    if (next >= 0)
        ShowStage(next);
    update();
}

void TolvanGraphicsView::OnPreviousStage()
{
    // The search ends at stage 1, so stepping back never reaches stage 0.
    const int previous = m_plot.PreviousSucceededStage();
    if (previous >= 0)
        ShowStage(previous);
    else
        m_doc.UI().MessageBox(QStringLiteral("No previous stages have stability check results"));
    update();
}

QPrinter& TolvanGraphicsView::SelectionPrinter()
{
    // Created once and reused, so the printer chosen in one print dialog is still set for the next
    // selection.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The page of Print Setup, which may have changed since the last selection.
    m_pPrinter->setPageLayout(PageSetup::PlotLayout());
    return *m_pPrinter;
}

void TolvanGraphicsView::PrintStabilityStages()
{
    // The selection's flags stand for diagrams here: geometry for pressures, soil properties for
    // bending, surcharges for shear. They change the plot's switches without KeepSwitches, so the
    // stored ones are not overwritten.
    m_plot.m_bShowPressures = m_doc.m_bSelGeometry != 0;
    m_plot.m_bShowBending = m_doc.m_bSelSoilProperties != 0;
    m_plot.m_bShowShear = m_doc.m_bSelSurcharges != 0;
    TakeDocumentState();
    const int set = m_doc.m_nCurrentResultSet;
    const auto& sets = m_doc.ModelData().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()) || sets[static_cast<std::size_t>(set)].m_vPlotList.empty())
        return;
    QPrinter& printer = SelectionPrinter();
    if (!m_doc.AutomationMode()) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // A page per listed stage (one that failed says why): one job on a PDF
    // printer, else one job per stage.
    const std::vector<int> stages = m_plot.StagesToPrint();
    // A plot list of 1, 2 and 4 gives a PDF printer one job of three pages, and other printers
    // three jobs of one page.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat || IsPdfPrinterName(printer.printerName());
    std::vector<std::vector<int>> jobs;
    if (pdf)
        jobs.push_back(stages);
    else
        for (int stage : stages)
            jobs.push_back({stage});
    for (const std::vector<int>& job : jobs) {
        QPainter painter;
        // The PDF job is empty when no listed stage has results. Stopping here still clears the
        // pending flag below.
        if (job.empty() || !painter.begin(&printer))
            break;
        m_plot.PrintStagePages(painter, printer, job);
        painter.end();
    }
    m_doc.m_bPrintSelectionPending = 0;
    update();
}

void TolvanGraphicsView::PrintPages(QPrinter& printer, bool preview)
{
    TakeDocumentState();
    CPlot::PrintPages(printer, preview);
}
