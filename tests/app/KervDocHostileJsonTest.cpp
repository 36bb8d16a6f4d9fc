// Hand-written and damaged JSON models: each is refused with a message that
// names what is wrong (at open, or by the data check that every Analyse
// runs), or accepted with a warning that says what was done.
#include "DataFileTestSupport.h"

#include "app/KervDataCheck.h"

#include <cmath>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

// The sound model that every case starts from; a case is one edit of its text, so what is reported
// can be traced to that edit.
const QString kMinimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");

// Decides how far a case is followed. A refused open ends there; the others go on to
// AnalyseChecked, so a model opened with a warning must also be analysed without a failed stage.
enum class Outcome {
    RefusedAtOpen,     // the open fails; the message holds the text
    RefusedByCheck,    // the open succeeds; the check's report (or a message) holds the text as an error
    OpenedWithWarning, // the open succeeds and says the text
    Analysed,          // the open and the analysis succeed
    FailsInAnalysis,   // the check passes; a stage fails and its log holds the text
};

struct Case
{
    const char* what;
    const char* from; // replaced once in the minimal model (empty: the text is put in front)
    const char* to;
    Outcome outcome;
    // May be null for Analysed, the one outcome for which no text is looked for.
    const char* text;
    const char* misleading = nullptr; // a text that must not be said instead
};

