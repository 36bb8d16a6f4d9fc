// Damaged data files: every one gives false with a message, never a crash
// or a hang, and leaves the document empty. A file that the program refuses
// is refused alike by the window's open (its message box), automation's open
// and kerv_run_model, binary and JSON, in metric and US units, saying what is
// wrong and where: a text that breaks the text rule, a second record in a
// module of one; a whole file refused by a rule is not called damaged. Every
// file the program writes it reads again.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"
#include "app/PelixHeader.h"

#include <QJsonDocument>

#include <functional>
#include <tuple>

#include "KervTestPaths.h"

using namespace DataFileTest;
using Pelix::Data::CUnit;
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

namespace Refusals {

const QString kExample = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd");
// Analysed, its last stage seismic: its results hold the seismic loads it generated.
const QString kSeismic = QStringLiteral(KERV_SOURCE_DIR "/tests/regression/ProppedWallSeismic.kvd");

// What each road said of a file, and whether it opened.
struct Told
{
    bool windowOpened = false;
    QString window; // the message boxes shown
    bool automationOpened = false;
    QString automation; // why the open failed
    ModelRun runner;
};

Told OpenEveryWay(const QString& path)
{
    Told told;
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        told.windowOpened = doc.OnOpenDocument(path);
        told.window = ui.m_messages.join(QLatin1Char('\n'));
    }
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        told.automationOpened = doc.OnOpenDocument(path);
        told.automation = doc.OpenFailure();
    }
    told.runner = RunModel({path});
    return told;
}

// Every road refuses the file, saying exactly what the window says.
void ExpectRefusedAlike(const QString& path, const QString& said)
{
    const Told told = OpenEveryWay(path);
    EXPECT_FALSE(told.windowOpened);
    EXPECT_EQ(told.window.toStdString(), said.toStdString());
    EXPECT_FALSE(told.automationOpened);
    EXPECT_EQ(told.automation.toStdString(), said.toStdString());
    EXPECT_EQ(told.runner.exitCode, 1);
    EXPECT_TRUE(told.runner.output.contains(said)) << qPrintable(told.runner.output);
}

class FileRefusals : public ::testing::TestWithParam<std::tuple<bool, const char*>>
{
protected:
    bool Us() const { return std::get<0>(GetParam()); }
    QString Extension() const { return QString::fromLatin1(std::get<1>(GetParam())); }
    bool Json() const { return Extension() == QLatin1String("json"); }

    // A model (the example unless told) saved by the program in the units
    // and form of the test, after edit changed it.
    QString Saved(const QString& name, const std::function<void(KervData&)>& edit = {},
                  const QString& model = kExample)
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        EXPECT_TRUE(doc.OnOpenDocument(model));
        if (Us())
            doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
        if (edit)
            edit(doc.ModelData());
        const QString path = dir.filePath(name + QLatin1Char('.') + Extension());
        EXPECT_TRUE(doc.OnSaveDocument(path)) << qPrintable(ui.m_messages.join('\n'));
        return path;
    }

    QTemporaryDir dir;
};

// A text holding a NUL character, written as the program writes it, is
// refused on reading, naming the file, where the text is and the field.
TEST_P(FileRefusals, ATextHoldingANulIsRefusedNamingItsField)
{
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString title = Saved(QStringLiteral("title"), [&](KervData& m) {
        Pelix::Data::CTitles titles = m.Titles();
        titles.m_sJobTitle = nul;
        m.SetTitle(titles);
    });
    ExpectRefusedAlike(title, QStringLiteral("Cannot read file\n%1\ntext 1 of the header's field \"Titles\" holds a NUL "
                                             "character (\\u0000), which no text may hold")
                                  .arg(title));
    const QString stage = Saved(QStringLiteral("stage"), [&](KervData& m) { m.m_stages[2].SetName(nul); });
    ExpectRefusedAlike(stage, QStringLiteral("%1: module \"Stages\", record 3: field \"Name\" holds a NUL character "
                                             "(\\u0000), which no text may hold")
                                  .arg(stage));
}

