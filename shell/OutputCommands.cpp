/*
 * Opens the result, report and plot views of one document and applies the print selection to it. A
 * print selection is first copied into the document's flags and each result set's plot list, and
 * then leads to the tabular or the graphical path. The document's full graphical output flag
 * decides which plot is shown; the menu commands, the print selection and the update handlers all
 * write it, so it is shared state to watch. Views are found by their titles, so one title must be
 * used both to open and to refresh a view.
 */
#include "shell/OutputCommands.h"

#include "app/KervDoc.h"
#include "input/core/PartialFactorTable.h"
#include "shell/MainFrameServices.h"
#include "shell/KvdcalView.h"
#include "shell/ParseStageList.h"

#include <QList>

#include <algorithm>

namespace {

using UI = IKervDocUIServices;

const QString kOutput = QStringLiteral("Output");
const QString kStabilityResults = QStringLiteral("Stability Check Results");
const QString kGraphicalOutput = QStringLiteral("Graphical Output");
const QString kStabilityGraphics = QStringLiteral("Stability Graphical Output");

bool StabilityResultsExist(const KervData& model) { return model.TolvanAnalysisDone(false); }

// The plot of the check's results is offered while they stay: not while an
// analysis, which deletes them when it runs, waits in its progress view.
bool StabilityGraphicsOffered(CKervDoc& doc)
{
    // Both the waiting flag and the open progress view are needed to withhold the plot; either one
    // alone leaves it on offer.
    return StabilityResultsExist(doc.ModelData()) &&
           !(doc.m_bAnalysisWaits && doc.UI().IsViewOpen(doc, KvdcalView::Title()));
}

bool StabilityOnly(const KervData& model) { return model.m_nodeGenParams.m_bStabilityCheckOnly != 0; }

bool SetHasStageResults(const KervData& model, int set, int stage)
{
    // The set and stage come from the document's current selection, which may point outside the
    // lists, so both are checked before they index anything.
    if (set < 0 || set >= static_cast<int>(model.m_setResults.size()))
        return false;
    const auto& results = model.m_setResults[set].m_vResults;
    return stage >= 0 && stage < static_cast<int>(results.size()) && !results[stage].m_vNodeResults.empty();
}

bool CurrentSetHasResults(const CKervDoc& doc)
{
    const auto& sets = doc.ModelData().m_setResults;
    // Asks about the set as a whole: one entry in its results is enough, whatever the current
    // stage. SetHasStageResults is the stricter test, for one stage with node results.
    return doc.m_nCurrentResultSet >= 0 && doc.m_nCurrentResultSet < static_cast<int>(sets.size()) &&
           !sets[doc.m_nCurrentResultSet].m_vResults.empty();
}

// The stages chosen by the print selection's list. A list that is "All" (any
// case) chooses every stage; any other text is parsed, and stage 0 written
// first ("0 1 2", "0 to 3") is left out, as the initial stage prints nothing
// of its own.
struct StageChoice
{
    bool m_bAll = false;
    QList<int> m_stages;
    bool m_bParsed = true;
};

StageChoice ReadStageChoice(const QString& text)
{
    StageChoice choice;
    choice.m_bAll = text.trimmed().compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0;
    // The list stays empty for "All", so callers must look at m_bAll before they read m_stages.
    if (choice.m_bAll)
        return choice;
    // ParseStageList rewrites the text it is given, so it gets a copy; the test below needs the
    // text as typed.
    QString copy = text;
    choice.m_bParsed = ParseStageList(choice.m_stages, copy);
    // Only leading zeros go. "0 1 2" gives 1, 2; "10 11" also contains "0 " but keeps both
    // numbers, as its first is not 0. A lone "0" has no blank after it and stays, and so does the
    // 0 in "1 0 2".
    if (text.contains(QStringLiteral("0 ")))
        while (!choice.m_stages.isEmpty() && choice.m_stages.first() == 0)
            choice.m_stages.removeFirst();
    return choice;
}

// A list of stage numbers none of which the model has ("9" for stages 0 to 3).
bool NamesNoStage(const StageChoice& choice, int stageCount)
{
    // An empty list, as "none" gives, is a valid choice of nothing and does not count as naming a
    // wrong stage.
    return !choice.m_bAll && !choice.m_stages.isEmpty() &&
           std::none_of(choice.m_stages.begin(), choice.m_stages.end(),
                        [stageCount](int stage) { return stage >= 0 && stage < stageCount; });
}

} // namespace

