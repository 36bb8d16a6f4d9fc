// Damaged data files: every one gives false with a message, never a crash
// or a hang, and leaves the document empty.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"
#include "app/PelixHeader.h"

using namespace DataFileTest;
using Pelix::FileIO::FileType;

namespace {

class DamagedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.ModelData() = FullModel();
        ASSERT_TRUE(doc.OnSaveDocument(dir.filePath("good.kvd")));
        ASSERT_TRUE(doc.OnSaveDocument(dir.filePath("good.json")));
        binary = ReadBytes(dir.filePath("good.kvd"));
        json = ReadBytes(dir.filePath("good.json"));
    }

    // Opens the bytes as a file of that name: whether it opened, and the messages.
    bool Open(const QByteArray& bytes, const char* name, QStringList* messages = nullptr)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        WriteBytes(path, bytes);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        const bool ok = doc.OnOpenDocument(path);
        if (messages)
            *messages = ui.m_messages;
        if (!ok) {
            EXPECT_FALSE(ui.m_messages.isEmpty()) << name;
            EXPECT_EQ(doc.ModelData().m_stages.size(), 1u) << "a failed open leaves an empty model";
            EXPECT_TRUE(doc.ModelData().m_materials.empty());
        }
        return ok;
    }

    QTemporaryDir dir;
    QByteArray binary;
    QByteArray json;
};

// Where each module of a binary file starts, with its key and body length.
struct Span
{
    int key;
    qsizetype start;
    qsizetype length;
};

std::vector<Span> ModuleSpans(const QByteArray& bytes)
{
    const auto le = [&](qsizetype at, int size) {
        qint64 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    Pelix::FileIO::CDataFile header(FileType::Binary);
    Pelix::WritePelixHeader(header, FullModel());
    std::vector<Span> spans;
    for (qsizetype at = header.Finish().size() - 20; at + 20 <= bytes.size();) {
        const Span span{static_cast<int>(le(at, 4)), at, static_cast<qsizetype>(le(at + 12, 8))};
        if (span.key == 0)
            break;
        spans.push_back(span);
        at += 20 + span.length + 4; // frame, body, checksum
    }
    return spans;
}

TEST_F(DamagedFiles, TruncatedAtEveryModuleBoundaryOrInsideAModuleFails)
{
    const std::vector<Span> spans = ModuleSpans(binary);
    ASSERT_EQ(spans.size(), 14u);
    for (const Span& span : spans) {
        QStringList messages;
        EXPECT_FALSE(Open(binary.left(span.start), "cut.kvd", &messages)) << span.key;
        EXPECT_TRUE(messages.join('|').contains("cut.kvd")) << span.key << ": " << qPrintable(messages.join('|'));
        if (span.length < 8)
            continue;
        EXPECT_FALSE(Open(binary.left(span.start + 20 + span.length / 2), "cut.kvd", &messages)) << span.key;
        EXPECT_TRUE(messages.join('|').contains(QStringLiteral("module \"%1\"").arg(KervModuleDescription(span.key))))
            << span.key << ": " << qPrintable(messages.join('|'));
    }
    EXPECT_FALSE(Open(binary.left(binary.size() - 20), "cut.kvd")) << "no end mark";
    for (qsizetype cut = 0; cut < binary.size(); cut += std::max<qsizetype>(1, binary.size() / 300))
        EXPECT_FALSE(Open(binary.left(cut), "cut.kvd")) << cut;
}

TEST_F(DamagedFiles, FlippedBytesOpenOrFailWithAMessage)
{
    for (const auto& [bytes, name] : {std::pair{binary, "flip.kvd"}, std::pair{json, "flip.json"}}) {
        const qsizetype step = std::max<qsizetype>(1, bytes.size() / 300);
        for (qsizetype at = 0; at < bytes.size(); at += step) {
            QByteArray damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            Open(damaged, name);
        }
    }
}

TEST_F(DamagedFiles, HugeNegativeAndWrongValuesFail)
{
    using Pelix::FileIO::CDataFile;
    const auto stages = [](int count) {
        return [count](CDataFile& f) {
            f.WriteString("Name", QStringLiteral("s"));
            f.WriteArrayStart("Nodes", count);
        };
    };
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"huge node count", WriteFile(FileType::Binary, "20.0.1.0", {{KervModuleKey::Stages, 3, {stages(0x7FFFFFFF)}}})},
        {"factor set of an unknown type",
         WriteFile(FileType::Binary, "20.0.1.0",
                   {{KervModuleKey::PartialFactorSets, 1, {[](CDataFile& f) {
                         f.WriteString("Name", QStringLiteral("x"));
                         f.WriteInt("Type", 77);
                     }}}})},
        {"wrong magic", QByteArray("NOTKERV!") + binary.mid(8)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Open(c.bytes, "bad.kvd")) << c.what;
}

TEST_F(DamagedFiles, MalformedJsonFails)
{
    const QByteArray cases[] = {
        json.left(json.size() / 2),
        QByteArray("{}"),
        QByteArray("[") + json + "]",
        QByteArray(json).replace("\"Materials\":{\"Key\":205020", "\"Materials\":{\"Key\":\"205020\""),
        QByteArray(json).replace("\"Phi\":", "\"Phi\":\"a\",\"x\":"),
    };
    for (const QByteArray& text : cases)
        EXPECT_FALSE(Open(text, "bad.json")) << text.left(80).constData();
}

} // namespace
