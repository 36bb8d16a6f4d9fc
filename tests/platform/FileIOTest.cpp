// The file layer: both forms round trip, unknown modules and record tails
// are skipped, and damaged input fails with a message, never a crash.
#include "platform/fileio/Checksum.h"
#include "platform/fileio/VuDoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

using Pelix::FileIO::CDataFile;
using Pelix::FileIO::FileType;
namespace FileIOSample {

struct Item
{
    float value = 0.0f;
    bool flag = false;
    bool operator==(const Item&) const = default;
};

struct Record
{
    int id = 0;
    QString name;
    double level = 0.0;
    std::vector<Item> items;
    bool operator==(const Record&) const = default;
};

struct Content
{
    std::vector<Record> records;
    int other = 0;
    bool operator==(const Content&) const = default;
};

Content MakeContent();
QByteArray Write(const Content& content, Pelix::FileIO::FileType type,
                 int formatVersion = Pelix::FileIO::kFileFormatVersion);

// Reads a sample file; false with the reader's message on failure.
class Reader : public Pelix::CVuDoc
{
public:
    bool Read(const QByteArray& bytes, Pelix::FileIO::FileType type);
    Content content;
    QString error;
    std::vector<int> keysSeen;

protected:
    std::unique_ptr<Pelix::CVuDocArgs> CreateDocArgs() override;
    int ReadModule(Pelix::FileIO::CDataFile& file, const Pelix::FileIO::ModuleHeader& header,
                   Pelix::CVuDocArgs& args) override;
    QString ModuleDescription(int key) const override;
};


Content MakeContent()
{
    Content c;
    c.records.push_back({1, QStringLiteral("Clay – stiff, \"grey\" ü"), -2.5, {{1.5f, true}, {-0.25f, false}}});
    c.records.push_back({-7, QString(), 1e300, {}});
    c.records.push_back({42, QStringLiteral("x"), -std::numeric_limits<double>::max(), {{3.0f, true}}});
    c.other = 99;
    return c;
}

QByteArray Write(const Content& content, Pelix::FileIO::FileType type, int formatVersion)
{
    CDataFile file(type);
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1"), {}, {}, formatVersion});
    file.WriteModuleStart({7, 2, 0, QStringLiteral("Sample")});
    for (const Record& r : content.records) {
        file.WriteRecordStart();
        file.WriteInt("Id", r.id);
        file.WriteString("Name", r.name);
        file.WriteDouble("Level", r.level);
        file.WriteArrayStart("Items", static_cast<int>(r.items.size()));
        for (const Item& item : r.items) {
            file.WriteElementStart();
            file.WriteFloat("Value", item.value);
            file.WriteBool("Flag", item.flag);
            file.WriteElementEnd();
        }
        file.WriteArrayEnd();
        file.WriteEnd();
    }
    file.WriteModuleEnd();
    file.WriteModuleStart({9, 1, 0, QStringLiteral("Other")});
    file.WriteRecordStart();
    file.WriteObjectStart("Inner");
    file.WriteInt("Value", content.other);
    file.WriteObjectEnd();
    file.WriteModuleEnd();
    return file.Finish();
}

bool Reader::Read(const QByteArray& bytes, Pelix::FileIO::FileType type)
{
    content = {};
    keysSeen.clear();
    CDataFile file(bytes, type);
    file.SetRealFilePath(QStringLiteral("/data/sample.kvd"));
    Pelix::FileIO::FileHeader header;
    if (!file.ReadHeader(header)) {
        error = file.Error();
        return false;
    }
    const bool ok = ReadData(file) != 0;
    error = ReadError();
    return ok;
}

std::unique_ptr<Pelix::CVuDocArgs> Reader::CreateDocArgs() { return std::make_unique<Pelix::CVuDocArgs>(); }

QString Reader::ModuleDescription(int key) const
{
    return key == 7 ? QStringLiteral("Sample") : key == 9 ? QStringLiteral("Other") : QString::number(key);
}

int Reader::ReadModule(CDataFile& file, const Pelix::FileIO::ModuleHeader& header, Pelix::CVuDocArgs&)
{
    keysSeen.push_back(header.key);
    if (header.key == 9) {
        if (!file.ReadRecordStart())
            return 0;
        file.ReadObjectStart("Inner");
        content.other = file.ReadInt("Value");
        file.ReadObjectEnd();
        file.ReadRecordEnd();
        return 1;
    }
    if (header.key != 7)
        return 1;
    for (int i = 0; i < header.count; ++i) {
        if (!file.ReadRecordStart())
            return 0;
        Record r;
        r.id = file.ReadInt("Id");
        r.name = file.ReadString("Name");
        r.level = file.ReadDouble("Level");
        const int n = file.ReadArrayStart("Items", 5);
        for (int k = 0; k < n; ++k) {
            file.ReadElementStart();
            Item item;
            item.value = file.ReadFloat("Value");
            item.flag = file.ReadBool("Flag");
            r.items.push_back(item);
            file.ReadElementEnd();
        }
        file.ReadArrayEnd();
        file.ReadEnd();
        file.ReadRecordEnd();
        content.records.push_back(r);
    }
    return 1;
}

} // namespace FileIOSample

