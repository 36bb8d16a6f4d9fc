// What the user confirmed in the stability dialog outlives the file: the
// interval and iteration limit typed in come back in the dialog, and in the
// report, after the model is saved and opened by each road a file takes, in
// metric and US units, next to each factor set's own final intervals.
#include "app/KervDoc.h"
#include "common/ExampleCopy.h"
#include "platform/gui/core/ReportRender.h"
#include "stability/StabilityTestModel.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanSetResults.h"
#include "stability/gui/StabilityCheckDialog.h"
#include "stability/gui/core/StabilityCheckChoices.h"
#include "stability/gui/core/StabilityCheckCommand.h"
#include "stability/gui/core/TolvanReport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The real dialog: notes what it shows, types the given entries (none: the
// shown ones stay) and presses OK.
class TypingPrompter : public IStabilityCheckPrompter
{
public:
    bool RunDialog(CKervDoc&, StabilityCheckChoices& choices) override
    {
        StabilityCheckDialog dialog(choices);
        m_shownInterval = dialog.IntervalEdit().text();
        m_shownLimit = dialog.IterationLimitEdit().text();
        if (!m_typedInterval.isEmpty())
            dialog.IntervalEdit().setText(m_typedInterval);
        if (!m_typedLimit.isEmpty())
            dialog.IterationLimitEdit().setText(m_typedLimit);
        dialog.GenerateNodesBox().setChecked(false);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    bool NodeGenerationDataUnsaved(CKervDoc&) override { return false; }
    void GenerateNodes(CKervDoc&) override {}

    QString m_typedInterval, m_typedLimit;
    QString m_shownInterval, m_shownLimit;
};

struct CheckedDocument
{
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// The report's line of the calculation interval (stage 1, set 0).
QString IntervalLine(const KervData& model)
{
    TolvanReport report;
    Pelix::ReportDocument out;
    report.WriteOutput(out, model, model.Units(), 0, QString());
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("Calculation interval \\[[^\\]]*\\] [^\\n]*")).match(Pelix::ReportToPlainText(out));
    return line.captured(0);
}

// A way from the checked document to a file: the path to open.
using Road = std::function<QString(CheckedDocument&, const QTemporaryDir&)>;

QString SaveAs(CheckedDocument& d, const QString& path)
{
    d.ui.m_nextSavePath = path;
    d.doc.OnFileSaveAs();
    return path;
}

// Opens the first file and saves it under the second with Save As.
QString ThroughSaveAs(CheckedDocument& d, const QTemporaryDir& dir, const char* first, const char* second)
{
    SaveAs(d, dir.filePath(QLatin1String(first)));
    CheckedDocument opened;
    if (!opened.doc.OnOpenDocument(dir.filePath(QLatin1String(first))))
        return QString();
    return SaveAs(opened, dir.filePath(QLatin1String(second)));
}

} // namespace

TEST(StabilityOptionsFile, TheConfirmedSettingsComeBackByEveryRoad)
{
    const std::pair<const char*, Road> roads[] = {
        {"binary", [](CheckedDocument& d, const QTemporaryDir& dir) { return SaveAs(d, dir.filePath("wall.kvd")); }},
        {"JSON", [](CheckedDocument& d, const QTemporaryDir& dir) { return SaveAs(d, dir.filePath("wall.json")); }},
        {"binary, Save As JSON",
         [](CheckedDocument& d, const QTemporaryDir& dir) { return ThroughSaveAs(d, dir, "wall.kvd", "again.json"); }},
        {"JSON, Save As binary",
         [](CheckedDocument& d, const QTemporaryDir& dir) { return ThroughSaveAs(d, dir, "wall.json", "again.kvd"); }},
        {"backup copy",
         [](CheckedDocument& d, const QTemporaryDir& dir) {
             SaveAs(d, dir.filePath("wall.kvd"));
             d.doc.SaveBackup();
             return d.doc.BackupPath();
         }},
    };
    using Pelix::Data::CUnit;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        for (const auto& [name, road] : roads) {
            const std::string what = std::string(name) + (system == CUnit::System::Metric ? ", metric" : ", US");
            // A model as a new one holds it, checked with 0.5 m (in the model's
            // length unit) and 300 typed in.
            const QString typedInterval =
                system == CUnit::System::Metric ? QStringLiteral("0.5") : QStringLiteral("1.64042");
            TwoFactorSets m;
            m.model.m_tolvanOptions = Pelix::Data::VekTolvanAnalysisOptions();
            m.model.Units().SetSystem(system);
            CheckedDocument checked;
            checked.doc.ModelData() = m.model;
            TypingPrompter typing;
            typing.m_typedInterval = typedInterval;
            typing.m_typedLimit = QStringLiteral("300");
            ASSERT_TRUE(StabilityCheckCommand(checked.doc, typing).Execute()) << what;
            const KervData& model = checked.doc.ModelData();
            ASSERT_DOUBLE_EQ(model.m_tolvanOptions.GetInterval(), 0.5) << what;
            // A set whose stage failed ends at an interval of its own.
            ASSERT_NE(TolvanSetResults(model, 0).FinalInterval(2), 0.5) << what;

            QTemporaryDir dir;
            const QString path = road(checked, dir);
            CheckedDocument reopened;
            ASSERT_TRUE(reopened.doc.OnOpenDocument(path)) << what << ": " << qPrintable(reopened.ui.m_messages.join('\n'));
            const KervData& read = reopened.doc.ModelData();
            EXPECT_DOUBLE_EQ(read.m_tolvanOptions.GetInterval(), 0.5) << what;
            EXPECT_EQ(read.m_tolvanOptions.GetIterationLimit(), 300) << what;
            for (int set = 0; set < 2; ++set)
                for (int stage = 1; stage < 3; ++stage)
                    EXPECT_DOUBLE_EQ(TolvanSetResults(read, set).FinalInterval(stage),
                                     TolvanSetResults(model, set).FinalInterval(stage))
                        << what << ", set " << set << ", stage " << stage;
            // The report's interval is the stored one converted once.
            const QString expected = system == CUnit::System::Metric
                                         ? QStringLiteral("Calculation interval [m] 0.5")
                                         : QStringLiteral("Calculation interval [ft] 1.64");
            EXPECT_TRUE(IntervalLine(read).startsWith(expected)) << what << ": " << qPrintable(IntervalLine(read));

            // The next check offers what was confirmed, in the model's length unit.
            TypingPrompter looking;
            ASSERT_TRUE(StabilityCheckCommand(reopened.doc, looking).Execute()) << what;
            EXPECT_EQ(looking.m_shownInterval, typedInterval) << what;
            EXPECT_DOUBLE_EQ(reopened.doc.ModelData().m_tolvanOptions.GetInterval(), 0.5) << what;
            EXPECT_EQ(looking.m_shownLimit, QStringLiteral("300")) << what;
        }
    }
}

