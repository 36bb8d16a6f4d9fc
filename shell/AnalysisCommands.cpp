/*
 * Connects the analysis, node, output and batch test commands to the main frame.
 * RegisterAnalysisCommands registers the progress view, creates one FrameServices object and adds
 * the handlers to the frame's command map. A document handler looks up the active document when it
 * runs and builds a short-lived command object for it, so no handler keeps a document.
 * FrameServices is what those command objects call back for views and dialogs. The handlers hold
 * references to the frame and the services, so both must outlive any use of them.
 */
#include "shell/AnalysisCommands.h"

#include "app/KervDoc.h"
#include "platform/gui/CHistoryDialog.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/AnalysisCommand.h"
#include "shell/BatchTestCommand.h"
#include "shell/KvdcalView.h"
#include "shell/MainFrame.h"
#include "shell/MainFrameServices.h"
#include "shell/NodeCommands.h"
#include "shell/OutputCommands.h"

#include <QShortcut>

#include <algorithm>

#include "reports/PageSetup.h"

namespace {

// The main frame's side of the commands, on the view and command registries.
class FrameServices : public QObject, public IMainFrameServices
{
public:
    // Being a child of the frame in Qt's object tree, the object is deleted along with it.
    explicit FrameServices(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

    // Tries the registered command first and opens the plain input views if Execute reports false.
    void LevelsAtNodes(CKervDoc& doc) override
    {
        if (!m_frame.Commands().Execute(ID_LEVELS_AT_NODES))
            OpenNodeInputViews(doc);
    }

    // The node table with the data entry view to its left.
    void OpenNodeInputViews(CKervDoc& doc) override
    {
        // The lower edge stays 70 above the bottom of the client area but goes no deeper than 520:
        // a height of 500 gives 430, a height of 900 gives 520. Both views use it and meet at x =
        // 300, so they sit side by side.
        const int bottom = std::min(doc.UI().ClientAreaHeight() - 70, 520);
        doc.UI().OpenViewAt(doc, QStringLiteral("Node Data"), QRect(QPoint(300, 20), QPoint(825, bottom)));
        doc.UI().OpenViewAt(doc, QStringLiteral("Data Entry View"), QRect(QPoint(20, 20), QPoint(300, bottom)));
    }

    // Copies the user's choices into values when the dialog is accepted. On cancel it returns
    // false and leaves values as they were.
    bool RunPrintSelectionDialog(CKervDoc& doc, PrintSelectionValues& values) override
    {
        PrintSelection::Availability available = PrintSelection::Availability::Of(doc);
        // Full graphics are offered only when results exist and the caller's values already ask
        // for them.
        available.fullGraphics = available.results && values.m_bFullGraphics;
        PageSetup dialog(available, &m_frame);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const PrintSelection& chosen = dialog.Selection();
        values.m_nNotes = chosen.Value(PrintSelection::Notes);
        values.m_nGeometry = chosen.Value(PrintSelection::Geometry);
        values.m_nSoilProperties = chosen.Value(PrintSelection::SoilProperties);
        values.m_nSurcharges = chosen.Value(PrintSelection::Surcharges);
        values.m_nStruts = chosen.Value(PrintSelection::Struts);
        values.m_nWallLoads = chosen.Value(PrintSelection::WallLoads);
        values.m_nStageChanges = chosen.Value(PrintSelection::StageChanges);
        values.m_nFullResults = chosen.Value(PrintSelection::FullResults);
        values.m_nStabilityResults = chosen.Value(PrintSelection::StabilityResults);
        values.m_nOutputType = chosen.Type();
        values.m_sStageList = chosen.m_sStageList;
        return true;
    }

    // A report view rebuilds on every broadcast of its document.
    bool RecreateReport(CKervDoc& doc, const QString& title) override
    {
        // False tells the caller that no view with this title was open, so nothing was refreshed.
        if (!doc.UI().IsViewOpen(doc, title))
            return false;
        doc.UpdateAllViews(nullptr, UpdateHint::Refresh);
        return true;
    }

    void ShowHistory(CKervDoc& doc) override
    {
        Pelix::CHistoryDialog dialog(doc.ModelData().History(), &m_frame);
        dialog.exec();
    }

private:
    CMainFrame& m_frame;
};

// The view's initial update runs once it sits in its frame.
QWidget* CreateProgressView(Pelix::CVuDoc& doc)
{
    auto* view = new KvdcalView(dynamic_cast<CKervDoc*>(&doc));
    // The queued call waits for the event loop, by which time this function has returned the view
    // to its caller. A direct call would run before the view is placed. If the view is destroyed
    // first, Qt drops the call.
    QMetaObject::invokeMethod(view, &KvdcalView::OnInitialUpdate, Qt::QueuedConnection);
    return view;
}

void RegisterAnalysis(Pelix::CommandMap& map, CMainFrame& frame, IMainFrameServices& services)
{
    map.On(
        ID_ANALYSIS_ANALYSE,
        [&] {
            // Typed cell values must be in the model before the run reads it, so a commit that
            // fails stops the command. The handler counts on an active document; the rule below
            // disables the command without one.
            if (frame.CommitCellEdits(*frame.ActiveDoc()))
                AnalysisCommand(*frame.ActiveDoc(), services).OnAnalyse();
        },
        [&](Pelix::CCmdUI& ui) { ui.Enable(AnalysisCommand::CanAnalyse(frame.ActiveDoc())); });
    // OnDeleteResults asks the user for confirmation itself, so the handler goes straight to it.
    map.On(
        ID_DELETE_RESULTS, [&] { AnalysisCommand(*frame.ActiveDoc(), services).OnDeleteResults(); },
        [&](Pelix::CCmdUI& ui) { ui.Enable(AnalysisCommand::CanDeleteResults(frame.ActiveDoc())); });
}

void RegisterNodes(Pelix::CommandMap& map, CMainFrame& frame, IMainFrameServices& services)
{
    // New nodes reload every table: a value or record typed is taken first, or the user is asked.
    map.On(
        ID_GENERATE_NODES,
        [&] {
            // AnalysisCommand uses the value OnGenerateNodes returns to choose its message; here
            // it is not needed.
            if (frame.CommitCellEdits(*frame.ActiveDoc()))
                NodeCommands(*frame.ActiveDoc(), services).OnGenerateNodes();
        },
        [&](Pelix::CCmdUI& ui) { ui.Enable(NodeCommands::CanGenerateNodes(frame.ActiveDoc())); });
    map.On(
        ID_DELETE_NODES,
        [&] {
            if (frame.CommitCellEdits(*frame.ActiveDoc()))
                NodeCommands(*frame.ActiveDoc(), services).OnDeleteNodes();
        },
        [&](Pelix::CCmdUI& ui) { ui.Enable(NodeCommands::CanDeleteNodes(frame.ActiveDoc())); });
}

void RegisterOutput(Pelix::CommandMap& map, CMainFrame& frame, IMainFrameServices& services)
{
    // A handler on the active document; enabled with one unless a rule is given.
    const auto on = [&](int id, void (OutputCommands::*handler)(), std::function<bool(CKervDoc*)> rule = {}) {
        // The handler pointer and the rule are parameters of this helper and are gone once it
        // returns, so they are captured by copy. The frame and services live outside it and are
        // captured by reference.
        map.On(
            id, [&frame, &services, handler] { (OutputCommands(*frame.ActiveDoc(), services).*handler)(); },
            [&frame, rule](Pelix::CCmdUI& ui) {
                CKervDoc* doc = frame.ActiveDoc();
                // The document is tested before the rule, so a rule is not called with null. An
                // empty rule enables the command for any open document.
                ui.Enable(doc && (!rule || rule(doc)));
            });
    };
    on(ID_EXAMINE_RESULTS, &OutputCommands::OnReport);
    on(ID_RESULTS_SUMMARY, &OutputCommands::OnResultsSummary, OutputCommands::CanShowResultsSummary);
    // Two command ids lead to the same handler, so both open the same print selection.
    on(ID_FILE_FILTER_OUTPUT, &OutputCommands::OnPrintSelection);
    on(ID_PRINT_SELECTION, &OutputCommands::OnPrintSelection);
    on(ID_VIEW_DATAANDRESULTS, &OutputCommands::OnGraphicalOutput, OutputCommands::CanShowGraphicalOutput);
    on(ID_SPECIFICATION, &OutputCommands::OnSpecification);
    on(ID_PARTIAL_FACTORS, &OutputCommands::OnPartialFactors);
    on(ID_HISTORY, &OutputCommands::OnHistory);
    on(ID_VIEW_TEMPLATES, &OutputCommands::OnViewTemplates);

    // Like the helper above, but for commands with a check mark: one update function supplies both
    // the enabled and the checked state.
    const auto toggle = [&](int id, void (OutputCommands::*handler)(), CommandState (*update)(CKervDoc*)) {
        map.On(
            id, [&frame, &services, handler] { (OutputCommands(*frame.ActiveDoc(), services).*handler)(); },
            [&frame, update](Pelix::CCmdUI& ui) {
                // The active document is passed on even when it is null, so an update function
                // given here must accept null.
                const CommandState state = update(frame.ActiveDoc());
                ui.Enable(state.m_bEnabled);
                ui.SetCheck(state.m_bChecked);
            });
    };
    toggle(ID_FULL_GRAPHICAL_OUTPUT, &OutputCommands::OnFullGraphicalOutput, OutputCommands::UpdateFullGraphicalOutput);
    toggle(ID_STABILITY_GRAPHICAL_OUTPUT, &OutputCommands::OnStabilityGraphicalOutput,
           OutputCommands::UpdateStabilityGraphicalOutput);
}

// Alt+B (not Alt+Shift+B) is always taken; with no document open in the
// in-house build it starts the batch test.
void RegisterBatchTest(Pelix::CommandMap& map, CMainFrame& frame)
{
    map.On(ID_BATCH_TEST, [&frame] { BatchTestCommand::OnBatchTest(&frame); });
    // The frame owns the shortcut, and naming the frame as the context of the connection ends it
    // when the frame goes.
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), &frame);
    QObject::connect(key, &QShortcut::activated, &frame, [&frame] {
        if (BatchTestCommand::IsInHouseBuild() && !frame.ActiveDoc())
            frame.Commands().Execute(ID_BATCH_TEST);
    });
}

} // namespace

// Meant to run once per frame. A second call would add another Alt+B shortcut, and Qt does not
// emit activated for a key sequence that has become ambiguous.
void RegisterAnalysisCommands(CMainFrame& frame)
{
    // The title is the one AnalysisCommand passes to OpenView, which is how Analyse reaches
    // CreateProgressView.
    frame.Views().Register({KvdcalView::Title(), 0, CreateProgressView, {}});
    // Not deleted here: the frame is its parent, and the handlers registered below keep using it
    // after this function returns.
    auto* services = new FrameServices(frame);
    Pelix::CommandMap& map = frame.Commands().FrameCommands();
    RegisterAnalysis(map, frame, *services);
    RegisterNodes(map, frame, *services);
    RegisterOutput(map, frame, *services);
    RegisterBatchTest(map, frame);
}