namespace {

using namespace FileIOSample;

// Offsets in the binary sample of the first format (no checksums): header,
// then the frame of module 7.
constexpr int kHeaderBytes = 8 + 4 + (4 + 4) + (4 + 8) + 4 + 4; // empty file version, no titles
constexpr int kCountAt = kHeaderBytes + 8;
constexpr int kLengthAt = kHeaderBytes + 12;
constexpr int kFirstRecordAt = kHeaderBytes + 20;

void PutLE(QByteArray& bytes, int at, qint64 v, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

class FileIOForms : public ::testing::TestWithParam<FileType>
{
};

TEST_P(FileIOForms, RoundTripKeepsEveryValue)
{
    Reader reader;
    ASSERT_TRUE(reader.Read(Write(MakeContent(), GetParam()), GetParam())) << qPrintable(reader.error);
    EXPECT_EQ(reader.content, MakeContent());
    EXPECT_EQ(reader.keysSeen, (std::vector<int>{7, 9}));
}

// NaN and the infinities are refused when written and when read, naming
// the field, the module and the record.
TEST_P(FileIOForms, NonFiniteNumbersAreRefusedBothWays)
{
    constexpr double kMarker = 12345.5;
    Content marked = MakeContent();
    marked.records[1].level = kMarker;
    // A binary file of the first format: in a later one a changed byte fails its module's checksum first.
    const QByteArray good = Write(marked, GetParam(), Pelix::FileIO::kFirstFileFormatVersion);
    const QByteArray markerBytes = GetParam() == FileType::Json
                                       ? QByteArray("12345.5")
                                       : QByteArray(reinterpret_cast<const char*>(&kMarker), sizeof kMarker);
    ASSERT_EQ(good.count(markerBytes), 1);
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double bad : cases) {
        Content content = MakeContent();
        content.records[1].level = bad;
        CDataFile writer(GetParam());
        writer.WriteDouble("Level", bad);
        EXPECT_TRUE(writer.Error().contains(QLatin1String("field \"Level\""))) << bad << qPrintable(writer.Error());

        const QByteArray badBytes = GetParam() == FileType::Json
                                        ? QByteArray(std::isnan(bad) ? "NaN" : bad > 0 ? "Infinity" : "-Infinity")
                                        : QByteArray(reinterpret_cast<const char*>(&bad), sizeof bad);
        QByteArray damaged = good;
        damaged.replace(markerBytes, badBytes);
        Reader reader;
        EXPECT_FALSE(reader.Read(damaged, GetParam())) << bad;
        for (const char* part : {"/data/sample.kvd", "module \"Sample\", record 2", "field \"Level\"", "not a finite number"})
            EXPECT_TRUE(reader.error.contains(QLatin1String(part))) << bad << ": " << qPrintable(reader.error);
    }
}

TEST_P(FileIOForms, EveryTruncationFailsWithAMessage)
{
    const QByteArray bytes = Write(MakeContent(), GetParam());
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        Reader reader;
        EXPECT_FALSE(reader.Read(bytes.left(length), GetParam())) << "length " << length;
        EXPECT_FALSE(reader.error.isEmpty()) << "length " << length;
    }
}

TEST_P(FileIOForms, FlippedBytesGiveAResultOrAMessage)
{
    const QByteArray bytes = Write(MakeContent(), GetParam());
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char mask : {'\x01', '\x80', '\xFF'}) {
            QByteArray damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            Reader reader;
            const bool ok = reader.Read(damaged, GetParam());
            EXPECT_EQ(ok, reader.error.isEmpty()) << "byte " << at;
        }
    }
}

