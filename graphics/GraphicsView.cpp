/*
 * Shows the results plot and carries its commands, its stage printing and its context menu.
 * Commands act on the plot and then ask for a repaint, while their update functions read the plot
 * to set the check marks and enabled states. Document updates either print the pending selection
 * or redraw, and are then passed on through the Updated signal, which the surrounding frame uses
 * to refresh its controls. The document's pending flag carries a print request from the moment it
 * is made until it is printed or cancelled.
 */
#include "graphics/GraphicsView.h"

#include "app/KervDoc.h"
#include "app/UpdateHint.h"
#include "input/AxesScaleDlg.h"
#include "graphics/GraphicsCommands.h"
#include "platform/gui/HelpTopic.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Pelix;

GraphicsView::GraphicsView(CKervDoc& doc, QWidget* parent) : CPlot(parent), m_doc(doc), m_plot(&doc)
{
    Pelix::Help::SetTopic(*this, 223);
    SetPlot(&m_plot);
    DefineCommands();
    connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated, this,
            [this](QObject* sender, long hint, QObject*) { OnUpdate(sender, hint); });
    // The graphical output in front is the current one: Print Selection prints it.
    ViewRegistry::OnActivated(this, [this] { m_doc.m_bFullGraphicalOutput = true; });
}

GraphicsView::~GraphicsView() = default;

Data::CTitles GraphicsView::JobTitles() const { return m_doc.ModelData().Titles(); }

// A print selection may already be waiting when the view opens, so it is printed here once the
// plot has had its own initial update.
void GraphicsView::OnInitialUpdate()
{
    m_plot.OnInitialUpdate(m_doc.AutomationMode());
    if (m_doc.m_bPrintSelectionPending)
        PrintSelectedStages();
}

void GraphicsView::OnUpdate(QObject*, long hint)
{
    if (hint == UpdateHint::PrintTemplates) {
        // The selection is printed by the chosen graphical output alone.
        if (m_doc.m_bPrintSelectionPending && m_doc.m_bFullGraphicalOutput)
            PrintSelectedStages();
    } else {
        // Printing asks for its own repaint at the end, so only the other hints do it here.
        update();
    }
    // Sent after the work above and for both branches, so listeners see the view already updated.
    emit Updated(hint);
}

// Ties one command to a switch of the plot. The two member pointers must belong together: the
// first flips the switch and the second is the field that the check mark reads.
void GraphicsView::Toggle(int id, void (ResultsPlot::*toggle)(), int ResultsPlot::*field)
{
    m_commands.On(id, [this, toggle] {
        (m_plot.*toggle)();
        // Called after the flip, so that it works with the new state of the switches.
        m_plot.KeepSwitches();
        update();
    }, [this, field](CCmdUI& ui) { ui.SetCheck(m_plot.*field != 0); });
}