// Each set's report keeps what it showed through a save, by either form of
// file: its factored surcharges and wall loads (the bundled example).
TEST(StabilityResultsFile, EachSetsReportSurvivesSaveAndReopen)
{
    ExampleCopy example;
    // A file of the engineer's beside the model, named as the backup copies once were.
    const QString mine = example.dir.filePath(QStringLiteral("ProppedWallbak.kvd"));
    QFile engineers(mine);
    ASSERT_TRUE(engineers.open(QIODevice::WriteOnly));
    engineers.write("the engineer's own file");
    engineers.close();
    CheckedDocument checked;
    ASSERT_TRUE(checked.doc.OnOpenDocument(example.path));
    TypingPrompter typing;
    typing.m_typedInterval = QStringLiteral("0.1");
    ASSERT_TRUE(StabilityCheckCommand(checked.doc, typing).Execute());
    // The check's backup copy is the program's own file, not the engineer's.
    EXPECT_TRUE(QFile::exists(checked.doc.BackupPath()));
    ASSERT_TRUE(engineers.open(QIODevice::ReadOnly));
    EXPECT_EQ(engineers.readAll(), "the engineer's own file");
    const auto report = [](const KervData& model, int set) {
        TolvanReport writer;
        Pelix::ReportDocument out;
        writer.WriteOutput(out, model, model.Units(), set, QString());
        return Pelix::ReportToPlainText(out);
    };
    const int sets = static_cast<int>(checked.doc.ModelData().m_setResults.size());
    ASSERT_GE(sets, 2);
    for (const char* name : {"wall.kvd", "wall.json"}) {
        QTemporaryDir dir;
        const QString path = SaveAs(checked, dir.filePath(QLatin1String(name)));
        CheckedDocument reopened;
        ASSERT_TRUE(reopened.doc.OnOpenDocument(path)) << name;
        for (int set = 0; set < sets; ++set) {
            const QString before = report(checked.doc.ModelData(), set);
            ASSERT_TRUE(before.contains(QStringLiteral("Surcharge Loads"))) << name << set;
            EXPECT_EQ(report(reopened.doc.ModelData(), set).toStdString(), before.toStdString()) << name << ", set " << set;
        }
    }
}

// The help's undrained clay cantilever (cu 12 kPa, dug 2 m, dry): at 0.1 m
// the iteration limit of a new model (20) is too few for it, and the check
// says so; the limit raised to 100 in the dialog, or the interval at 0.5 m,
// finds its toe, the same within a centimetre.
TEST(StabilityOptionsFile, TheHelpsUndrainedClayCantileverNeedsTheLimitRaisedAtATenthOfAMetre)
{
    struct Case
    {
        const char* interval;
        const char* limit;
        bool found;
    };
    const Case cases[] = {{"0.1", "20", false}, {"0.1", "100", true}, {"0.5", "20", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " m, limit " + c.limit);
        CheckedDocument checked;
        ASSERT_TRUE(checked.doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/UndrainedClayCantilever.json")));
        TypingPrompter typing;
        typing.m_typedInterval = QLatin1String(c.interval);
        typing.m_typedLimit = QLatin1String(c.limit);
        ASSERT_TRUE(StabilityCheckCommand(checked.doc, typing).Execute());
        EXPECT_EQ(typing.m_shownLimit, QStringLiteral("20")) << "a new model's limit, as the file holds it";
        const Pelix::Data::VekKervStabilityCheckParams& stage = checked.doc.ModelData().m_stages.at(1).m_StabilityParams;
        if (!c.found) {
            EXPECT_EQ(stage.m_nResultCode, static_cast<int>(TolvanResultCode::FixedNoSolution));
            continue;
        }
        EXPECT_EQ(stage.m_nResultCode, static_cast<int>(TolvanResultCode::Success));
        EXPECT_NEAR(stage.m_dLowestToeLevel, -5.47, 0.01);
    }
}