TEST_P(FileIOForms, EmptyRecordsAreLeftOut)
{
    CDataFile file(GetParam());
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1")});
    file.WriteModuleStart({9, 1, 0, QStringLiteral("Other")});
    file.WriteRecordStart(); // nothing written: no record
    file.WriteRecordStart();
    file.WriteObjectStart("Inner");
    file.WriteInt("Value", 5);
    file.WriteObjectEnd();
    file.WriteRecordStart();
    EXPECT_EQ(file.RecordsWritten(), 1);
    file.WriteModuleEnd();
    Reader reader;
    ASSERT_TRUE(reader.Read(file.Finish(), GetParam())) << qPrintable(reader.error);
    EXPECT_EQ(reader.content.other, 5);
}

TEST_P(FileIOForms, UnknownModulesAndRecordTailsAreSkipped)
{
    CDataFile file(GetParam());
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("21.0")});
    file.WriteModuleStart({5, 3, 0, QStringLiteral("Future")});
    file.WriteRecordStart();
    file.WriteString("Anything", QStringLiteral("ignored"));
    file.WriteModuleEnd();
    file.WriteModuleStart({7, 2, 0, QStringLiteral("Sample")});
    file.WriteRecordStart();
    file.WriteInt("Id", 3);
    file.WriteString("Name", QStringLiteral("n"));
    file.WriteDouble("Level", 1.25);
    file.WriteArrayStart("Items", 0);
    file.WriteArrayEnd();
    file.WriteDouble("AddedLater", 8.0);
    file.WriteEnd();
    file.WriteModuleEnd();
    Reader reader;
    ASSERT_TRUE(reader.Read(file.Finish(), GetParam())) << qPrintable(reader.error);
    EXPECT_EQ(reader.keysSeen, (std::vector<int>{5, 7}));
    ASSERT_EQ(reader.content.records.size(), 1u);
    EXPECT_EQ(reader.content.records[0], (Record{3, QStringLiteral("n"), 1.25, {}}));
}

INSTANTIATE_TEST_SUITE_P(BinaryAndJson, FileIOForms, ::testing::Values(FileType::Binary, FileType::Json),
                         [](const auto& info) { return info.param == FileType::Json ? "Json" : "Binary"; });

TEST(FileIOBinary, DamagedFramesFailNamingFileAndModule)
{
    const QByteArray good = Write(MakeContent(), FileType::Binary, Pelix::FileIO::kFirstFileFormatVersion);
    const int nameBytes = MakeContent().records[0].name.toUtf8().size();
    const int firstItemsCountAt = kFirstRecordAt + 4 + 4 + 4 + nameBytes + 8;
    struct Case
    {
        const char* what;
        int at;
        qint64 value;
        int size;
        const char* module; // expected in the message, or null
    };
    const Case cases[] = {
        {"huge record count", kCountAt, 0x7FFFFFFF, 4, nullptr},
        {"negative record count", kCountAt, -1, 4, nullptr},
        {"module longer than the file", kLengthAt, qint64(1) << 40, 8, nullptr},
        {"negative module length", kLengthAt, -5, 8, nullptr},
        {"record longer than its module", kFirstRecordAt, 0x7FFFFFF0, 4, "Sample"},
        {"huge list count", firstItemsCountAt, 0x7FFFFFFF, 4, "Sample"},
    };
    for (const Case& c : cases) {
        QByteArray damaged = good;
        PutLE(damaged, c.at, c.value, c.size);
        Reader reader;
        EXPECT_FALSE(reader.Read(damaged, FileType::Binary)) << c.what;
        EXPECT_TRUE(reader.error.contains(QLatin1String("sample.kvd"))) << c.what << ": " << qPrintable(reader.error);
        if (c.module) {
            EXPECT_TRUE(reader.error.contains(QLatin1String(c.module))) << c.what << ": " << qPrintable(reader.error);
        }
    }
}

TEST(FileIOBinary, NegativeListCountReadsAsEmpty)
{
    QByteArray bytes = Write(MakeContent(), FileType::Binary, Pelix::FileIO::kFirstFileFormatVersion);
    const int nameBytes = MakeContent().records[0].name.toUtf8().size();
    // The first record's two items stay unread and are skipped with the record's tail.
    PutLE(bytes, kFirstRecordAt + 4 + 4 + 4 + nameBytes + 8, -3, 4);
    Reader reader;
    ASSERT_TRUE(reader.Read(bytes, FileType::Binary)) << qPrintable(reader.error);
    EXPECT_TRUE(reader.content.records[0].items.empty());
    EXPECT_EQ(reader.content.records[1], MakeContent().records[1]);
}