// Fills the map once, from the constructor, after the plot has been attached.
void GraphicsView::DefineCommands()
{
    Toggle(ID_SHOW_DISPLACEMENTS, &ResultsPlot::OnPlotDisplacement, &ResultsPlot::m_bShowDisplacement);
    Toggle(ID_SHOW_TOTAL_PRESSURE, &ResultsPlot::OnPlotTotalPressure, &ResultsPlot::m_bShowTotalPressure);
    Toggle(ID_SHOW_EFFECTIVE_PRESSURE, &ResultsPlot::OnPlotEffectivePressure, &ResultsPlot::m_bShowEffectivePressure);
    Toggle(ID_SHOW_BENDING, &ResultsPlot::OnPlotBending, &ResultsPlot::m_bShowBending);
    Toggle(ID_SHOW_SHEAR, &ResultsPlot::OnPlotShear, &ResultsPlot::m_bShowShear);
    Toggle(ID_SHOW_ENVELOPE, &ResultsPlot::OnPlotEnvelope, &ResultsPlot::m_bShowEnvelope);
    Toggle(ID_SHOW_STRATA, &ResultsPlot::OnToggleStrata, &ResultsPlot::m_bShowStrata);
    m_commands.On(ID_AXES_SCALE, [this] { OnAxesScale(); });
    m_commands.On(GraphicsCommand::ExternalDataDisplacement,
                  [this] { OpenExternalData(0, QStringLiteral("External data (displacem't)")); });
    m_commands.On(GraphicsCommand::ExternalDataBM, [this] { OpenExternalData(1, QStringLiteral("External data (BM)")); });
    m_commands.On(GraphicsCommand::ExternalDataPressure,
                  [this] { OpenExternalData(2, QStringLiteral("External data (pressure)")); });
    m_commands.On(ID_SAVE_TEMPLATE, [this] { m_plot.OnSaveTemplate(); });
    // A template command pairs the plot method that runs it with the one that says whether it can
    // run. The plot is redrawn after each run.
    const auto templateCommand = [this](int id, void (ResultsPlot::*run)(), bool (ResultsPlot::*can)() const) {
        m_commands.On(id, [this, run] {
            (m_plot.*run)();
            update();
        }, [this, can](CCmdUI& ui) { ui.Enable((m_plot.*can)()); });
    };
    templateCommand(GraphicsCommand::LoadTemplate, &ResultsPlot::OnLoadTemplate, &ResultsPlot::CanLoadTemplate);
    templateCommand(GraphicsCommand::PreviousTemplate, &ResultsPlot::OnPreviousTemplate, &ResultsPlot::CanPreviousTemplate);
    templateCommand(GraphicsCommand::NextTemplate, &ResultsPlot::OnNextTemplate, &ResultsPlot::CanNextTemplate);
    templateCommand(GraphicsCommand::ResetDefaults, &ResultsPlot::OnResetDefaults, &ResultsPlot::CanResetDefaults);
    // The document or main frame map steps the stage (the route after this
    // view); this view only says when it may.
    const auto stageStep = [this](int id, bool (ResultsPlot::*can)() const) {
        m_commands.On(id, [id] {
            CommandRegistry* registry = CommandRegistry::Instance();
            if (!registry)
                return;
            // The document's handler comes before the frame's, and when neither map has the
            // command nothing happens.
            const CommandMap::Entry* next = registry->DocumentCommands().Find(id);
            if (!next)
                next = registry->FrameCommands().Find(id);
            if (next)
                next->m_handler(id);
        }, [this, can](CCmdUI& ui) { ui.Enable((m_plot.*can)()); });
    };
    stageStep(ID_STAGE_NEXT, &ResultsPlot::CanStageNext);
    stageStep(ID_STAGE_PREVIOUS, &ResultsPlot::CanStagePrevious);
    AddPlotBaseCommands(m_commands, *this);
}

// The kind is stored in the document before the view opens, so it is already there while that view
// is being built.
void GraphicsView::OpenExternalData(int kind, const QString& title)
{
    m_doc.m_nExternalDataKind = kind;
    Pelix::OpenPelixView(m_doc, title);
}

void GraphicsView::OnAxesScale()
{
    AxesScaleDlg dialog(this);
    // The dialog asks about no adjustment, the opposite of the plot's rounding switch, so the
    // value is turned round on the way in.
    dialog.Set(m_plot.m_fMaxPressure, m_plot.m_fMaxDisplacement, m_plot.m_fMaxMoment, m_plot.m_fMaxShear,
               !m_plot.m_bRoundAxisValues);
    if (dialog.exec() != QDialog::Accepted)
        return;
    float pressure = 0, displacement = 0, moment = 0, shear = 0;
    bool noAdjustment = false;
    // Values that cannot be read leave the plot's maxima as they were, just as a cancelled dialog
    // does.
    if (!dialog.Read(pressure, displacement, moment, shear, noAdjustment))
        return;
    m_plot.SetAxisMaxima(pressure, displacement, moment, shear, noAdjustment);
    update();
}

// The printer is made at the first request and then kept, so what the user chose in the print
// dialog is there for the next selection. The page layout is the exception, as it is set again on
// each call.
QPrinter& GraphicsView::SelectionPrinter()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The page of Print Setup, which may have changed since the last selection.
    m_pPrinter->setPageLayout(PageSetup::PlotLayout());
    return *m_pPrinter;
}

// A printer counts as PDF by its output format or by its name, since a PDF printer driver can
// present itself as an ordinary printer. The name is compared with case, so both spellings are
// listed.
bool GraphicsView::IsPdfPrinter(const QPrinter& printer)
{
    const QString name = printer.printerName();
    return printer.outputFormat() == QPrinter::PdfFormat || name.contains(QLatin1String("Acrobat")) ||
           name.contains(QLatin1String("pdf")) || name.contains(QLatin1String("PDF"));
}

