// Analyses a Kerv data file without a window, as the program's Analyse
// command does: open, generate nodes when the model asks for it, check,
// analyse every factor set that runs, and save the model with its results.
// The soil-matrix files are looked for where the program looks for them.
#include "app/AnalysisFailures.h"
#include "app/DataFolder.h"
#include "app/KervDoc.h"
#include "app/KervDataCheck.h"
#include "calc/IAnalysisCallback.h"
#include "examples/ExampleResults.h"
#include "platform/data/CProgTitles.h"
#include "platform/fileio/DataFile.h"
#include "platform/util/Dimension.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Pelix::Data;
namespace D = Pelix::Dimension;

namespace {

const char* const kUsage =
    "Usage: kerv_run_model MODEL [RESULTS]\n"
    "       kerv_run_model --help | --version\n"
    "\n"
    "--help (or -h) and --version print this text or the version and analyse nothing: each is given alone.\n"
    "\n"
    "Analyses the Kerv data file MODEL (*.kvd, or *.json) as the program's Analyse command does:\n"
    "nodes are generated when the model asks for it, the data check runs (an error stops the run),\n"
    "and every factor set that the model's design code selects is analysed.\n"
    "\n"
    "Prints the data check's findings, the engine's messages and, per result set and stage, the\n"
    "status, the displacement and bending moment of largest magnitude and the strut forces, in the\n"
    "model's units, after a line that gives their signs (left and right are the wall's sides):\n"
    "a displacement is positive toward the right, a bending moment positive with the wall's right\n"
    "face in tension, a strut force positive in compression (the strut pushing the wall away from\n"
    "its own side) and its horizontal part positive pushing the wall toward the left.\n"
    "A set's heading says whether its moments and strut forces carry its factor on effects of actions\n"
    "(and its value); a strut's force is printed along the strut (axial) and its horizontal part. A\n"
    "failed stage prints its status only.\n"
    "\n"
    "RESULTS  a .kvd (binary data file) or .json (JSON data file) path that receives the analysed\n"
    "         model with its results (checked for writing before the analysis starts); any other\n"
    "         extension is refused. Without it nothing is saved.\n"
    "\n"
    "A model with a range of toe levels is not analysed itself: one model per toe level is written beside\n"
    "it (MODEL_Toe1, MODEL_Toe2 ...) for you to analyse, unless a file (or a link) is there already at one\n"
    "of their paths, which is never replaced, or a toe level of the range is refused as a single toe would be\n"
    "(below the wall top, at or above the rigid boundary, above it on Mindlin and ZENF soil, its nodes\n"
    "generated): then nothing is written. A copy that cannot be written takes those before it away again.\n"
    "\n"
    "Exit status: 0 analysed; 1 the model cannot be read, fails its data check (no factor set to analyse\n"
    "among its findings), a stage fails, nothing was analysed (a range of toe levels) or the results cannot\n"
    "be written; 2 wrong arguments (an unknown option,\n"
    "none, more than two, an empty one, --help or --version with other arguments, a RESULTS path of another\n"
    "extension).\n";

void Print(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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

// The engine's errors go to the document's messages, which are printed with
// the rest; its iteration rows are for the window's progress log.
class ConsoleCallback : public IAnalysisCallback
{
public:
    explicit ConsoleCallback(IKervDocUIServices& ui) : m_ui(ui) {}
    void LogFeature(const QString&) override {}
    void OnStageStart(int) override {}
    void OnIntegralBridgeProgress(const QString& text) override { Print(text.trimmed()); }
    void AddMessage(const QString&) override {}
    void ShowError(const QString& text) override
    {
        m_ui.MessageBox(text, IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Error);
    }
    void OnAnalysisComplete() override {}

private:
    IKervDocUIServices& m_ui;
};

// A stored value in the model's unit of its dimension, with the unit's label.
QString Shown(const CUnit& units, double stored, int dimension, int decimals)
{
    return QStringLiteral("%1 %2").arg(stored * units.Conversion(dimension), 0, 'f', decimals).arg(units.Label(dimension));
}

// A failed stage has no results: what its nodes hold is an unfinished iteration, so only its status is printed.
void PrintStage(const VekKervStage& stage, const VekKervResult& result, const CUnit& units)
{
    QString line = QStringLiteral("  %1: status %2").arg(stage.Name().trimmed(), QString::number(result.m_nError));
    if (result.m_nError != 0) {
        Print(line + QStringLiteral(", failed: no results"));
        return;
    }
    if (!result.m_vNodeResults.empty()) {
        const auto& nodes = stage.m_vNodes;
        const int d = LargestNode(result, [](const VekKervNodeResult& r) { return double(r.m_fDisplacement); });
        const int m = LargestNode(result, [](const VekKervNodeResult& r) { return double(r.m_fBendingMoment); });
        line += QStringLiteral(", displacement %1 at %2, bending moment %3 at %4")
                    .arg(Shown(units, result.m_vNodeResults[d].m_fDisplacement, D::Displacement, 2),
                         Shown(units, nodes[d].m_dLevel, D::Length, 2),
                         Shown(units, result.m_vNodeResults[m].m_fBendingMoment, D::MomentPerRun, 1),
                         Shown(units, nodes[m].m_dLevel, D::Length, 2));
    }
    for (std::size_t i = 0; i < result.m_vStrutResults.size(); ++i) {
        const VekKervStrutResult& strut = result.m_vStrutResults[i];
        if (strut.m_dStrutForce != 0.0)
            line += QStringLiteral(", strut %1 force %2 axial (%3 horizontal)")
                        .arg(i + 1)
                        .arg(Shown(units, strut.GetFactStrutForce(), D::ForcePerRun, 1),
                             Shown(units, strut.GetFactHorizForce(), D::ForcePerRun, 1));
    }
    Print(line);
}

// The set's heading says whether its moments and strut forces carry its factor on effects of actions.
QString SetHeading(const VekKervSetResult& set)
{
    const double factor = set.m_FactorSet.AppliedEffectsFactor();
    const QString factoring =
        factor != 1.0 ? QStringLiteral("bending moments and strut forces multiplied by the factor on effects of "
                                       "actions, %1")
                            .arg(factor)
                      : QStringLiteral("bending moments and strut forces not factored");
    return QStringLiteral("Factor set %1 (%2)").arg(set.m_FactorSet.Name(), factoring);
}

void PrintResults(const KervData& model)
{
    Print(QStringLiteral("Signs: displacement + toward the right; bending moment + with the wall's right face in "
                         "tension; strut force + in compression, its horizontal part + pushing the wall toward the "
                         "left"));
    for (const VekKervSetResult& set : model.m_setResults) {
        Print(SetHeading(set));
        for (std::size_t s = 0; s < set.m_vResults.size() && s < model.m_stages.size(); ++s)
            PrintStage(model.m_stages[s], set.m_vResults[s], model.Units());
    }
}

// Prints what failed, as the window tells it; true when a stage failed.
bool ReportFailures(const KervData& model)
{
    const std::vector<AnalysisFailure> failures = AnalysisFailures(model);
    for (const AnalysisFailure& failure : failures)
        Print(QStringLiteral("ANALYSIS FAILED: ") + failure.Text());
    return !failures.empty();
}

// Empty when RESULTS names a format the runner writes, else why not.
QString ResultsPathProblem(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("kvd") || suffix == QLatin1String("json"))
        return {};
    return QStringLiteral("Cannot write results to %1: a results file is a binary data file (.kvd) or a JSON data "
                          "file (.json)")
        .arg(path);
}

bool IsStandAloneOption(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("--version");
}

// Empty when the arguments after the program's name are MODEL [RESULTS], a
// path each, else what is wrong with them.
QString ArgumentProblem(const QStringList& args)
{
    for (const QString& arg : args) {
        if (IsStandAloneOption(arg))
            return QStringLiteral("%1 is given alone, without other arguments").arg(arg);
        if (arg.startsWith(QLatin1Char('-')))
            return QStringLiteral("Unknown option %1").arg(arg);
    }
    if (args.isEmpty())
        return QStringLiteral("No model file was given");
    if (args.size() > 2)
        return QStringLiteral("Too many arguments (%1): a MODEL and at most one RESULTS path are taken").arg(args.size());
    if (args[0].isEmpty())
        return QStringLiteral("The model path is empty");
    if (args.size() == 2 && args[1].isEmpty())
        return QStringLiteral("The results path is empty");
    return {};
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
    if (args.size() == 2 && args[1] == QLatin1String("--version")) {
        std::printf("%s\n", qPrintable(CProgTitles().ProgramVersion(true, true, true)));
        return 0;
    }
    const QString argumentProblem = ArgumentProblem(args.mid(1));
    if (!argumentProblem.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(argumentProblem), kUsage);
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
    const QString resultsProblem = results.isEmpty() ? QString() : ResultsPathProblem(results);
    if (!resultsProblem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(resultsProblem));
        return 2;
    }
    if (!doc.OnOpenDocument(args[1])) {
        printMessages();
        return 1;
    }
    printMessages();
    const QString unwritable = results.isEmpty() ? QString() : Pelix::FileIO::CDataFile::SaveProblem(results);
    if (!unwritable.isEmpty()) {
        Print(QStringLiteral("The results path cannot be written: %1").arg(unwritable));
        return 1;
    }
    Print(QStringLiteral("%1: %2 stages, %3 materials").arg(args[1], QString::number(doc.ModelData().m_stages.size()),
                                                                QString::number(doc.ModelData().m_materials.size())));
    ConsoleCallback callback(ui);
    QString report;
    const int status = doc.AnalyseChecked(&callback, report);
    printMessages();
    if (!report.isEmpty())
        Print(report.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (status == CheckDataErrors) {
        // A toe range's report says what was written instead: there is nothing to correct.
        if (doc.ToeLevelCopies().isEmpty())
            Print(QStringLiteral("Must correct errors before proceeding"));
        return 1;
    }
    if (doc.ModelData().m_setResults.empty()) {
        Print(QStringLiteral("No factor set was analysed, so nothing was saved."));
        return 1;
    }
    PrintResults(doc.ModelData());
    const bool failed = ReportFailures(doc.ModelData());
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