TEST(FileIOBinary, HeaderAndEndMarkAreChecked)
{
    const QByteArray good = Write(MakeContent(), FileType::Binary);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray newerFormat = good;
    PutLE(newerFormat, 8, Pelix::FileIO::kFileFormatVersion + 1, 4);
    const Case cases[] = {
        {"wrong magic", wrongMagic, "not a Kerv data file"},
        {"newer format", newerFormat, "format version 3"},
        {"no end mark", good.left(good.size() - 20), "end mark"},
        {"data after the end mark", good + QByteArray("x"), "after the end mark"},
        {"empty file", QByteArray(), "not a Kerv data file"},
    };
    for (const Case& c : cases) {
        Reader reader;
        EXPECT_FALSE(reader.Read(c.bytes, FileType::Binary)) << c.what;
        EXPECT_TRUE(reader.error.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(reader.error);
    }
}

// Binary files carry a CRC-32 of the header and of each module (frame and
// body): any damaged byte refuses the file, naming the module it is in.
TEST(FileIOBinary, ChecksumsRefuseEveryDamagedByteNamingItsModule)
{
    EXPECT_EQ(Pelix::FileIO::Crc32("123456789"), 0xCBF43926u);
    const QByteArray good = Write(MakeContent(), FileType::Binary);
    const qsizetype headerEnd = good.indexOf("20.0.0.1") + 8 + 4 + 4 + 4; // file version, title count, CRC
    const qsizetype otherStart = good.size() - 20 - (4 + 4 + 4 + 8 + 4 + 4 + 4); // "Other": frame, record, CRC
    for (qsizetype at = 0; at < good.size() - 20; ++at) {
        QByteArray damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        Reader reader;
        EXPECT_FALSE(reader.Read(damaged, FileType::Binary)) << "byte " << at;
        // A damaged frame may fail before its checksum is compared; a damaged body names its module.
        const bool inBody = (at >= headerEnd + 20 && at < otherStart) || at >= otherStart + 20;
        const char* module = at < otherStart ? "module \"Sample\": the module's checksum"
                                             : "module \"Other\": the module's checksum";
        if (inBody) {
            EXPECT_TRUE(reader.error.contains(QLatin1String(module))) << "byte " << at << ": " << qPrintable(reader.error);
        }
    }
    QByteArray damagedModule = good;
    damagedModule[headerEnd + 30] = static_cast<char>(damagedModule[headerEnd + 30] ^ 1);
    Reader reader;
    EXPECT_FALSE(reader.Read(damagedModule, FileType::Binary));
    EXPECT_EQ(reader.error, QStringLiteral("/data/sample.kvd: module \"Sample\": the module's checksum does not match "
                                           "its contents (the file is damaged)"));
}

// Files of the first format carry no checksums and still open; a file
// written in it round trips.
TEST(FileIOBinary, FilesWithoutChecksumsStillOpen)
{
    const QByteArray withChecksums = Write(MakeContent(), FileType::Binary);
    const QByteArray without = Write(MakeContent(), FileType::Binary, Pelix::FileIO::kFirstFileFormatVersion);
    EXPECT_EQ(withChecksums.size(), without.size() + 3 * 4); // header and two modules
    Reader reader;
    ASSERT_TRUE(reader.Read(without, FileType::Binary)) << qPrintable(reader.error);
    EXPECT_EQ(reader.content, MakeContent());
    EXPECT_EQ(reader.keysSeen, (std::vector<int>{7, 9}));
}

TEST(FileIOJson, MalformedOrMistypedTextFailsWithAMessage)
{
    const QByteArray header = R"("Header":{"Magic":"PELIXKVD","FileFormatVersion":1,"Program":"Kerv","ProgramVersion":"20","FileVersion":"1.0","Titles":[]})";
    const auto withModule = [&](const QByteArray& module) { return "{" + header + "," + module + "}"; };
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    struct Case
    {
        const char* what;
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "malformed JSON"},
        {"not an object", "[1,2]", "not an object"},
        {"a number alone", "1", "not an object"},
        {"a string alone", "\"PELIXKVD\"", "not an object"},
        {"an empty string alone", "\"\"", "not an object"},
        {"null alone", "null", "not an object"},
        {"unclosed", "{\"Header\":{", "malformed JSON"},
        {"no header", "{}", "Header"},
        {"wrong magic", R"({"Header":{"Magic":"X","FileFormatVersion":1,"Program":"K","ProgramVersion":"1"}})",
         "not a Kerv data file"},
        {"module not an object", withModule(R"("Sample":3)"), "Sample"},
        {"records not a list", withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":{}})"), "Records"},
        {"record not an object", withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[5]})"), "object"},
        {"field of the wrong type",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":"x","Name":"","Level":0,"Items":[]}]})"),
         "\"Id\""},
        {"missing field", withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1}]})"), "\"Name\""},
        {"deep nesting",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Name":"","Level":0,"Items":)" + deep
                    + "}]}"),
         "object"},
        {"number too big", withModule(R"("N":{"Key":1,"RecordVersion":1,"Records":[{"V":1e400}]})"), "1e400 is beyond the range of a double"},
        {"invalid UTF-8", "{\"Header\":\"\xC3\x28\"}", "malformed JSON"},
        {"a NUL in a header text", "{" + QByteArray(header).replace(R"("Program":"Kerv")", R"("Program":"Kerv\u0000")") + "}",
         "field \"Program\" holds a NUL character"},
        {"a NUL in a record's text",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Name":"a\u0000b","Level":0,"Items":[]}]})"),
         "field \"Name\" holds a NUL character"},
        {"a NUL in a module's name", withModule(R"("Sample\u0000":{"Key":7,"RecordVersion":2,"Records":[]})"),
         R"(the name "Sample\u0000" holds a NUL character (\u0000))"},
        {"a NUL in a field's name",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Na\u0000me":"","Level":0,"Items":[]}]})"),
         R"(the name "Na\u0000me" in Sample > Records[1] holds a NUL character (\u0000))"},
        {"a NUL byte after the text", withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[]})") + '\0' + "xyz",
         "malformed JSON at byte 174: a NUL byte"},
        {"a NUL byte between two members", "{" + header + '\0' + "}", "malformed JSON at byte 123: a NUL byte"},
        {"an empty name twice", withModule(R"("":{"Key":7,"RecordVersion":2,"Records":[]},"":{})"),
         R"(the file holds "" twice)"},
        // A surrogate stands for no character alone: the high one and the low one are refused alike.
        {"a lone high surrogate in a record's text",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Name":"a\ud800b","Level":0,"Items":[]}]})"),
         "The surrogate pair in string is invalid"},
        {"a lone low surrogate in a record's text",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Name":"a\udc00b","Level":0,"Items":[]}]})"),
         "The surrogate pair in string is invalid"},
        {"a lone low surrogate in a field's name",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Na\uDFFFme":"","Level":0,"Items":[]}]})"),
         "The surrogate pair in string is invalid"},
        {"a low surrogate before a high one",
         withModule(R"("Sample":{"Key":7,"RecordVersion":2,"Records":[{"Id":1,"Name":"\udc00\ud800","Level":0,"Items":[]}]})"),
         "The surrogate pair in string is invalid"},
    };
    for (const Case& c : cases) {
        Reader reader;
        EXPECT_FALSE(reader.Read(c.text, FileType::Json)) << c.what;
        EXPECT_TRUE(reader.error.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(reader.error);
    }
}