void OutputCommands::OnReport()
{
    CKervDoc& d = m_doc;
    // The report command overrides an earlier print selection: the sections listed here are all
    // switched on in the document.
    for (int* flag : {&d.m_bSelNotes, &d.m_bSelGeometry, &d.m_bSelSoilProperties, &d.m_bSelSurcharges,
                      &d.m_bSelWallLoads, &d.m_bSelStruts, &d.m_bSelStageChanges, &d.m_bSelFullResults})
        *flag = 1;
    if (StabilityReportShown()) {
        d.UI().OpenView(d, kStabilityResults);
        d.UpdateViewsAndGateway(nullptr, UpdateHint::StabilityResults);
    }
    const KervData& model = d.ModelData();
    // Nodes in stage 0 are the condition for the output report; without them only the stability
    // results can have been opened.
    if (model.m_stages.empty() || model.m_stages[0].m_vNodes.empty())
        return;
    OpenOrRefresh(kOutput, UpdateHint::Refresh);
}

void OutputCommands::OnResultsSummary()
{
    if (!CanShowResultsSummary(&m_doc))
        return;
    m_doc.UI().OpenView(m_doc, QStringLiteral("Results Summary Table"));
    m_doc.UpdateViewsAndGateway(nullptr, UpdateHint::ResultsSummaryOpened);
}

void OutputCommands::OnPrintSelection()
{
    PrintSelectionValues values;
    // With no result sets there is nothing to plot in full, so the flag is dropped before the
    // dialog is filled from it. It stays dropped even if the dialog then returns false.
    if (m_doc.ModelData().m_setResults.empty())
        m_doc.m_bFullGraphicalOutput = false;
    values.m_bFullGraphics = m_doc.m_bFullGraphicalOutput;
    if (!m_frame.RunPrintSelectionDialog(m_doc, values))
        return;
    // The returned parse result is not used: after the warning, printing goes on with the stages
    // that could be read.
    ApplyPrintSelection(values);
    if (values.m_nOutputType == 0)
        PrintTabular();
    else
        PrintGraphical();
}

bool OutputCommands::ApplyPrintSelection(const PrintSelectionValues& values)
{
    CKervDoc& d = m_doc;
    d.m_bSelNotes = values.m_nNotes;
    d.m_bSelGeometry = values.m_nGeometry;
    d.m_bSelSoilProperties = values.m_nSoilProperties;
    d.m_bSelStruts = values.m_nStruts;
    d.m_bSelSurcharges = values.m_nSurcharges;
    d.m_bSelWallLoads = values.m_nWallLoads;
    d.m_bSelStageChanges = values.m_nStageChanges;
    d.m_bSelStabilityResults = values.m_nStabilityResults;
    d.m_bSelFullResults = values.m_nFullResults;
    // Stays set until OnGraphicalOutput clears it.
    d.m_bPrintSelectionPending = 1;

    const StageChoice choice = ReadStageChoice(values.m_sStageList);
    if (!choice.m_bParsed)
        d.UI().MessageBox(QStringLiteral("The stage list \"%1\" was not understood. Give stage numbers separated by "
                                         "blanks, ranges such as \"2 to 5\", \"All\" or \"none\".")
                              .arg(values.m_sStageList),
                          UI::Buttons::Ok, UI::Icon::Warning);
    KervData& model = d.ModelData();
    const int stageCount = static_cast<int>(model.m_stages.size());
    // Tested only for a list that parsed, so the user gets one warning about the list and not two.
    if (choice.m_bParsed && NamesNoStage(choice, stageCount))
        d.UI().MessageBox(QStringLiteral("The stage list \"%1\" names no stage of this model, whose stages are 0 to %2: "
                                         "no stage results are printed.")
                              .arg(values.m_sStageList, QString::number(stageCount - 1)),
                          UI::Buttons::Ok, UI::Icon::Warning);
    for (Pelix::Data::VekKervSetResult& set : model.m_setResults) {
        set.m_vPlotList.clear();
        // Walking the model's stages, not the typed list, leaves each plot list ascending, free of
        // duplicates and within range: with stages 0 to 3, "3 1 1 9" gives 1, 3.
        for (int k = 0; k < stageCount; ++k)
            if (choice.m_bAll || choice.m_stages.contains(k))
                set.m_vPlotList.push_back(k);
    }
    return choice.m_bParsed;
}

void OutputCommands::PrintTabular()
{
    if (StabilityReportShown()) {
        m_frame.RecreateReport(m_doc, kStabilityResults);
        m_doc.UI().OpenView(m_doc, kStabilityResults);
    }
    // A model set to stability check only has no stage output to print, so the stability report
    // above is all it gets.
    if (StabilityOnly(m_doc.ModelData()))
        return;
    // The view is opened only when RecreateReport returns false.
    if (!m_frame.RecreateReport(m_doc, kOutput))
        m_doc.UI().OpenView(m_doc, kOutput);
}

void OutputCommands::PrintGraphical()
{
    const KervData& model = m_doc.ModelData();
    if (!model.FullAnalysisDone(false) && !StabilityGraphicsOffered(m_doc)) {
        m_doc.UI().MessageBox(QStringLiteral("No results!"));
        return;
    }
    OpenOrRefresh(m_doc.m_bFullGraphicalOutput ? kGraphicalOutput : kStabilityGraphics, UpdateHint::PrintTemplates);
}

