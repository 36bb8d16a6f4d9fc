// Analyses a Kerv data file without a window, as the program's Analyse
// command does: open, generate nodes when the model asks for it, check,
// analyse every factor set that runs, and save the model with its results.
// The soil-matrix files are looked for where the program looks for them.
#include "app/DataFolder.h"
#include "app/KervDoc.h"
#include "app/KervDataCheck.h"
#include "calc/IAnalysisCallback.h"
#include "examples/ExampleResults.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Pelix::Data;

namespace {

const char* const kUsage =
    "Usage: kerv_run_model MODEL [RESULTS]\n"
    "\n"
    "Analyses the Kerv data file MODEL (*.kvd, or *.json) as the program's Analyse command does:\n"
    "nodes are generated when the model asks for it, the data check runs (an error stops the run),\n"
    "and every factor set that the model's design code selects is analysed.\n"
    "\n"
    "Prints the data check's findings, the engine's messages and, per result set and stage, the\n"
    "status, the largest displacement and bending moment and the strut forces.\n"
    "\n"
    "RESULTS  a .kvd or .json path that receives the analysed model with its results (checked for\n"
    "         writing before the analysis starts); without it nothing is saved.\n"
    "\n"
    "Exit status: 0 analysed, 1 refused or failed, 2 wrong arguments.\n";

void Print(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// The document's unshown messages are printed with the rest; the usage log
// has no place on a terminal.
void PrintLogMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && std::strcmp(context.category, "kerv.usage") == 0)
        return;
    Print(text);
}

// Keeps the engine's lines of the stage being analysed, to show them when
// the run fails; shows errors and integral-bridge progress at once.
class ConsoleCallback : public IAnalysisCallback
{
public:
    void LogFeature(const QString&) override {}
    void OnStageStart(int) override { m_stageLines.clear(); }
    void OnIntegralBridgeProgress(const QString& text) override
    {
        m_stageLines.clear();
        Print(text.trimmed());
    }
    void AddMessage(const QString& text) override { m_stageLines << text; }
    void ShowError(const QString& text) override { Print(QStringLiteral("ERROR: ") + text); }
    void OnAnalysisComplete() override {}

    QStringList m_stageLines;
};

void PrintStage(const VekKervStage& stage, const VekKervResult& result)
{
    QString line = QStringLiteral("  %1: status %2").arg(stage.Name().trimmed()).arg(result.m_nError);
    if (!result.m_vNodeResults.empty()) {
        const auto& nodes = stage.m_vNodes;
        const int d = LargestNode(result, [](const VekKervNodeResult& r) { return double(r.m_fDisplacement); });
        const int m = LargestNode(result, [](const VekKervNodeResult& r) { return double(r.m_fBendingMoment); });
        line += QStringLiteral(", displacement %1 mm at %2 m, bending moment %3 kN·m/m at %4 m")
                    .arg(result.m_vNodeResults[d].m_fDisplacement * 1000.0, 0, 'f', 2)
                    .arg(nodes[d].m_dLevel, 0, 'f', 2)
                    .arg(result.m_vNodeResults[m].m_fBendingMoment / 1000.0, 0, 'f', 1)
                    .arg(nodes[m].m_dLevel, 0, 'f', 2);
    }
    for (const VekKervStrutResult& strut : result.m_vStrutResults)
        if (strut.m_dStrutForce != 0.0)
            line += QStringLiteral(", strut force %1 kN/m").arg(strut.GetFactStrutForce() / 1000.0, 0, 'f', 1);
    Print(line);
}

void PrintResults(const KervData& model)
{
    for (const VekKervSetResult& set : model.m_setResults) {
        Print(QStringLiteral("Factor set %1").arg(set.m_FactorSet.Name()));
        for (std::size_t s = 0; s < set.m_vResults.size() && s < model.m_stages.size(); ++s)
            PrintStage(model.m_stages[s], set.m_vResults[s]);
    }
}

bool Failed(const KervData& model)
{
    for (const VekKervSetResult& set : model.m_setResults)
        for (const VekKervResult& r : set.m_vResults)
            if (r.m_nError != 0)
                return true;
    return model.m_setResults.empty();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    qInstallMessageHandler(PrintLogMessage);
    UseDataFolderBesideProgram();
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    const auto printMessages = [&ui] {
        for (const QString& m : ui.m_log + ui.m_messages)
            Print(m);
        ui.m_log.clear();
        ui.m_messages.clear();
    };
    const QString results = args.size() == 3 ? args[2] : QString();
    if (!doc.OnOpenDocument(args[1]) || (!results.isEmpty() && !doc.CanSaveTo(results))) {
        printMessages();
        return 1;
    }
    printMessages();
    Print(QStringLiteral("%1: %2 stages, %3 materials").arg(args[1]).arg(doc.ModelData().m_stages.size())
              .arg(doc.ModelData().m_materials.size()));
    ConsoleCallback callback;
    QString report;
    const int status = doc.AnalyseChecked(&callback, report);
    printMessages();
    if (!report.isEmpty())
        Print(report.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (status == CheckDataErrors) {
        Print(QStringLiteral("Must correct errors before proceeding"));
        return 1;
    }
    PrintResults(doc.ModelData());
    const bool failed = Failed(doc.ModelData());
    if (failed)
        for (const QString& line : callback.m_stageLines)
            Print(line);
    if (results.isEmpty()) {
        Print(QStringLiteral("No results path was given: nothing was saved."));
    } else if (doc.OnSaveDocument(results)) {
        Print(QStringLiteral("Results saved to %1").arg(results));
    } else {
        printMessages();
        return 1;
    }
    return failed ? 1 : 0;
}
