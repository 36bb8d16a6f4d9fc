// An integral abutment analysed as kerv_run_model analyses a file: opened,
// nodes generated, checked and analysed. The model
// (tests/app/models/IntegralBridgeAbutment.json): medium dense sand retained
// on the left, dug 3 m in front, toe 7.5 m and rigid boundary 20 m below the
// top, Mindlin, the deck strut at the top with a 200 kN/m prestress, full
// PD 6694-1 analysis in peak summer, meshed by the grading alone (an element
// limit longer than the wall: 0.2 m elements take the right side round a
// cycle of H', which fails as not converged).
#include "app/KervDataCheck.h"
#include "app/KervDoc.h"
#include "calc/CKervAnalysisStatus.h"
#include "platform/util/Level.h"
#include "tests/calc/AnalysisTestSupport.h"

#include "KervTestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Pelix::Data;

namespace {

const QString kAbutment = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json");
const QString kRetainedOnTheLeft =
    QStringLiteral("ERROR : In Integral bridge analysis stage, retained side should be on the left.");

QJsonObject AbutmentModel()
{
    QFile file(kAbutment);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Applies change to every record of a module of the model.
void EachJsonRecord(QJsonObject& model, const QString& module, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject m = model[module].toObject();
    QJsonArray records = m[QStringLiteral("Records")].toArray();
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records[i].toObject();
        change(record);
        records[i] = record;
    }
    m[QStringLiteral("Records")] = records;
    model[module] = m;
}

// Applies change to every object of an array field of a record.
void EachJsonEntry(QJsonObject& record, const QString& field, const std::function<void(QJsonObject&)>& change)
{
    QJsonArray entries = record[field].toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i].toObject();
        change(entry);
        entries[i] = entry;
    }
    record[field] = entries;
}

std::function<void(QJsonObject&)> RaiseField(const QString& field, double dz)
{
    return [field, dz](QJsonObject& o) { o[field] = o[field].toDouble() + dz; };
}

// The abutment with every level it is typed at moved by dz (the model gives every level).
QJsonObject AbutmentAtDatum(QJsonObject model, double dz)
{
    EachJsonRecord(model, QStringLiteral("Materials"), RaiseField(QStringLiteral("RefLevel"), dz));
    EachJsonRecord(model, QStringLiteral("Struts"), RaiseField(QStringLiteral("LevelStrut"), dz));
    EachJsonRecord(model, QStringLiteral("Node Generation"), [dz](QJsonObject& r) {
        for (const char* field : {"TopLevel", "RigidBoundaryLevel", "UserToeLevel"})
            RaiseField(QLatin1String(field), dz)(r);
    });
    EachJsonRecord(model, QStringLiteral("Stages"), [dz](QJsonObject& stage) {
        EachJsonEntry(stage, QStringLiteral("LeftLayers"), RaiseField(QStringLiteral("TopLevel"), dz));
        EachJsonEntry(stage, QStringLiteral("RightLayers"), RaiseField(QStringLiteral("TopLevel"), dz));
        EachJsonEntry(stage, QStringLiteral("WallEIProfile"), RaiseField(QStringLiteral("Level"), dz));
        for (const char* side : {"LeftWater", "RightWater"}) {
            QJsonObject water = stage[QLatin1String(side)].toObject();
            EachJsonEntry(water, QStringLiteral("Points"), RaiseField(QStringLiteral("Level"), dz));
            stage[QLatin1String(side)] = water;
        }
    });
    return model;
}

// Sets one field of the integral-bridge data.
QJsonObject WithBridgeData(QJsonObject model, const QString& field, int value)
{
    EachJsonRecord(model, QStringLiteral("Integral Bridge Data"), [&](QJsonObject& r) { r[field] = value; });
    return model;
}