// Prints the listed stages of the current result set. The pending flag stays set when there is
// nothing listed, and is cleared when the user cancels or when the run is over, so one request is
// not printed twice.
void GraphicsView::PrintSelectedStages()
{
    m_plot.TakePrintSwitches();
    const int set = m_doc.m_nCurrentResultSet;
    const auto& sets = m_doc.ModelData().m_setResults;
    if (set < 0 || set >= static_cast<int>(sets.size()) || sets[static_cast<std::size_t>(set)].m_vPlotList.empty())
        return;   // nothing listed: stays pending
    QPrinter& printer = SelectionPrinter();
    // Under automation no dialog is shown and the printer is used as it stands.
    if (!m_doc.AutomationMode()) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            m_doc.m_bPrintSelectionPending = 0;   // the user cancelled the selection
            return;
        }
    }
    m_plot.m_strPrinterName = printer.printerName();
    QString skipped;
    // The call also collects a text about skipped stages, shown only after printing so that the
    // message does not hold up the pages.
    const std::vector<int> stages = m_plot.StagesToPrint(&skipped);
    // A PDF printer gets one painter for the whole run, so stages 1, 2 and 5 end up in one
    // document. Another printer would get three jobs for them.
    if (IsPdfPrinter(printer)) {
        QPainter painter;
        // With no stages to print the painter is not begun, which avoids starting an empty
        // document.
        if (!stages.empty() && painter.begin(&printer)) {
            m_plot.PrintStagePages(painter, printer, stages);
            painter.end();
        }
    } else {
        for (int stage : stages) {   // one job per stage
            QPainter painter;
            // If one job cannot be started the remaining stages are not tried, but the request
            // still ends below.
            if (!painter.begin(&printer))
                break;
            m_plot.PrintStagePages(painter, printer, {stage});
            painter.end();
        }
    }
    if (!skipped.isEmpty())
        m_doc.UI().MessageBox(skipped, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Warning);
    // Cleared even if a job could not start, so the next update does not begin the same run again.
    m_doc.m_bPrintSelectionPending = 0;
    update();
}

void GraphicsView::PrintPages(QPrinter& printer, bool preview)
{
    // The plot must know whether this is a preview before the base class starts drawing pages.
    m_plot.m_bPrintPreview = preview ? 1 : 0;
    CPlot::PrintPages(printer, preview);
}

void GraphicsView::contextMenuEvent(QContextMenuEvent* event)
{
    CommandRegistry* registry = CommandRegistry::Instance();
    if (!registry)
        return;
    QMenu menu(this);
    const auto add = [&](std::initializer_list<int> ids) {
        // The menu shows the registry's own actions and does not own them, so they outlive this
        // local menu.
        for (int id : ids)
            menu.addAction(registry->Action(id));
        menu.addSeparator();
    };
    // The states are refreshed before the menu opens, so check marks and disabled entries match
    // the plot at that moment.
    registry->UpdateAll();
    add({ID_SHOW_DISPLACEMENTS, ID_SHOW_TOTAL_PRESSURE, ID_SHOW_EFFECTIVE_PRESSURE, ID_SHOW_BENDING, ID_SHOW_SHEAR,
         ID_SHOW_ENVELOPE, ID_SHOW_STRATA});
    add({ID_AXES_SCALE, ID_SHOW_GRID, ID_SET_SCALE, GraphicsCommand::AutoScale, ID_UNZOOM, GraphicsCommand::TextLarger,
         GraphicsCommand::TextSmaller, ID_COLOURS});
    add({GraphicsCommand::ExternalDataDisplacement, GraphicsCommand::ExternalDataBM, GraphicsCommand::ExternalDataPressure});
    add({ID_SAVE_TEMPLATE, GraphicsCommand::LoadTemplate, GraphicsCommand::PreviousTemplate, GraphicsCommand::NextTemplate,
         GraphicsCommand::ResetDefaults});
    add({ID_SAVE_VIEW, ID_EDIT_COPY, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT});
    menu.exec(event->globalPos());
}
