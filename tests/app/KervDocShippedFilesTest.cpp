// The models that ship with the program and its tests: in the current
// format (checksums, material names), saved as JSON that any strict parser
// reads, opened and analysed again after a save, and read back the same
// from either form.
#include "DataFileTestSupport.h"

#include "app/KervDataCheck.h"
#include "calc/CKervAnalysis.h"

#include <cmath>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;

namespace {

QStringList ShippedModels(const QString& folder, const QStringList& patterns)
{
    QStringList paths;
    const QDir dir(QStringLiteral(KERV_SOURCE_DIR "/") + folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QStringList BinaryModels()
{
    return ShippedModels(QStringLiteral("examples/models"), {QStringLiteral("*.kvd")}) +
           ShippedModels(QStringLiteral("tests/regression"), {QStringLiteral("*.kvd")});
}

QStringList AllModels()
{
    return BinaryModels() + ShippedModels(QStringLiteral("examples/models"), {QStringLiteral("*.json")}) +
           ShippedModels(QStringLiteral("tests/app/models"), {QStringLiteral("*.json")});
}

// Every model stored with the program and its tests, both forms.
QStringList StoredModels()
{
    QStringList paths = AllModels();
    for (const char* folder : {"tests/app/models/integral-bridge", "tests/input/models", "tests/reports/models"})
        paths += ShippedModels(QLatin1String(folder), {QStringLiteral("*.json")});
    return paths;
}

// A document opened under automation (no questions).
struct OpenedModel
{
    explicit OpenedModel(const QString& path)
    {
        doc.SetAutomationMode(true);
        EXPECT_TRUE(doc.OnOpenDocument(path)) << qPrintable(ui.m_log.join('\n'));
    }
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};
// The JSON file without its History module.
QJsonObject WithoutHistory(const QString& path)
{
    QJsonObject model = QJsonDocument::fromJson(DataFileTest::ReadBytes(path)).object();
    model.remove(QStringLiteral("History"));
    return model;
}

// The first place two JSON values differ, as a path to it, or empty.
QString FirstDifference(const QJsonValue& a, const QJsonValue& b, const QString& at = QString())
{
    if (a.type() != b.type())
        return at + QStringLiteral(" (type)");
    if (a.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        QStringList keys = x.keys() + y.keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            const QString inner = FirstDifference(x.value(key), y.value(key), at + QLatin1Char('.') + key);
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return at + QStringLiteral(" (%1 items, %2)").arg(x.size()).arg(y.size());
        for (qsizetype i = 0; i < x.size(); ++i) {
            const QString inner = FirstDifference(x[i], y[i], at + QStringLiteral("[%1]").arg(i));
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    return a == b ? QString() : at + QStringLiteral(": %1 against %2")
                                         .arg(QString::fromUtf8(QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact)),
                                              QString::fromUtf8(QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact)));
}

class ShippedFiles : public ::testing::Test
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    QTemporaryDir dir;
};

TEST_F(ShippedFiles, BinaryModelsAreInTheCurrentFormatWithMaterialNames)
{
    ASSERT_GE(BinaryModels().size(), 6);
    for (const QString& path : BinaryModels()) {
        SCOPED_TRACE(qPrintable(path));
        CDataFile file = CDataFile::ReadFile(path);
        Pelix::FileIO::FileHeader header;
        ASSERT_TRUE(file.ReadHeader(header)) << qPrintable(file.Error());
        EXPECT_EQ(header.formatVersion, Pelix::FileIO::kFileFormatVersion) << "checksummed";
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << qPrintable(ui.m_log.join('\n'));
        for (const VekKervMaterial& material : doc.ModelData().m_materials)
            EXPECT_FALSE(material.Name().isEmpty());
    }
}

// No NaN or infinity reaches a JSON file: a value that is not set is null,
// which a strict parser accepts and Kerv reads back as not set.
TEST_F(ShippedFiles, EveryModelSavesAsStrictJsonThatOpensAgain)
{
    for (const QString& path : AllModels()) {
        SCOPED_TRACE(qPrintable(path));
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << qPrintable(ui.m_log.join('\n'));
        const QString saved = dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".json"));
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        const QByteArray text = ReadBytes(saved);
        QJsonParseError error;
        QJsonDocument::fromJson(text, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString()) << " at " << error.offset;
        EXPECT_FALSE(text.contains("NaN"));
        EXPECT_FALSE(text.contains("Infinity"));

        SilentDocUIServices again;
        CKervDoc reopened(&again);
        reopened.SetAutomationMode(true);
        ASSERT_TRUE(reopened.OnOpenDocument(saved)) << qPrintable(again.m_log.join('\n'));
        ExpectSameRecords(doc.ModelData().m_materials, reopened.ModelData().m_materials, "material");
        ExpectSameRecords(doc.ModelData().m_stages, reopened.ModelData().m_stages, "stage");
        EXPECT_EQ(doc.ModelData().m_setResults.size(), reopened.ModelData().m_setResults.size());
    }
}