// One rule for every text, binary and JSON: UTF-8, and no NUL character.
// The sample's first name is written as a marker of the text's length, then
// the text's bytes put in its place: a text that breaks the rule is refused naming
// the module, the record and the field (JSON refuses a text that is not
// UTF-8 as the malformed JSON it is), and one that keeps it reads back whole.
TEST(FileIOText, BothFormsKeepOneTextRule)
{
    const auto withName = [](const QByteArray& text, FileType type) -> QByteArray {
        Content content = MakeContent();
        content.records[0].name = QString(text.size(), QLatin1Char('@'));
        QByteArray bytes = Write(content, type, Pelix::FileIO::kFirstFileFormatVersion);
        const QByteArray marker = content.records[0].name.toLatin1();
        const QByteArray quoted = '"' + marker + '"';
        if (type == FileType::Json)
            return bytes.replace(quoted, '"' + QByteArray(text).replace(QByteArray(1, '\0'), "\\u0000") + '"');
        const auto counted = [](const QByteArray& b) {
            QByteArray count(4, '\0');
            PutLE(count, 0, b.size(), 4);
            return count + b;
        };
        return bytes.replace(counted(marker), counted(text));
    };
    const char* const named = R"(/data/sample.kvd: module "Sample", record 1: field "Name" )";
    struct Case
    {
        const char* what;
        QByteArray text;
        const char* binary; // after the field's name; null: read back whole
        const char* json;
    };
    const Case cases[] = {
        {"a NUL", QByteArray("a\0b", 3), R"(holds a NUL character (\u0000), which no text may hold)",
         R"(holds a NUL character (\u0000), which no text may hold)"},
        {"an encoded surrogate", "a\xED\xA0\x80", "is not UTF-8 text: ED A0 80 at byte 2 encodes no character",
         "malformed JSON"},
        {"an encoded low surrogate", "\xED\xBF\xBF", "is not UTF-8 text: ED BF BF at byte 1 encodes no character",
         "malformed JSON"},
        {"a lone FF byte", "ab\xFF", "is not UTF-8 text: FF at byte 3 encodes no character", "malformed JSON"},
        {"the two-byte NUL", "a\xC0\x80", "is not UTF-8 text: C0 80 at byte 2 encodes no character", "malformed JSON"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "is not UTF-8 text: E0 80 AF at byte 1 encodes no character",
         "malformed JSON"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "is not UTF-8 text: F4 90 80 80 at byte 1 encodes no character",
         "malformed JSON"},
        {"a character cut short at the end", "ab\xE2\x82", "is not UTF-8 text: E2 82 at byte 3 encodes no character",
         "malformed JSON"},
        {"a continuation byte alone", "\x80", "is not UTF-8 text: 80 at byte 1 encodes no character", "malformed JSON"},
        {"text of every length of character", "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        for (const FileType type : {FileType::Binary, FileType::Json}) {
            SCOPED_TRACE(std::string(c.what) + (type == FileType::Json ? " (JSON)" : " (binary)"));
            const char* expected = type == FileType::Json ? c.json : c.binary;
            Reader reader;
            const bool read = reader.Read(withName(c.text, type), type);
            EXPECT_EQ(read, expected == nullptr) << qPrintable(reader.error);
            if (read) {
                EXPECT_EQ(reader.content.records[0].name, QString::fromUtf8(c.text));
                continue;
            }
            const bool parse = QByteArray(expected).startsWith("malformed JSON");
            const QString message = parse ? QString::fromLatin1(expected) : named + QString::fromLatin1(expected);
            EXPECT_TRUE(reader.error.contains(message)) << qPrintable(reader.error);
        }
    }
}