// Every stage's wall EI.
QJsonObject WithWallEI(QJsonObject model, double ei)
{
    EachJsonRecord(model, QStringLiteral("Stages"), [ei](QJsonObject& stage) {
        EachJsonEntry(stage, QStringLiteral("WallEIProfile"),
                      [ei](QJsonObject& e) { e[QStringLiteral("Value")] = ei; });
    });
    return model;
}

// The same abutment retained on the right: the sides of every stage swapped, the deck strut turned round.
QJsonObject RetainedOnTheRight(QJsonObject model)
{
    EachJsonRecord(model, QStringLiteral("Stages"), [](QJsonObject& stage) {
        for (const char* pair : {"%1Layers", "%1Water"}) {
            const QString left = QString::fromLatin1(pair).arg(QStringLiteral("Left"));
            const QString right = QString::fromLatin1(pair).arg(QStringLiteral("Right"));
            const QJsonValue l = stage[left];
            stage[left] = stage[right];
            stage[right] = l;
        }
    });
    EachJsonRecord(model, QStringLiteral("Struts"), [](QJsonObject& r) { r[QStringLiteral("Angle")] = 180; });
    return model;
}

// A model file analysed as kerv_run_model analyses it.
struct AnalysedFile
{
    explicit AnalysedFile(const QJsonObject& model)
    {
        const QString path = dir.filePath(QStringLiteral("abutment.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(model).toJson()) < 0)
            return;
        file.close();
        doc.SetAutomationMode(true);
        if (doc.OnOpenDocument(path))
            status = doc.AnalyseChecked(&callback, report);
    }

    const VekKervSetResult& Set() const { return doc.ModelData().m_setResults.at(0); }

    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    analysistest::RecordingCallback callback;
    QString report;
    int status = -2;
};

// What an engineer reads off the analysis: d' and H' of each side, the
// nodes that bound the densified zones (as the reports show them) and, for
// each stage the analysis generated, the largest bending moment and the
// displacements of the wall.
struct EngineersAnswer
{
    std::vector<double> sides;   // d' and H' of the left, then of the right
    std::vector<int> zoneNodes;  // excavation and lowest densified nodes, left then right
    std::vector<double> moments; // largest |moment| per generated stage
    std::vector<std::vector<double>> displacements;
};

EngineersAnswer AbutmentAnswer(const AnalysedFile& run)
{
    EngineersAnswer a;
    const VekKervSetResult& set = run.Set();
    const KervData& model = run.doc.ModelData();
    a.zoneNodes = {model.m_nIBLeftExcavNode, model.m_nIBLeftDensifiedNode, model.m_nIBRightExcavNode,
                   model.m_nIBRightDensifiedNode};
    for (const auto* list : {&set.m_vIBIterLeft, &set.m_vIBIterRight}) {
        a.sides.push_back(list->empty() ? 0.0 : list->back().GetD());
        a.sides.push_back(list->empty() ? 0.0 : list->back().GetH());
    }
    for (std::size_t s = 2; s < set.m_vResults.size(); ++s) {
        double largest = 0.0;
        std::vector<double> moved;
        for (const VekKervNodeResult& r : set.m_vResults[s].m_vNodeResults) {
            largest = std::max(largest, std::abs(double(r.m_fBendingMoment)));
            moved.push_back(r.m_fDisplacement);
        }
        a.moments.push_back(largest);
        a.displacements.push_back(moved);
    }
    return a;
}

// a and b agree within 0.1 % of scale.
bool WithinPerMille(double a, double b, double scale)
{
    return std::abs(a - b) <= 1e-3 * scale;
}

bool AgreePerMille(double a, double b)
{
    return WithinPerMille(a, b, std::max(std::abs(a), std::abs(b)));
}

// The depths H' that the iterations of a side were given, in order.
std::vector<double> IteratedDepths(const std::vector<VekKervIBIterDetails>& list)
{
    std::vector<double> depths;
    for (const VekKervIBIterDetails& record : list)
        depths.push_back(record.GetH());
    return depths;
}

// True when the depths come back to one they had left: the iteration went round a cycle.
bool ReturnsToADepthItLeft(const std::vector<double>& depths)
{
    for (std::size_t i = 0; i + 1 < depths.size(); ++i)
        if (!Pelix::SameLevel(depths[i + 1], depths[i]))
            for (std::size_t k = i + 2; k < depths.size(); ++k)
                if (Pelix::SameLevel(depths[k], depths[i]))
                    return true;
    return false;
}

} // namespace

// The same abutment typed at other site datums gives the same d' and H' on
// each side, the same zone nodes, the same largest moment in every stage the
// analysis generates and the same displacements (within 0.1 % of the stage's
// largest): the densified zone and H' are measured from levels with one
// level rule, so a node a few micrometres off a zone's foot is in the zone
// at every datum.
TEST(IntegralBridgeAbutment, GivesOneAnswerAtAnySiteDatum)
{
    const QJsonObject model = AbutmentModel();
    ASSERT_FALSE(model.isEmpty());
    const AnalysedFile atZero(model);
    ASSERT_EQ(atZero.status, CheckDataClean) << atZero.report.toStdString();
    ASSERT_EQ(atZero.Set().m_vResults.back().m_nError, 0) << atZero.callback.messages.join("").toStdString();
    const EngineersAnswer expected = AbutmentAnswer(atZero);
    ASSERT_EQ(expected.moments.size(), 3u); // the left pair and the right winter stage
    for (const double dz : {16.0, -8.0, 37.3, 101.35}) {
        SCOPED_TRACE(dz);
        const AnalysedFile run(AbutmentAtDatum(model, dz));
        ASSERT_EQ(run.status, CheckDataClean) << run.report.toStdString();
        ASSERT_EQ(run.Set().m_vResults.back().m_nError, 0) << run.callback.messages.join("").toStdString();
        const EngineersAnswer got = AbutmentAnswer(run);
        ASSERT_EQ(got.sides.size(), expected.sides.size());
        for (std::size_t i = 0; i < got.sides.size(); ++i)
            EXPECT_TRUE(AgreePerMille(got.sides[i], expected.sides[i]))
                << (i < 2 ? "left" : "right") << (i % 2 ? " H' " : " d' ") << got.sides[i] << ", at datum 0 "
                << expected.sides[i];
        EXPECT_EQ(got.zoneNodes, expected.zoneNodes);
        ASSERT_EQ(got.moments.size(), expected.moments.size());
        for (std::size_t s = 0; s < got.moments.size(); ++s) {
            EXPECT_TRUE(AgreePerMille(got.moments[s], expected.moments[s]))
                << "stage " << s + 2 << " moment " << got.moments[s] << ", at datum 0 " << expected.moments[s];
            const std::vector<double>& moved = got.displacements[s];
            const std::vector<double>& before = expected.displacements[s];
            ASSERT_EQ(moved.size(), before.size());
            const double largest = std::abs(*std::max_element(before.begin(), before.end(), [](double a, double b) {
                return std::abs(a) < std::abs(b);
            }));
            for (std::size_t k = 0; k < moved.size(); ++k)
                EXPECT_TRUE(WithinPerMille(moved[k], before[k], largest))
                    << "stage " << s + 2 << " node " << k << " displacement " << moved[k] << ", at datum 0 "
                    << before[k];
        }
    }
}

// Each d'/H' iteration is accepted only where it has settled: the pass
// given a d'/H' gives it back. The abutment settles without going round a
// cycle of depths; with a wall a tenth as stiff, the front's iteration goes
// round between two depths and d' of 2 and 11 mm, and the run stops with
// the front's failure, the back's answer kept.
TEST(IntegralBridgeAbutment, TheDHIterationSettlesOrFailsAsNotConverged)
{
    struct Case
    {
        const char* name;
        double wallEI;
        bool settles;
    };
    for (const Case& c : {Case{"abutment", 5e8, true}, Case{"flexible wall", 5e7, false}}) {
        SCOPED_TRACE(c.name);
        for (const double dz : {0.0, 37.3}) {
            SCOPED_TRACE(dz);
            const AnalysedFile run(WithWallEI(AbutmentAtDatum(AbutmentModel(), dz), c.wallEI));
            ASSERT_EQ(run.status, CheckDataClean) << run.report.toStdString();
            const VekKervSetResult& set = run.Set();
            const std::vector<double> left = IteratedDepths(set.m_vIBIterLeft);
            const std::vector<double> right = IteratedDepths(set.m_vIBIterRight);
            EXPECT_FALSE(ReturnsToADepthItLeft(left)) << "left H' went round a cycle and was accepted";
            const QStringList failed = run.callback.messages.filter(QStringLiteral("Convergence not achieved"));
            if (c.settles) {
                EXPECT_EQ(set.m_vResults.back().m_nError, 0) << run.callback.messages.join("").toStdString();
                EXPECT_TRUE(failed.isEmpty()) << failed.join("|").toStdString();
                EXPECT_FALSE(ReturnsToADepthItLeft(right)) << "right H' went round a cycle and was accepted";
                continue;
            }
            EXPECT_EQ(set.m_vResults.back().m_nError, AnalysisStatus::IntegralBridgeDH);
            EXPECT_EQ(failed.join(QLatin1Char('|')).toStdString(),
                      "Integral bridge analysis: Convergence not achieved for right side d'/H' values.");
            EXPECT_TRUE(ReturnsToADepthItLeft(right));
        }
    }
}

// The abutment's retained side is the left: the same abutment typed
// retained on the right is refused, as the help says, and "Right of wall"
// (a legacy analysis) iterates the ground in front of a wall retained on the left.
TEST(IntegralBridgeAbutment, RetainedOnTheRightIsRefusedAndRightOfWallIsTheFront)
{
    const AnalysedFile mirrored(RetainedOnTheRight(AbutmentModel()));
    EXPECT_EQ(mirrored.status, CheckDataErrors);
    EXPECT_TRUE(mirrored.report.contains(kRetainedOnTheLeft)) << mirrored.report.toStdString();

    QFile help(QStringLiteral(KERV_SOURCE_DIR "/res/help/integral-bridge.md"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll()).simplified();
    EXPECT_TRUE(page.contains(kRetainedOnTheLeft)) << "the help quotes the refusal";
    const qsizetype row = page.indexOf(QStringLiteral("| Analysis location |"));
    ASSERT_GE(row, 0);
    const QString location = page.mid(row, page.indexOf(QStringLiteral(" | "), row + 21) - row);
    EXPECT_FALSE(location.contains(QStringLiteral("retained side"))) << location.toStdString();
    EXPECT_TRUE(location.contains(QStringLiteral("*Legacy*")) && location.contains(QStringLiteral("front")))
        << location.toStdString();

    const AnalysedFile front(WithBridgeData(WithBridgeData(AbutmentModel(), QStringLiteral("FullPD6694"), 0),
                                   QStringLiteral("AnalysisAtWallBack"), 0));
    ASSERT_EQ(front.status, CheckDataClean) << front.report.toStdString();
    EXPECT_TRUE(front.Set().m_vIBIterLeft.empty());
    EXPECT_GE(front.Set().m_vIBIterRight.size(), 2u) << "the front's d'/H' was measured";
    EXPECT_EQ(front.doc.ModelData().m_stages.at(2).Name(), QStringLiteral("INITIAL WINTER CONTRACTION"));
}

namespace {

// The JSON file at path with one member of its first result set's
// integral-bridge results replaced.
void WithStoredCopy(const QString& path, const char* member, const QJsonValue& value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    EachJsonRecord(model, QStringLiteral("Kerv Results"), [&](QJsonObject& record) {
        QJsonObject set = record[QStringLiteral("SetResult")].toObject();
        QJsonObject ib = set[QStringLiteral("IBResults")].toObject();
        ib[QLatin1String(member)] = value;
        set[QStringLiteral("IBResults")] = ib;
        record[QStringLiteral("SetResult")] = set;
    });
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(model).toJson());
}

} // namespace

// Re-analysing a results file first brings back the stage and the deck strut
// that its integral-bridge analysis replaced, from the copies its results
// keep. The analysis keeps them as the model has them (but for the stage's
// name and d'/H'): copies that are not (a file edited by hand) are refused
// as the file is read, naming the results that hold them, never a model
// record the user sees otherwise. The file as written opens and analyses.
TEST(IntegralBridgeAbutment, AResultsFileWhoseStoredCopiesAreNotTheModelsIsRefused)
{
    AnalysedFile analysed(AbutmentModel());
    ASSERT_EQ(analysed.status, CheckDataClean) << analysed.report.toStdString();
    const QString written = analysed.dir.filePath(QStringLiteral("results.json"));
    ASSERT_TRUE(analysed.doc.OnSaveDocument(written));
    const struct
    {
        const char* what;
        const char* member; // nullptr: the file as written
        QJsonValue value;
        const char* refusal;
    } cases[] = {
        {"the file as written", nullptr, {}, nullptr},
        {"the deck strut's copy installed in stage 99", "OriginalStrut",
         QJsonObject{{"StageIn", 99}, {"StageOut", -1}, {"NodeStrut", 1}, {"Prestress", 200000.0}, {"Stiffness", 1e6}},
         "the results of set 1 (Kerv Results, record 1) do not fit the model: their copy of the deck strut from before "
         "its integral-bridge analysis (IBResults, OriginalStrut) is not the model's deck strut, strut 1"},
        {"an empty copy of the stage", "OriginalIBStage", QJsonObject{},
         "the results of set 1 (Kerv Results, record 1) do not fit the model: their copy of stage 2 from before its "
         "integral-bridge analysis (IBResults, OriginalIBStage) is not the model's stage 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = analysed.dir.filePath(QStringLiteral("edited.json"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(written, path));
        if (c.member)
            WithStoredCopy(path, c.member, c.value);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        const bool opened = doc.OnOpenDocument(path);
        EXPECT_EQ(opened, c.refusal == nullptr) << doc.OpenFailure().toStdString();
        if (c.refusal) {
            EXPECT_TRUE(doc.OpenFailure().contains(QLatin1String(c.refusal))) << doc.OpenFailure().toStdString();
            continue;
        }
        QString report;
        EXPECT_EQ(doc.AnalyseChecked(nullptr, report), CheckDataClean) << report.toStdString();
        EXPECT_EQ(doc.ModelData().m_stages.size(), analysed.doc.ModelData().m_stages.size());
    }
}

// A material's K*d curve choice (IBKdCurve) is an entry of the list the
// Integral Bridge materials table offers: 0 and 1 its first entry
// ("Automatic"), 2 up to the curves + 1 a curve of the model. A file's -1 is
// refused by the data check, naming the material, the field and the range.
TEST(IntegralBridgeAbutment, AKdCurveChoiceOutsideTheListIsRefused)
{
    const struct
    {
        int choice;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {0, nullptr},
        {1, nullptr},
        {-1, "ERROR : Material 1 chooses K* curve -1 (IBKdCurve), outside 0 to 1: 0 and 1 choose the first entry of "
             "its list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        QJsonObject model = AbutmentModel();
        EachJsonRecord(model, QStringLiteral("Materials"),
                       [&](QJsonObject& m) { m[QStringLiteral("IBKdCurve")] = c.choice; });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("abutment.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(model).toJson());
        file.close();
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        ASSERT_TRUE(doc.GenerateNodes());
        int status = 0;
        QString report;
        doc.CheckData(status, report);
        EXPECT_EQ(status == 1, c.refusal != nullptr) << report.toStdString();
        EXPECT_TRUE(!c.refusal || report.contains(QLatin1String(c.refusal))) << report.toStdString();
    }
}