// The stages an integral-bridge analysis appends are results: the analysed
// model's file passes the data check and analyses again, to the same results.
TEST_F(ShippedFiles, AnAnalysedIntegralBridgeModelOpensAndAnalysesAgain)
{
    const QString abutment = QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    ASSERT_TRUE(doc.OnOpenDocument(abutment));
    const std::size_t analysedStages = doc.ModelData().m_stages.size();
    int status = 0;
    QString report;
    doc.CheckData(status, report);
    EXPECT_NE(status, CheckDataErrors) << qPrintable(report);

    for (const QString& name : {QStringLiteral("again.json"), QStringLiteral("again.kvd")}) {
        SCOPED_TRACE(qPrintable(name));
        SilentDocUIServices ui2;
        CKervDoc first(&ui2);
        first.SetAutomationMode(true);
        ASSERT_TRUE(first.OnOpenDocument(abutment));
        EXPECT_NE(first.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
        ASSERT_EQ(first.ModelData().m_stages.size(), analysedStages);
        const QString saved = dir.filePath(name);
        ASSERT_TRUE(first.OnSaveDocument(saved));

        SilentDocUIServices ui3;
        CKervDoc second(&ui3);
        second.SetAutomationMode(true);
        ASSERT_TRUE(second.OnOpenDocument(saved));
        EXPECT_NE(second.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
        ASSERT_EQ(second.ModelData().m_stages.size(), analysedStages);
        const auto& a = first.ModelData().m_setResults;
        const auto& b = second.ModelData().m_setResults;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t s = 0; s < a.size(); ++s) {
            ASSERT_EQ(a[s].m_vResults.size(), b[s].m_vResults.size());
            for (std::size_t k = 0; k < a[s].m_vResults.size(); ++k) {
                EXPECT_EQ(a[s].m_vResults[k].m_nError, 0);
                EXPECT_EQ(RecordBytes(a[s].m_vResults[k]), RecordBytes(b[s].m_vResults[k])) << "stage " << k;
            }
        }
    }
}

// The regression abutment's granular backfill takes K* from the d'/H' each
// generated stage was given, PD 6694-1 9.4.3: K* = K0 + (C d'/H')^0.6 Kp;t,
// K0 = 1 - sin 30 = 0.5, C = 20 (40 MPa below the toe), Kp;t = 4.288 (EN
// 1997-1 Annex C, 30 degrees, delta = phi/2). It acts where the wall moves
// into the backfill: at the back in summer, at the front in the front's own
// winter pass; the back pair has no zone in front.
TEST_F(ShippedFiles, TheRegressionAbutmentTakesKStarFromTheWallMovement)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd")));
    const KervData& model = doc.ModelData();
    ASSERT_EQ(model.m_stages.size(), 5u);
    const auto& results = model.m_setResults.at(0).m_vResults;
    const auto kStar = [](double ratio) { return 0.5 + std::pow(20.0 * ratio, 0.6) * 4.288; };
    struct Case
    {
        int stage;
        bool left;
    };
    EXPECT_EQ(model.m_stages[2].GetHFront(), 0.0);
    EXPECT_DOUBLE_EQ(results.at(2).m_vNodeResults.at(12).m_dIBKpRight, model.m_materials[0].GetKp());
    for (const Case& c : {Case{3, true}, Case{4, false}}) {
        const Pelix::Data::VekKervStage& stage = model.m_stages[std::size_t(c.stage)];
        const double ratio = c.left ? float(stage.GetDBack()) / float(stage.GetHBack())
                                    : float(stage.GetDFront()) / float(stage.GetHFront());
        SCOPED_TRACE(stage.Name().toStdString());
        ASSERT_GT(ratio, 0.0);
        // Node 12, 3 m down, lies in the densified zone of both sides.
        const Pelix::Data::VekKervNodeResult& node = results.at(std::size_t(c.stage)).m_vNodeResults.at(12);
        EXPECT_NEAR(c.left ? node.m_dIBKpLeft : node.m_dIBKpRight, kStar(ratio), 5e-4);
        EXPECT_GT(kStar(ratio), 1.0);
    }
}

// Saved as JSON at once, and saved in either form, opened and saved as JSON,
// a model gives the same JSON: the result sets' ids (the factor set each was
// analysed with) and every other field. Each model is analysed first where
// it can be, so that its results make the trip too.
TEST_F(ShippedFiles, EveryModelReadsBackTheSameThroughEitherForm)
{
    const QStringList models = StoredModels();
    ASSERT_GE(models.size(), 20);
    int analysed = 0;
    for (const QString& path : models) {
        SCOPED_TRACE(qPrintable(path));
        OpenedModel model(path);
        if (model.doc.ModelData().m_setResults.empty()) {
            QString report;
            model.doc.AnalyseChecked(nullptr, report);
        }
        analysed += model.doc.ModelData().m_setResults.empty() ? 0 : 1;
        const QString direct = dir.filePath(QStringLiteral("direct.json"));
        ASSERT_TRUE(model.doc.OnSaveDocument(direct));
        for (const QString& form : {QStringLiteral("kvd"), QStringLiteral("json")}) {
            SCOPED_TRACE(qPrintable(form));
            const QString other = dir.filePath(QStringLiteral("other.") + form);
            const QString back = dir.filePath(QStringLiteral("back.json"));
            ASSERT_TRUE(model.doc.OnSaveDocument(other));
            OpenedModel reopened(other);
            ASSERT_TRUE(reopened.doc.OnSaveDocument(back));
            EXPECT_EQ(FirstDifference(WithoutHistory(direct), WithoutHistory(back)).toStdString(), "");
        }
    }
    EXPECT_GE(analysed, 15) << "most models make the trip with results";
}

} // namespace
