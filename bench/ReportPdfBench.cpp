// The Full Output report of a large model written to PDF, as the Output
// view's Export does: a two-layer propped wall made in the wizard (840 nodes,
// four stages, DA1-1 and DA1-2), analysed once before timing, every section
// and the full node results selected (about 120 pages for DA1-1). Timed: the
// report written, built into a text document, laid out on the page and
// printed to the PDF, per iteration. On the development machine (Release,
// shared with other builds) it takes about 9-14 s: two layouts (at full size,
// then at the scale the widest table needs) 3-4 s each, keeping headings with
// what they head about 2 s, drawing the pages about 3.5 s.
#include "app/KervDoc.h"
#include "app/KervDocUIServices.h"
#include "calc/IAnalysisCallback.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"

#include <QBuffer>
#include <QFont>
#include <QPdfWriter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

void FullReportToPdf(benchmark::State& state)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    QString check;
    if (!doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/bench/models/TwoLayerProppedWall.json"))) {
        state.SkipWithError("the model does not open");
        return;
    }
    doc.AnalyseChecked(&DummyAnalysisCallback::Instance(), check); // DA1-2 fails in its third stage; DA1-1, the one reported, runs through
    doc.m_nCurrentResultSet = 0;
    for (int* flag : {&doc.m_bSelNotes, &doc.m_bSelStageChanges, &doc.m_bSelFullResults, &doc.m_bSelMaterialLayers,
                      &doc.m_bSelWallEIProfile, &doc.m_bSelStruts})
        *flag = 1;
    const CKervPrefData prefs = StoredPreferences();
    ReportViewState view;
    view.summary = 0;
    Pelix::ReportRenderOptions options;
    options.pageTitles = doc.ModelData().Titles();
    int pages = 0;
    for (auto _ : state) {
        Pelix::ReportDocument report;
        ReportContext context = ReportContext::Of(doc, prefs, nullptr);
        ResultsReport(prefs).WriteOutput(report, context, view);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageLayout(Pelix::PageSetup::ReportLayout());
        const auto text = Pelix::ReportToTextDocument(report, QFont(QStringLiteral("Sans Serif"), 9), options);
        Pelix::PrintReportText(*text, writer, options.pageTitles);
        pages = text->pageCount();
        benchmark::DoNotOptimize(pdf.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(FullReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