// The texts of a header are named as the header's, a title by its place in the list.
TEST(FileIOText, TheHeaderNamesItsTexts)
{
    for (const FileType type : {FileType::Binary, FileType::Json}) {
        SCOPED_TRACE(type == FileType::Json ? "JSON" : "binary");
        CDataFile out(type);
        out.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1"), {},
                         {QStringLiteral("fine"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")}});
        CDataFile in(out.Finish(), type);
        Pelix::FileIO::FileHeader header;
        EXPECT_FALSE(in.ReadHeader(header));
        EXPECT_EQ(in.Error().toStdString(),
                  R"(text 2 of the header's field "Titles" holds a NUL character (\u0000), which no text may hold)");
    }
}

TEST(FileIOJson, NumbersReadBackBitForBit)
{
    const double values[] = {0.1 + 0.2, 1.0 / 3.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                             -0.0, 123456789012345678.0, 4.35, -1e-7};
    CDataFile out(FileType::Json);
    out.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1")});
    out.WriteModuleStart({9, 1, 0, QStringLiteral("Numbers")});
    out.WriteRecordStart();
    out.WriteArrayStart("Values", static_cast<int>(std::size(values)));
    for (double v : values)
        out.WriteDouble(nullptr, v);
    out.WriteArrayEnd();
    out.WriteModuleEnd();
    CDataFile in(out.Finish(), FileType::Json);
    Pelix::FileIO::FileHeader header;
    Pelix::FileIO::ModuleHeader module;
    ASSERT_TRUE(in.ReadHeader(header) && in.ReadModuleStart(module) && in.ReadRecordStart()) << qPrintable(in.Error());
    ASSERT_EQ(in.ReadArrayStart("Values", 8), static_cast<int>(std::size(values)));
    for (double v : values) {
        const double read = in.ReadDouble(nullptr);
        EXPECT_EQ(std::memcmp(&read, &v, sizeof v), 0) << v << " read as " << read;
    }
    EXPECT_FALSE(in.Failed()) << qPrintable(in.Error());
}

// A text below the smallest double reads as 0; one beyond the largest fails
// the parse, saying so.
TEST(FileIOJson, NumberTextsOutOfRangeReadAsLimitsOrFail)
{
    const std::tuple<const char*, double, bool> cases[] = {
        {"0e+301", 0.0, true}, {"1e-400", 0.0, true}, {"-12", -12.0, true}, {"99999999999999999999", 1e20, true},
        {"9e308", 0.0, false}, {"-9e308", 0.0, false},
    };
    for (const auto& [text, expected, readable] : cases) {
        const QByteArray json = QByteArray(R"({"Header":{"Magic":"PELIXKVD","FileFormatVersion":1,"Program":"K",)"
                                           R"("ProgramVersion":"1","FileVersion":"1.0","Titles":[]},"N":{"Key":1,"RecordVersion":1,"Records":[{"V":)")
                                + text + "}]}}";
        CDataFile in(json, FileType::Json);
        if (!readable) {
            EXPECT_TRUE(in.Error().startsWith(QStringLiteral("number out of range at byte ")) &&
                        in.Error().contains(QString::fromLatin1(text)))
                << text << ": " << qPrintable(in.Error());
            continue;
        }
        Pelix::FileIO::FileHeader header;
        Pelix::FileIO::ModuleHeader module;
        ASSERT_TRUE(in.ReadHeader(header) && in.ReadModuleStart(module) && in.ReadRecordStart())
            << text << ": " << qPrintable(in.Error());
        EXPECT_EQ(in.ReadDouble("V"), expected) << text;
        EXPECT_FALSE(in.Failed()) << text << ": " << qPrintable(in.Error());
    }
}

TEST(FileIOPaths, JsonIsTheLastExtensionInAnyCase)
{
    const std::pair<const char*, FileType> cases[] = {
        {"/x/a.json", FileType::Json},     {"/x/A.JSON", FileType::Json},      {"a.Json", FileType::Json},
        {"/x/a.kvd", FileType::Binary},    {"/x/a.json.kvd", FileType::Binary}, {"/x.json/a", FileType::Binary},
        {"/x/a.KVD", FileType::Binary},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(CDataFile::TypeOfPath(QString::fromUtf8(path)), type) << path;
}

TEST(FileIOSave, AFailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("model ü.kvd"));
    const QByteArray good = Write(MakeContent(), FileType::Binary);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
    }
    CDataFile failing(FileType::Binary);
    failing.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1")});
    failing.Fail(QStringLiteral("error writing data"));
    EXPECT_FALSE(failing.SaveTo(path));
    CDataFile reread = CDataFile::ReadFile(path);
    ASSERT_FALSE(reread.Failed());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("model ü.kvd")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), good);
}

