// The JSON samples of docs/file-format.md give the header values and the
// module frames (key, record version) that this program writes, so that a
// model copied from them is read as a file of this version.
#include "DataFileTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "KervTestPaths.h"

using namespace DataFileTest;

namespace {

// A model as this program saves it in JSON.
QJsonObject SavedModel()
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.json"));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return QJsonDocument::fromJson(ReadBytes(path)).object();
}

TEST(FileFormatDocSamples, GiveTheHeaderAndRecordVersionsThatAreWritten)
{
    const QString doc = QString::fromUtf8(ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/docs/file-format.md")));
    const QJsonObject saved = SavedModel();
    const QJsonObject header = saved.value(QStringLiteral("Header")).toObject();

    static const QRegularExpression headerValue(
        QStringLiteral(R"re("(FileFormatVersion|ProgramVersion|FileVersion)": "?([^",]+)"?)re"));
    int values = 0;
    for (const QRegularExpressionMatch& m : headerValue.globalMatch(doc)) {
        EXPECT_EQ(m.captured(2).toStdString(), header.value(m.captured(1)).toVariant().toString().toStdString());
        ++values;
    }
    EXPECT_GE(values, 3);

    static const QRegularExpression frame(QStringLiteral(R"re("([A-Za-z ]+)": \{ "Key": (\d+), "RecordVersion": (\d+))re"));
    int frames = 0;
    for (const QRegularExpressionMatch& m : frame.globalMatch(doc)) {
        const QJsonObject module = saved.value(m.captured(1)).toObject();
        ASSERT_FALSE(module.isEmpty()) << qPrintable(m.captured(0));
        EXPECT_EQ(m.captured(2).toInt(), module.value(QStringLiteral("Key")).toInt()) << qPrintable(m.captured(0));
        EXPECT_EQ(m.captured(3).toInt(), module.value(QStringLiteral("RecordVersion")).toInt())
            << qPrintable(m.captured(0));
        ++frames;
    }
    EXPECT_GE(frames, 3);
}

// The stiffness curve of the guide to writing a model by hand, placed in a
// model as the guide says, reads as the guide says it does: X the strain
// d'd/H', Y the factor RF,G, read linearly in log d'd/H' between points.
TEST(FileFormatDocSamples, StiffnessCurveReadsAsItsColumnsAreDescribed)
{
    const QString doc = QString::fromUtf8(ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/docs/file-format.md")));
    static const QRegularExpression sample(QStringLiteral(R"re(a stiffness curve with points.*?`(\{ "Name".*?\] \})`.*?at d′d/H′ = (\S+) it gives RF,G (\S+)\.)re"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = sample.match(doc);
    ASSERT_TRUE(m.hasMatch());
    const QJsonObject curve = QJsonDocument::fromJson(m.captured(1).toUtf8()).object();
    ASSERT_FALSE(curve.isEmpty()) << qPrintable(m.captured(1));

    QJsonObject saved = SavedModel();
    QJsonObject bridge = saved.value(QStringLiteral("Integral Bridge Data")).toObject();
    QJsonArray records = bridge.value(QStringLiteral("Records")).toArray();
    ASSERT_EQ(records.size(), 1);
    QJsonObject data = records[0].toObject();
    data.insert(QStringLiteral("StiffnessCurves"), QJsonArray{curve});
    records[0] = data;
    bridge.insert(QStringLiteral("Records"), records);
    saved.insert(QStringLiteral("Integral Bridge Data"), bridge);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.json"));
    WriteBytes(path, QJsonDocument(saved).toJson());

    SilentDocUIServices ui;
    CKervDoc opened(&ui);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    const KervData& model = opened.ModelData();
    ASSERT_EQ(model.m_integralBridgeData.m_vStiffnessCurves.size(), 1u);
    EXPECT_EQ(model.m_integralBridgeData.m_vStiffnessCurves[0].Name(), curve.value(QStringLiteral("Name")).toString());
    // The material's choice 2 is the first curve of the list.
    EXPECT_NEAR(model.CalculateRFG(m.captured(2).toDouble(), 2), m.captured(3).toDouble(), 1e-9);
    for (const QJsonValue point : curve.value(QStringLiteral("Points")).toArray())
        EXPECT_NEAR(model.CalculateRFG(point[QStringLiteral("X")].toDouble(), 2), point[QStringLiteral("Y")].toDouble(), 1e-9);
}

} // namespace
