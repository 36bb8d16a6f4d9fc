// Goldens of the Output report: the canonical dump of the intermediate
// form and the plain text of the full report of each fixture model under
// two unit sets. KERV_UPDATE_GOLDENS=1 rewrites them (then look at them).
#include "ReportFixtures.h"

#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

using namespace ReportFixtures;

namespace {

// The path is fixed at compile time under the source directory, so an update run rewrites the
// goldens in the source tree itself.
const QString kGoldenDir = QStringLiteral(KERV_SOURCE_DIR "/tests/reports/goldens");

// Only these nine flags are set; anything else in the selection keeps its default.
void SelectEverything(OutputSelection& s)
{
    for (int* flag : {&s.m_bSelNotes, &s.m_bSelSoilProperties, &s.m_bSelSurcharges, &s.m_bSelWallLoads,
                      &s.m_bSelStruts, &s.m_bSelStageChanges, &s.m_bSelFullResults, &s.m_bSelMaterialLayers,
                      &s.m_bSelWallEIProfile})
        *flag = 1;
}

// Returns three labelled parts in one string: the dump, the plain text and the messages. A report
// that gains or loses a message therefore fails its golden even when its blocks are unchanged.
QString FullReport(KervData& model, Pelix::Data::CUnit::System system, bool summary,
                   void (*select)(OutputSelection&) = SelectEverything)
{
    // Must come before the copy into the document below: the report reads its units from that
    // copy. The caller's model is left in this unit system too.
    model.Units().SetSystem(system);
    Pelix::Data::CPrefData prefs;
    CKervDoc doc;
    doc.ModelData() = model;
    ReportContext context;
    context.model = &doc.ModelData();
    context.units = &doc.ModelData().Units();
    context.prefs = &prefs;
    RecordedMessages messages;
    context.messages = &messages;
    // Holds the document by reference, so the context must not be used after this function
    // returns.
    context.stageDataChanged = [&doc](int stage, int kind) { return doc.StageDataChanged(stage, kind); };
    select(context.selection);
    // The markup characters are there on purpose, so that the goldens show how user text with tags
    // and an ampersand comes out.
    context.notes = QStringLiteral("Fixture notes <b>kept as text</b> & escaped");
    ReportViewState view;
    view.summary = summary ? 1 : 0;
    ResultsReport report(prefs);
    Pelix::ReportDocument buf;
    report.WriteOutput(buf, context, view);
    return Pelix::ReportDump(buf) + QStringLiteral("=== plain text ===\n") + Pelix::ReportToPlainText(buf) +
           QStringLiteral("=== messages ===\n") + messages.m_messages.join('\n') + '\n';
}

// A failed ASSERT leaves only this function, so the calling loop still goes on to the remaining
// goldens.
void CheckGolden(const QString& name, const QString& text)
{
    const QString path = kGoldenDir + "/" + name + ".txt";
    // Any value switches updating on, even 0 or an empty one. The file is closed at the end of
    // this block and then read back, so the comparison below also checks what was written.
    if (qEnvironmentVariableIsSet("KERV_UPDATE_GOLDENS")) {
        QDir().mkpath(kGoldenDir);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString golden = QString::fromUtf8(in.readAll());
    EXPECT_EQ(golden.toStdString(), text.toStdString()) << name.toStdString();
    // No value that marks "no value" is ever printed.
    static const QRegularExpression sentinel(
        QStringLiteral("3\\.40282|1e\\+?20|100000000000000000000|9\\.9e\\+?50|\\binf\\b|\\bnan\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Runs in update runs too, so a marker value fails the test even as it is being written to a
    // golden. The word boundaries in the pattern keep "inf" from matching inside a word such as
    // "information".
    EXPECT_FALSE(golden.contains(sentinel)) << name.toStdString() << ": " << sentinel.match(golden).captured().toStdString();
}

struct Fixture
{
    // Forms the golden's file name: "seismic" is compared with seismic-metric.txt and
    // seismic-us.txt, so renaming a fixture needs its goldens renamed or regenerated.
    const char* name;
    void (*build)(KervData&);
};

const Fixture kFixtures[] = {
    {"unfactored", BuildUnfactoredFixture},
    {"eurocode", BuildEurocodeFixture},
    {"seismic", BuildSeismicFixture},
    {"bridge-legacy-left", BuildLegacyBridgeFixture},
    {"bridge-full", BuildFullBridgeFixture},
};

} // namespace

TEST(ReportGoldens, FullReportOfEveryFixtureInBothUnitSets)
{
    for (const Fixture& f : kFixtures) {
        for (auto [system, units] : {std::pair{Pelix::Data::CUnit::System::Metric, "metric"},
                                     std::pair{Pelix::Data::CUnit::System::USCustomary, "us"}}) {
            // A new model for each unit set, because the builders set only some fields and
            // FullReport changes the model's units.
            KervData model;
            f.build(model);
            CheckGolden(QStringLiteral("%1-%2").arg(f.name, units), FullReport(model, system, false));
        }
    }
}

TEST(ReportGoldens, StageSettingsInBothForms)
{
    for (const bool summary : {false, true}) {
        KervData model;
        BuildStageSettingsFixture(model);
        CheckGolden(summary ? "stage-settings-summary-metric" : "stage-settings-metric",
                    FullReport(model, Pelix::Data::CUnit::System::Metric, summary));
    }
}

TEST(ReportGoldens, SummaryFormOfTheUnfactoredFixture)
{
    KervData model;
    BuildUnfactoredFixture(model);
    CheckGolden("unfactored-summary-metric", FullReport(model, Pelix::Data::CUnit::System::Metric, true));
}

TEST(ReportGoldens, SurchargeDesignPressuresBoldWhereAFactorActed)
{
    for (auto [system, units] : {std::pair{Pelix::Data::CUnit::System::Metric, "metric"},
                                 std::pair{Pelix::Data::CUnit::System::USCustomary, "us"}}) {
        KervData model;
        BuildSurchargeDesignFixture(model);
        // Selects the surcharges alone, which keeps changes in other sections that are selected by
        // flags out of these goldens. The lambda must stay without captures to convert to the
        // function pointer.
        CheckGolden(QStringLiteral("surcharge-design-%1").arg(units),
                    FullReport(model, system, false, [](OutputSelection& s) { s.m_bSelSurcharges = 1; }));
    }
}