// Bytes that are not UTF-8 text in a stage's name: the binary reader
// refuses them naming the field, as JSON refuses them as malformed.
TEST_P(FileRefusals, BytesThatAreNotUtf8TextAreRefused)
{
    const std::pair<const char*, QByteArray> faults[] = {
        {"an encoded surrogate", "\xED\xA0\x80"}, {"a lone FF byte", "\xFF"}, {"the two-byte NUL", "\xC0\x80"}};
    for (const auto& [what, bytes] : faults) {
        SCOPED_TRACE(what);
        const QByteArray name = "Dig" + QByteArray(bytes.size(), '@');
        const QString path = Saved(QStringLiteral("text"), [&](KervData& m) { m.m_stages[1].SetName(QString::fromLatin1(name)); });
        QByteArray file = ReadBytes(path);
        ASSERT_EQ(file.count(name), 1);
        file.replace(name, "Dig" + bytes);
        if (!Json())
            ResealChecksums(file);
        WriteBytes(path, file);
        const QString hex = QString::fromLatin1(bytes.toHex(' ').toUpper());
        if (Json()) {
            const Told told = OpenEveryWay(path);
            EXPECT_FALSE(told.windowOpened || told.automationOpened);
            for (const QString& said : {told.window, told.automation, told.runner.output})
                EXPECT_TRUE(said.contains(QLatin1String("malformed JSON at byte"))) << qPrintable(said);
            continue;
        }
        ExpectRefusedAlike(path, QStringLiteral("%1: module \"Stages\", record 2: field \"Name\" is not UTF-8 text: %2 at "
                                                "byte 4 encodes no character")
                                     .arg(path, hex));
    }
}

