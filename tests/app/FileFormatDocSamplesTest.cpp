// The JSON samples of docs/file-format.md give the header values and the
// module frames (key, record version) that this program writes, so that a
// model copied from them is read as a file of this version.
#include "DataFileTestSupport.h"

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

} // namespace