// The edits work on raw text, so a "from" must match the model file exactly, spaces and line
// breaks included. The long ones carry the lines around the value to pick a stage, as the first
// match is the one replaced: the text running on to "Excavate" is stage 0, the text closing the
// list is stage 1. Messages may use other units than the file: an Eref of -30000000 is reported as
// -30000 kPa.
const Case kCases[] = {
    {"K0 left out takes a new material's 0, which the check refuses", R"("Kref": 0.5, )", "",
     Outcome::RefusedByCheck, "ERROR : Material 1: K0 0 is out of range: it must be greater than 0 and at most 9.99"},
    {"K0 below 0", R"("Kref": 0.5)", R"("Kref": -0.2)", Outcome::RefusedByCheck,
     "ERROR : Material 1: K0 -0.2 is out of range: it must be greater than 0 and at most 9.99"},
    {"negative Young's modulus", R"("Eref": 30000000)", R"("Eref": -30000000)", Outcome::RefusedByCheck,
     "ERROR : Material 1: E0 [kPa] -30000 is out of range: it must lie between 0.1 and 99900000"},
    {"soil model code 3", R"("Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } },
    { "Name": "Excavate)",
     R"("Analysis": { "AnalysisMethod": 3, "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } },
    { "Name": "Excavate)",
     Outcome::RefusedByCheck,
     "ERROR : Stage 0: Analysis method is 3, which is not one of its codes 0 (ZENF), 1 "
     "(Mindlin), 2 (Spring)"},
    {"soil model code -1", R"("Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
     R"("Analysis": { "AnalysisMethod": -1, "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
     Outcome::RefusedByCheck, "ERROR : Stage 1: Analysis method is -1"},
    {"drainage code 0", R"("Phi": 30,)", R"("Phi": 30, "Drain_Undrain": 0,)", Outcome::RefusedByCheck,
     "ERROR : Material 1: Drained/undrained is 0, which is not one of its codes 1 (Drained), 2 (Undrained)"},
    {"element ratio below 1", R"("NodeGeneration": 1,)", R"("NodeGeneration": 1, "ElementRatio": -1,)",
     Outcome::RefusedByCheck, "(ElementRatio) is -1; it must be 1 or more"},
    {"a module twice", R"("Node Generation")", R"("Stages": { "Key": 205050, "RecordVersion": 3, "Records": [] },
  "Node Generation")",
     Outcome::RefusedAtOpen, R"(the file holds "Stages" twice)"},
    {"a field twice", R"("Phi": 30,)", R"("Phi": 30, "Phi": 35,)", Outcome::RefusedAtOpen,
     R"("Phi" appears twice in Materials > Records[1])"},
    {"a module under another module's key", R"("Key": 205020)", R"("Key": -1)", Outcome::RefusedAtOpen,
     R"(module "Materials": the key is -1, but a "Materials" module has the key 205020)"},
    {"a module this version does not know", R"("Node Generation")", R"("Site notes": { "Key": 999, "RecordVersion": 1, "Records": [ {} ] },
  "Node Generation")",
     Outcome::OpenedWithWarning, R"(module "Site notes": key 999 is not a module of this version; the module was skipped)"},
    {"negative phi", R"("Phi": 30,)", R"("Phi": -5,)", Outcome::RefusedByCheck,
     "ERROR : Material 1: Phi (φ) [°] -5 is out of range: it must lie between 0 and 50", "sloping ground"},
    {"phi of 90 degrees or more", R"("Phi": 30,)", R"("Phi": 95,)", Outcome::RefusedByCheck,
     "ERROR : Material 1: Phi (φ) [°] 95 is out of range: it must lie between 0 and 50",
     "Material 1: Ka "},
    {"negative wall EI", R"("Value": 100000000, "Level": 0 } ],
      "Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
     R"("Value": -100000000, "Level": 0 } ],
      "Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
     Outcome::RefusedByCheck,
     "ERROR : Wall EI of stage 1, point 1 of the wall EI profile (WallEIProfile Value) is negative (-1e+08 N·m²/m)",
     "doesn't extend to top node"},
    {"toe above the wall top", R"("UserToeLevel": -7)", R"("UserToeLevel": 3)", Outcome::RefusedByCheck,
     "The nodes could not be generated: The toe of the wall (level 3 m) is not below the top of the wall (level 0 m",
     "exceeds the user specified limit"},
    {"a side's layers all of material 0", R"("LeftLayers": [ { "TopLevel": 0, "Material": { "Ref": 1 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
     R"("LeftLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
     Outcome::RefusedByCheck,
     "ERROR : No soil zones defined on left side of wall in stage 1: the material references (Material.Ref) of its "
     "LeftLayers are 0 (materials count from 1 and 0 means no soil)"},
    {"a displacement limit the first iteration exceeds", R"("BoundaryDistRight": 20 } }
  ] },)",
     R"("BoundaryDistRight": 20 }, "Converge": { "MaxIncDisplacement": 0.0005 } }
  ] },)",
     Outcome::FailsInAnalysis,
     "exceeds the stage's limit of 0.0005 m: \"Maximum incremental displacement\" in the stage's Convergence control "
     "(MaxIncDisplacement in data files, in m)"},
    {"a UTF-8 byte-order mark", "", "\xEF\xBB\xBF", Outcome::Analysed, nullptr},
    {"a water point's X written as null (not set)", R"("Points": [ { "Level": -3, "Pressure": 0 } ] },
      "RightWater")",
     R"("Points": [ { "X": null, "Level": -3, "Pressure": 0 } ] },
      "RightWater")",
     Outcome::Analysed, nullptr},
};

// What the document logs under automation (messages no window shows).
QStringList g_logged;
// Qt takes a plain function as message handler, with no place for a context, so the lines go to a
// global list.
void KeepLogged(QtMsgType, const QMessageLogContext&, const QString& text) { g_logged << text; }

// Returns the minimal model's bytes with the case's one change made; the file in the source tree
// is only read.
QByteArray Edited(const Case& c)
{
    QByteArray bytes = ReadBytes(kMinimal);
    if (*c.from == '\0')
        return QByteArray(c.to) + bytes;
    // Fails when the model file no longer holds the text; otherwise the case would lose its edit
    // and report something unrelated.
    EXPECT_GE(bytes.count(c.from), 1) << c.what;
    // Position and length limit the change to the first match. Replacing by value would change
    // every match, such as the same analysis text in more than one stage.
    const qsizetype at = bytes.indexOf(c.from);
    return bytes.replace(at, qsizetype(std::strlen(c.from)), c.to);
}

