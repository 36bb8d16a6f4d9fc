/*
 * Runs one model at a time for the batch test: opens it in a private document, analyses it, then
 * either saves it or compares its two sets of results. OpenDocument replaces whatever document was
 * open, and the other methods read the model through m_pDoc. In a comparison, OpenFile leaves the
 * document open for CompareResults; in an update, AnalyseAndSave does the whole round and closes
 * it. The run mode is global state, so it is captured at construction and put back at destruction.
 */
#include "shell/TestProcedure.h"

#include "app/KervDoc.h"
#include "calc/CKervAnalysis.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

using Pelix::Dimension::Displacement;
using Pelix::Dimension::ForcePerRun;
using Pelix::Dimension::Length;
using Pelix::Dimension::MomentPerRun;

namespace {

// The extremes of a result set's list over its stage results 1 to count,
// as the report shows them: displacement in mm, moment and shear in k units.
struct Extremes
{
    float m_values[6] = {}; // min and max of displacement, moment, shear

    // The order of the six values is shared with ResultRow and with the comparison loop, which
    // pairs them by index; a change here must be made in ResultRow too.
    Extremes(const KervData& model, int count, int set, bool mainList)
    {
        // Each call is handed -1 afresh, whatever an earlier call may have left in node.
        int node = -1;
        m_values[0] = static_cast<float>(model.GetMinDisp(node = -1, count, set, mainList));
        m_values[1] = static_cast<float>(model.GetMaxDisp(node = -1, count, set, mainList));
        m_values[2] = static_cast<float>(model.GetMinMoment(node = -1, count, set, mainList));
        m_values[3] = static_cast<float>(model.GetMaxMoment(node = -1, count, set, mainList));
        m_values[4] = static_cast<float>(model.GetMinShear(node = -1, count, set, mainList));
        m_values[5] = static_cast<float>(model.GetMaxShear(node = -1, count, set, mainList));
        // Scaling comes before the comparison, so Agree's floor of 1e-4 applies to mm and k units.
        // A displacement of 0.05 becomes 50 mm, with a tolerance of 0.005: 50.004 agrees, 50.006
        // does not. A NaN on either side never agrees.
        m_values[0] *= 1000.0f;
        m_values[1] *= 1000.0f;
        for (int i = 2; i < 6; ++i)
            m_values[i] *= 0.001f;
    }
};

// Two values agree to 0.01 %, or to 1e-4 where they are small.
bool Agree(float a, float b) { return std::abs(a - b) < std::max(std::abs(a) * 1e-4f, 1e-4f); }

// Rounds more coarsely than Agree does, so two rows can look alike in a comparison that fails:
// 12.340 and 12.342 both print as 12.3 but differ by more than 0.01 %.
QString ResultRow(const QString& version, int stage, int iterations, const Extremes& e)
{
    return QString::asprintf("<tr><td>%s</td><td>%d</td><td>%d</td><td>%.1f</td><td>%.1f</td><td>%.2f</td>"
                             "<td>%.2f</td><td>%.2f</td><td>%.2f</td></tr>",
                             qPrintable(version), stage, iterations, e.m_values[0], e.m_values[1], e.m_values[2],
                             e.m_values[3], e.m_values[4], e.m_values[5]) +
           QStringLiteral("\n");
}

} // namespace

// Reads the run mode before OpenFile can switch it; the destructor depends on this value.
CTestProcedure::CTestProcedure() : m_nPreviousRunMode(static_cast<int>(GetAnalysisRunMode()))
{
    // Written without the dot, as ModelFiles puts "*." in front.
    m_sModelExtension = QStringLiteral("kvd");
    m_sReferenceExtension = QStringLiteral("ktt");
}

CTestProcedure::~CTestProcedure()
{
    // The document goes first, so that it is torn down in the mode it was run in, before the
    // earlier mode returns.
    CloseDocument();
    SetAnalysisRunMode(static_cast<AnalysisRunMode>(m_nPreviousRunMode));
}

// Null when nothing is open, which CompareCopy takes as a failed open. The document stays owned by
// this object.
Pelix::CVuDoc* CTestProcedure::GetDocument() { return m_pDoc.get(); }

bool CTestProcedure::OpenDocument(const QString& path)
{
    CloseDocument();
    // The document is given the address of m_ui, which is declared before m_pDoc and therefore
    // outlives it.
    m_pDoc = std::make_unique<CKervDoc>(&m_ui);
    // Set before opening, so that it already applies while the file is read.
    m_pDoc->SetAutomationMode(true);
    if (m_pDoc->OnOpenDocument(path))
        return true;
    // Drops the half-opened document, so GetDocument returns null after a failure.
    m_pDoc.reset();
    return false;
}