// A second record in the one-record "Node Generation" module (a toe at -8
// after the model's own) is refused, naming the module, and not called
// damaged: it would otherwise be analysed with the first and the second
// ignored without a word.
TEST_P(FileRefusals, ASecondNodeGenerationRecordIsRefused)
{
    const QString path = Saved(QStringLiteral("twice"));
    if (Json()) {
        QJsonObject model = ReadJson(path);
        QJsonObject module = model[QStringLiteral("Node Generation")].toObject();
        QJsonArray records = module[QStringLiteral("Records")].toArray();
        QJsonObject second = records[0].toObject();
        second[QStringLiteral("UserToeLevel")] = -8;
        records.append(second);
        module[QStringLiteral("Records")] = records;
        model[QStringLiteral("Node Generation")] = module;
        WriteJson(path, model);
    } else {
        BinaryParts parts = SplitBinary(ReadBytes(path));
        for (QByteArray& module : parts.modules) {
            if (ModuleKey(module) != KervModuleKey::NodeGeneration)
                continue;
            // Frame (key, version, count, length), one record, checksum: the record twice.
            const QByteArray record = module.mid(20, module.size() - 24);
            module = module.left(20) + record + record + module.right(4);
            module.replace(8, 4, QByteArray::fromHex("02000000"));
            const qint64 length = 2 * record.size();
            for (int i = 0; i < 8; ++i)
                module[12 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        QByteArray bytes = parts.Joined();
        ResealChecksums(bytes);
        WriteBytes(path, bytes);
    }
    ExpectRefusedAlike(path, QStringLiteral("%1: module \"Node Generation\": the module holds 2 records; a \"Node "
                                            "Generation\" module holds one")
                                 .arg(path));
}

// A whole file that a rule refuses says only why; one whose bytes end early
// is damaged or cut short.
TEST_P(FileRefusals, OnlyAFileWhoseBytesFailIsCalledDamaged)
{
    if (Json())
        GTEST_SKIP() << "a JSON file is never called damaged";
    const QString path = Saved(QStringLiteral("whole"));
    const QByteArray whole = ReadBytes(path);
    const BinaryParts parts = SplitBinary(whole);
    const auto without = [&](int key) {
        BinaryParts kept = parts;
        std::erase_if(kept.modules, [&](const QByteArray& m) { return ModuleKey(m) == key; });
        return kept;
    };
    BinaryParts twice = parts;
    for (std::size_t i = 0; i < twice.modules.size(); ++i)
        if (ModuleKey(twice.modules[i]) == KervModuleKey::Materials) {
            twice.modules.insert(twice.modules.begin() + std::ptrdiff_t(i), twice.modules[i]);
            break;
        }
    BinaryParts versionZero = parts;
    for (QByteArray& m : versionZero.modules)
        if (ModuleKey(m) == KervModuleKey::WallLoads)
            m.replace(4, 4, QByteArray(4, '\0'));
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString said;
    };
    const Case cases[] = {
        {"a module twice", twice.Joined(),
         QStringLiteral("module \"Materials\": the file holds a second \"Materials\" module (key 205020); a file holds "
                        "each module once")},
        {"record version 0", versionZero.Joined(),
         QStringLiteral("module \"WallLoads\": the record version is 0, below the first version of a \"WallLoads\" "
                        "module (1)")},
        {"no stages", without(KervModuleKey::Stages).Joined(),
         QStringLiteral("the module \"Stages\" is missing: a model needs it")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        ResealChecksums(bytes);
        WriteBytes(path, bytes);
        ExpectRefusedAlike(path, path + QStringLiteral(": ") + c.said);
    }
    WriteBytes(path, whole.left(whole.size() - 30));
    const Told cut = OpenEveryWay(path);
    EXPECT_TRUE(cut.window.startsWith(QLatin1String("The file is damaged or cut short: it cannot be opened.\n")))
        << qPrintable(cut.window);
    EXPECT_EQ(cut.automation, cut.window);
}

// A result set of record version 4 read from JSON leaves the seismic loads
// that version 5 added unread, and says so as every module says of a field
// its version does not have.
TEST_P(FileRefusals, SeismicLoadsInResultsOfVersion4AreAnUnknownField)
{
    if (!Json())
        GTEST_SKIP() << "a binary record is read by its own version's layout";
    const QString path = Saved(QStringLiteral("seismic"), {}, kSeismic);
    QJsonObject model = ReadJson(path);
    const QString unknown = QStringLiteral("module \"Kerv Results\", record 1: unknown field \"SeismicLoads\" was ignored");
    for (const int version : {5, 4}) {
        SCOPED_TRACE(version);
        QJsonObject results = model[QStringLiteral("Kerv Results")].toObject();
        ASSERT_TRUE(QJsonDocument(results).toJson().contains("\"SeismicLoads\""));
        results[QStringLiteral("RecordVersion")] = version;
        model[QStringLiteral("Kerv Results")] = results;
        WriteJson(path, model);
        const Told told = OpenEveryWay(path);
        EXPECT_TRUE(told.windowOpened && told.automationOpened);
        EXPECT_EQ(told.window.contains(unknown), version == 4) << qPrintable(told.window);
        EXPECT_EQ(told.runner.output.contains(unknown), version == 4) << qPrintable(told.runner.output);
    }
}

INSTANTIATE_TEST_SUITE_P(MetricAndUs, FileRefusals,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("kvd", "json")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Us" : "Metric") +
                                    (std::get<1>(info.param) == std::string("json") ? "Json" : "Kvd");
                         });

// Every module of one record refuses a second, binary and JSON, naming the module.
TEST(FileRefusalsOfModules, EveryOneRecordModuleRefusesASecondRecord)
{
    const int oneRecordModules[] = {KervModuleKey::JsonSchema,         KervModuleKey::Version,
                                    KervModuleKey::NodeGeneration,     KervModuleKey::IntegralBridgeData,
                                    KervModuleKey::StabilityOptions,   KervModuleKey::PartialFactors,
                                    KervModuleKey::IBResults};
    const Record record = [](Pelix::FileIO::CDataFile& f) { f.WriteInt("Value", 1); };
    for (const auto type : {FileType::Binary, FileType::Json}) {
        for (const int key : oneRecordModules) {
            const QString name = KervModuleDescription(key);
            SCOPED_TRACE(name.toStdString() + (type == FileType::Json ? " (JSON)" : " (binary)"));
            Pelix::FileIO::CDataFile file(WriteFile(type, kRunning, {OneStageModule(), {key, 1, {record, record}}}), type);
            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            ASSERT_TRUE(Pelix::ReadPelixHeader(file, doc.ModelData()));
            EXPECT_EQ(doc.ReadData(file), 0);
            EXPECT_TRUE(doc.ReadError().endsWith(
                QStringLiteral("module \"%1\": the module holds 2 records; a \"%1\" module holds one").arg(name)))
                << qPrintable(doc.ReadError());
        }
    }
}

} // namespace Refusals