// Takes each case through open, check and analysis with a new document, leaving the loop body at
// the step where the case is meant to end. What gets past all the early exits must have been
// analysed with no stage in error.
TEST(HostileJson, EachIsRefusedOrAcceptedSayingWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.json"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The same path is written anew for each case, so the document reads this case's edit and
        // nothing of the one before.
        WriteBytes(path, Edited(c));
        // New services for each case: messages left from an earlier one could satisfy, or break,
        // the searches below.
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        const bool opened = doc.OnOpenDocument(path);
        // What was said while opening, taken before the analysis adds its own messages, so a
        // warning must come from the open itself.
        const QString said = (ui.m_messages + ui.m_log).join('\n');
        if (c.outcome == Outcome::RefusedAtOpen) {
            // The wording is checked in the next test, because under automation the message does
            // not reach the services.
            EXPECT_FALSE(opened);
            continue;
        }
        ASSERT_TRUE(opened);
        if (c.outcome == Outcome::OpenedWithWarning) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.text))) << qPrintable(said);
        }
        QString report;
        // Emptied first, or lines logged for an earlier case would be searched again for this
        // one's texts.
        g_logged.clear();
        // Installed around the analysis alone and put back before the checks, so that other output
        // goes its usual way.
        const QtMessageHandler previous = qInstallMessageHandler(KeepLogged);
        const int status = doc.AnalyseChecked(nullptr, report);
        qInstallMessageHandler(previous);
        const QString all = report + (ui.m_messages + ui.m_log + g_logged).join('\n');
        // The misleading text is looked for in everything said, whatever the outcome: a right
        // message next to a wrong one still fails.
        if (c.misleading) {
            EXPECT_FALSE(all.contains(QString::fromUtf8(c.misleading))) << qPrintable(all);
        }
        if (c.outcome == Outcome::RefusedByCheck) {
            EXPECT_EQ(status, CheckDataErrors);
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.text))) << qPrintable(all);
            // Errors in the check stop the run before the analysis, so no results may be there.
            EXPECT_TRUE(doc.ModelData().m_setResults.empty());
            continue;
        }
        EXPECT_NE(status, CheckDataErrors) << qPrintable(all);
        // An ASSERT, as the loop below reads the first entry.
        ASSERT_FALSE(doc.ModelData().m_setResults.empty());
        QStringList stageLogs;
        int failed = 0;
        // Goes through the stages of the first factor set, gathering their logs and adding 1 for
        // each stage with a non-zero error.
        for (const VekKervResult& result : doc.ModelData().m_setResults[0].m_vResults) {
            stageLogs += result.m_vIterLog;
            failed += result.m_nError != 0;
        }
        if (c.outcome == Outcome::FailsInAnalysis) {
            EXPECT_GT(failed, 0);
            // The reason must be in a stage's own log; being in the report or a message is not
            // enough.
            EXPECT_TRUE(stageLogs.join('\n').contains(QString::fromUtf8(c.text))) << qPrintable(stageLogs.join('\n'));
            continue;
        }
        // Reached by the cases opened with a warning and those simply analysed: no stage may have
        // failed.
        EXPECT_EQ(failed, 0);
    }
}

// A refused open says why, naming the file: checked apart, as the document
// under automation logs the message rather than showing it.
TEST(HostileJson, ARefusedOpenNamesTheFileAndTheFault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.json"));
    for (const Case& c : kCases) {
        // The other outcomes open successfully, so they have no refusal to read.
        if (c.outcome != Outcome::RefusedAtOpen)
            continue;
        SCOPED_TRACE(c.what);
        WriteBytes(path, Edited(c));
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        // Automation mode is left off here, so the reason arrives in the services' messages, where
        // it can be read.
        ASSERT_FALSE(doc.OnOpenDocument(path));
        const QString said = ui.m_messages.join('\n');
        EXPECT_TRUE(said.contains(path)) << qPrintable(said);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.text))) << qPrintable(said);
    }
}

} // namespace