TEST(FileIOSave, ASaveReplacesTheFileWholeAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.json"));
    for (int other : {1, 2}) {
        Content content = MakeContent();
        content.other = other;
        CDataFile file(FileType::Json);
        file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1")});
        file.WriteModuleStart({9, 1, 0, QStringLiteral("Other")});
        file.WriteRecordStart();
        file.WriteObjectStart("Inner");
        file.WriteInt("Value", other);
        file.WriteObjectEnd();
        file.WriteModuleEnd();
        ASSERT_TRUE(file.SaveTo(path)) << qPrintable(file.Error());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("m.json")});
    CDataFile reread = CDataFile::ReadFile(path);
    ASSERT_TRUE(reread.IsJson());
    Reader reader;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(reader.Read(f.readAll(), FileType::Json)) << qPrintable(reader.error);
    EXPECT_EQ(reader.content.other, 2);
}

TEST(FileIOSave, AnUnwritableTargetFailsWithAMessage)
{
    QTemporaryDir dir;
    CDataFile file(FileType::Binary);
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("20.0.0.1")});
    EXPECT_FALSE(file.SaveTo(dir.filePath(QStringLiteral("missing/m.kvd"))));
    EXPECT_TRUE(file.Error().contains(QLatin1String("missing/m.kvd"))) << qPrintable(file.Error());
    EXPECT_FALSE(CDataFile::ReadFile(dir.filePath(QStringLiteral("none.kvd"))).Error().isEmpty());
}

} // namespace