void CTestProcedure::CloseDocument() { m_pDoc.reset(); }

bool CTestProcedure::RunFile(const QString& path) { return AnalyseAndSave(path); }

void CTestProcedure::OpenFile(const QString& path)
{
    // The mode must be set before the document opens, because opening a model with results already
    // analyses it. Failure shows only as a null GetDocument.
    SetAnalysisRunMode(AnalysisRunMode::TestProcedure);
    // A model with results is re-analysed by the document as it opens.
    if (OpenDocument(path) && m_pDoc->ModelData().m_setResults.empty())
        m_pDoc->KeepResultsAndReanalyse();
}

bool CTestProcedure::AnalyseAndSave(const QString& path)
{
    if (!OpenDocument(path))
        return false;
    m_pDoc->Reanalyse();
    // After a failed save the document stays open until the next OpenDocument or the destructor.
    if (!m_pDoc->OnSaveDocument(path))
        return false;
    // Must come before CloseDocument, since the line is read from the open model. A table that
    // can't be written does not fail the model.
    if (m_bSensitivity)
        WriteSensitivityLine(path);
    CloseDocument();
    return true;
}

void CTestProcedure::WriteSensitivityLine(const QString& path)
{
    const QString tablePath = SensitivityTablePath(path);
    QFile table(tablePath);
    // Append lets the models of a batch add their lines in turn; lines from earlier runs stay in
    // the table.
    if (!table.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_ui.MessageBox(QStringLiteral("Unable to open analysis reporting file: ") + tablePath,
                        IKervDocUIServices::Buttons::Ok, IKervDocUIServices::Icon::Error,
                        IKervDocUIServices::Answer::Ok);
        // Switched off so that the message comes once and not for each remaining model; it stays
        // off until the caller sets it again.
        m_bSensitivity = false;
        return;
    }
    // Declared after the file, so it is destroyed first and flushes its text while the file is
    // still open.
    QTextStream out(&table);
    // Only a new or empty table gets the header. SensitivityLine may return an empty string, in
    // which case the header can stand alone.
    if (table.size() == 0)
        out << SensitivityHeader(m_pDoc->ModelData());
    out << SensitivityLine(path, m_pDoc->ModelData());
}

QString CTestProcedure::SensitivityTablePath(const QString& modelPath)
{
    // "Wall_Toe-5.kvd" and "Wall_Toe-6.kvd" both give "Wall_Analyses.txt"; without the marker the
    // whole path is kept, so "Wall.kvd" gives "Wall.kvd_Analyses.txt".
    const int toe = modelPath.indexOf(QStringLiteral("_Toe"));
    return (toe < 0 ? modelPath : modelPath.left(toe)) + QStringLiteral("_Analyses.txt");
}

QString CTestProcedure::SensitivityHeader(const KervData& model)
{
    const Pelix::Data::CUnit& units = model.Units();
    // The tabs must match the seven columns of SensitivityLine: the double tab after the moment
    // label leaves room for its Max column, and the three leading tabs of the second row skip
    // name, toe and displacement.
    return QStringLiteral("Kerv - Sensitivity Analysis\n\n") +
           QStringLiteral("Filename\tToe level %1\tMax Disp %2\tBending Moment %3\t\tShear Force %4\n")
               .arg(units.Label(Length, true), units.Label(Displacement, true), units.Label(MomentPerRun, true),
                    units.Label(ForcePerRun, true)) +
           QStringLiteral("\t\t\tMin\tMax\tMin\tMax\n\n");
}