void OutputCommands::OnGraphicalOutput()
{
    // A direct plot command ends the pending print selection.
    m_doc.m_bPrintSelectionPending = 0;
    const KervData& model = m_doc.ModelData();
    // The stability plot needs the flag off and its results on offer; otherwise control falls
    // through to the stage results and their own checks.
    if (!m_doc.m_bFullGraphicalOutput && StabilityGraphicsOffered(m_doc)) {
        m_doc.UI().OpenView(m_doc, kStabilityGraphics);
        return;
    }
    if (!model.FullAnalysisDone(false))
        return;
    if (!HasStageResults(m_doc.m_nCurrentResultSet)) {
        m_doc.UI().MessageBox(QStringLiteral(
            "Results do not exist for the current stage for the current partial factor set. Please navigate to any "
            "previous stage which has results in order to view graphical output."));
        return;
    }
    if (m_doc.m_bComparisonOn && !HasStageResults(m_doc.m_nComparisonResultSet)) {
        m_doc.UI().MessageBox(QStringLiteral(
            "The comparison partial factor set does not have results to compare against for the current stage."));
        // A missing comparison set does not stop the plot: comparison is switched off and the view
        // still opens.
        m_doc.m_bComparisonOn = false;
    }
    m_doc.UI().OpenView(m_doc, kGraphicalOutput);
}

void OutputCommands::OnFullGraphicalOutput()
{
    // Set before the call, because OnGraphicalOutput reads the flag to choose the plot.
    m_doc.m_bFullGraphicalOutput = true;
    // The choice shows at once, from whichever view it is made, as the
    // stability choice does: the results plot comes forward.
    OnGraphicalOutput();
}

void OutputCommands::OnStabilityGraphicalOutput()
{
    m_doc.m_bFullGraphicalOutput = false;
    // The choice shows at once, from whichever view it is made.
    if (StabilityGraphicsOffered(m_doc))
        m_doc.UI().OpenView(m_doc, kStabilityGraphics);
}

CommandState OutputCommands::UpdateFullGraphicalOutput(CKervDoc* doc)
{
    if (!doc)
        return {};
    CommandState state;
    state.m_bEnabled = CurrentSetHasResults(*doc);
    // A disabled choice hands the flag to the other plot, so this update handler changes the
    // document. UpdateStabilityGraphicalOutput does the reverse; when both are disabled, the
    // handler called last decides the flag.
    if (!state.m_bEnabled)
        doc->m_bFullGraphicalOutput = false;
    state.m_bChecked = doc->m_bFullGraphicalOutput;
    return state;
}

CommandState OutputCommands::UpdateStabilityGraphicalOutput(CKervDoc* doc)
{
    if (!doc)
        return {};
    CommandState state;
    state.m_bEnabled = StabilityGraphicsOffered(*doc);
    if (!state.m_bEnabled)
        doc->m_bFullGraphicalOutput = true;
    state.m_bChecked = !doc->m_bFullGraphicalOutput;
    return state;
}

bool OutputCommands::CanShowGraphicalOutput(const CKervDoc* doc)
{
    // A wider test than OnGraphicalOutput makes: a set without results for the current stage
    // enables the command, and the handler then explains why no plot opens.
    return doc && (!doc->ModelData().m_setResults.empty() || StabilityResultsExist(doc->ModelData()));
}

bool OutputCommands::CanShowResultsSummary(const CKervDoc* doc)
{
    return doc && !doc->ModelData().m_setResults.empty();
}

void OutputCommands::OnSpecification() { m_doc.UI().OpenView(m_doc, QStringLiteral("Specification")); }

QString OutputCommands::PartialFactorsTitle(int codeFamily) { return PartialFactorTable::TitleOf(codeFamily); }

void OutputCommands::OnPartialFactors()
{
    OpenOrRefresh(PartialFactorsTitle(m_doc.m_factorViewCode), UpdateHint::Refresh);
}

void OutputCommands::OnHistory() { m_frame.ShowHistory(m_doc); }

void OutputCommands::OnViewTemplates() { m_doc.UI().OpenView(m_doc, QStringLiteral("View Templates")); }

bool OutputCommands::StabilityReportShown() const
{
    return StabilityOnly(m_doc.ModelData()) || StabilityResultsExist(m_doc.ModelData());
}

bool OutputCommands::HasStageResults(int resultSet) const
{
    return SetHasStageResults(m_doc.ModelData(), resultSet, m_doc.m_nCurrentStage);
}

// An open view is refreshed by the hint (views and explorer); else it opens.
void OutputCommands::OpenOrRefresh(const QString& title, long hint)
{
    // The hint goes out only for a view already open.
    if (m_doc.UI().IsViewOpen(m_doc, title))
        m_doc.UpdateViewsAndGateway(nullptr, hint);
    // Opens the view, or brings the open one forward.
    m_doc.UI().OpenView(m_doc, title);
}