// The line reads result set 1 (the first factored set after the unfactored
// one), or set 0 when the model has only one.
QString CTestProcedure::SensitivityLine(const QString& modelPath, const KervData& model)
{
    const int sets = static_cast<int>(model.m_setResults.size());
    const int toeNode = model.GetToeNode(1);
    if (sets == 0 || toeNode < 0 || model.m_stages.empty() ||
        toeNode >= static_cast<int>(model.m_stages[0].m_vNodes.size()))
        return QString();
    const int set = sets > 1 ? 1 : 0;
    // The extremes are taken over stage results 1 to last, so five stages give last = 4. The toe
    // level comes from the first stage.
    const int last = static_cast<int>(model.m_stages.size()) - 1;
    const Pelix::Data::CUnit& units = model.Units();
    int node = -1;
    // Each figure is multiplied by the conversion of its own dimension, to match the unit labels
    // in the header.
    const double toe = model.m_stages[0].m_vNodes[toeNode].m_dLevel * units.Conversion(Length);
    const double disp = model.GetMaxDisp(node = -1, last, set, true) * units.Conversion(Displacement);
    const double minMoment = model.GetMinMoment(node = -1, last, set, true) * units.Conversion(MomentPerRun);
    const double maxMoment = model.GetMaxMoment(node = -1, last, set, true) * units.Conversion(MomentPerRun);
    const double minShear = model.GetMinShear(node = -1, last, set, true) * units.Conversion(ForcePerRun);
    const double maxShear = model.GetMaxShear(node = -1, last, set, true) * units.Conversion(ForcePerRun);
    return QString::asprintf("%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", qPrintable(modelPath), toe, disp, minMoment,
                             maxMoment, minShear, maxShear);
}

// Compares m_vResults2 (stored) with m_vResults (current) for each set and stage, writing HTML as
// it goes. Without a document it returns -1 and writes nothing.
int CTestProcedure::CompareResults(QTextStream& report)
{
    if (!m_pDoc)
        return -1;
    const KervData& model = m_pDoc->ModelData();
    QString oldVersion = model.ProgTitles().ProgramVersion(false, false, m_bVersionFlag);
    // A default CProgTitles stands for the running program, while the model's own titles give the
    // version kept with it.
    const QString newVersion = Pelix::Data::CProgTitles().ProgramVersion(false, false, m_bVersionFlag);
    // Keeps the two rows distinguishable when both versions read the same.
    if (oldVersion == newVersion)
        oldVersion += QStringLiteral(" (old)");
    int result = 0;
    for (int s = 0; s < static_cast<int>(model.m_setResults.size()); ++s) {
        report << "<table border=\"2\" cellpadding=\"2\" cellspacing=\"2\"><tr><td>Version</td><td>Stage</td>"
                  "<td>No. iterations</td><td colspan=2>Disp</td><td colspan=2>Moment</td><td colspan=2>Shear</td>"
                  "</tr>\n"
               << "<tr><td></td><td colspan=2></td><td>Min</td><td>Max</td><td>Min</td><td>Max</td><td>Min</td>"
                  "<td>Max</td></tr>\n";
        const auto& current = model.m_setResults[s].m_vResults;
        const auto& stored = model.m_setResults[s].m_vResults2;
        // Pairs the lists only as far as the shorter one, so neither index can run past its end; a
        // difference in length is judged after the loop.
        for (int k = 0; k < static_cast<int>(std::min(current.size(), stored.size())); ++k) {
            const Extremes before(model, k, s, false);
            const Extremes now(model, k, s, true);
            // Every paired stage counts towards the verdict, though only the last stored one is
            // printed.
            for (int i = 0; i < 6; ++i)
                if (!Agree(before.m_values[i], now.m_values[i]))
                    result = -1;
            // With six stored and four current results, k stops at 3 and never reaches 5, so no
            // rows are written and the count message explains the difference.
            if (k == static_cast<int>(stored.size()) - 1) {
                report << ResultRow(oldVersion, k, stored[k].GetNumIt(), before);
                report << ResultRow(newVersion, k, current[k].GetNumIt(), now);
            }
        }
    }
    report << "</table>";
    bool countsAgree = true;
    for (const auto& set : model.m_setResults)
        if (set.m_vResults.size() != set.m_vResults2.size())
            countsAgree = false;
    if (!countsAgree)
        result = -1;
    if (result == 0)
        report << "Identical";
    else
        report << "**Different**" << (countsAgree ? "" : " (Total stage count missmatch)");
    // The report must end in exactly the text of kDocumentEnd in VekTestProcedure.cpp; CompareCopy
    // chops that ending to append the next model.
    report << "\n" << "</body>\n</html>\n";
    report.flush();
    return result;
}

// The program and the shared calculation library it has loaded.
void CTestProcedure::ListModules(QStringList& modules)
{
    modules << QCoreApplication::applicationFilePath();
    // dladdr finds the loaded library that contains the address of DataFileDir. If the lookup
    // fails, the list holds the program alone.
    Dl_info library{};
    if (dladdr(reinterpret_cast<const void*>(&CKervAnalysis::DataFileDir), &library) && library.dli_fname)
        modules << QFileInfo(QString::fromLocal8Bit(library.dli_fname)).canonicalFilePath();
}
