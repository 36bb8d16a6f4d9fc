/*
 * Builds the models, files and byte edits that data file tests work on, and compares, reads back
 * or runs the results. FullModel fills a model in memory, while WriteFile turns a list of modules,
 * each with its own version and record writers, into a whole file of either type. For binary files
 * one walk over the layout, ModuleSpans, serves both resealing and splitting, so a change of
 * layout is followed there. The JSON helpers load a model file, move its levels and save it. The
 * only state that outlives a call is the fixture's directory and document, which Open uses.
 */
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"
#include "platform/fileio/Checksum.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include "KervTestPaths.h"

using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;

namespace DataFileTest {

namespace {

// marks: the change marks that the stage's data gives (the post-load
// upgrade sets them again), so that a file of the model reads back unchanged.
VekKervStage MakeStage(const QString& name, double shift, unsigned int marks)
{
    VekKervStage stage;
    stage.SetName(name);
    for (int i = 0; i < 4; ++i) {
        VekKervNode node;
        // Levels fall from the top down: 10, 7.5, 5 and 2.5.
        node.m_dLevel = 10.0 - 2.5 * i;
        // The first three values are 210000000, 210000001 and 210000002, so a text form that kept
        // only six digits would make them equal.
        node.m_dEIVal = i < 3 ? 2.1e8 + i : 0.0; // no wall below the last node
        node.m_nLeftZone = 1;
        // The zone changes partway down the wall: nodes 0 and 1 get 0, nodes 2 and 3 get 2.
        node.m_nRightZone = i > 1 ? 2 : 0;
        node.m_dLeftSpringLength = 1.25;
        node.m_dWallRelax = shift;
        stage.m_vNodes.push_back(node);
    }
    stage.m_vLeftLayers = {VekLayer(10.0, 1), VekLayer(4.0, 2)};
    stage.m_vRightLayers = {VekLayer(6.0 - shift, 2)};
    stage.m_LeftWater.m_vPoints = {VekGroundWater::Point(0.0, 8.0, 0.0), VekGroundWater::Point(0.0, -5.0, 130000.0)};
    stage.m_RightWater.m_dUnitWeight = 9810.0;
    VekLevelRelatedParameter ei;
    ei.SetValue(3.3e8);
    // A third has no finite binary or decimal form, so a text file gives this level back only if
    // enough digits are written.
    ei.SetLevel(-1.0 / 3.0);
    stage.m_vWallEIProfile = {ei};
    stage.m_vMefp.resize(2);
    // Only the second entry differs from a new one, so a lost or swapped entry shows up.
    stage.m_vMefp[1].m_dYoRight = 0.1;
    stage.m_Analysis.m_nAnalysisMethod = 2;
    // Shift keeps the two stages apart: 0 gives 0.25 here and 0.5 gives 0.75, and the right
    // layer's top goes from 6 to 5.5.
    stage.m_Analysis.m_dPoissonRatio = 0.25 + shift;
    stage.m_Converge.m_nMaxIterations = 321;
    stage.m_Seismic.m_dAg = 1.7;
    stage.m_vSeisMat.resize(2);
    stage.m_vSeisMat[0].m_cPervious = 1;
    stage.m_StabilityParams.m_bFixedEarth = true;
    stage.m_StabilityParams.m_bChangeFlags = {true, false, true, false};
    stage.m_dHBack = 4.5;
    stage.m_dDFront = 0.02;
    stage.m_nChangeMarks = marks;
    return stage;
}

// Results for one stage, with four nodes to match those MakeStage creates. The stage number is
// worked into several values, so results stored under the wrong stage do not compare equal; stage
// 1 alone carries an error code and the IBA flag.
VekKervResult MakeStageResult(int stage)
{
    VekKervResult r;
    r.m_nError = stage == 1 ? 9 : 0;
    r.m_nNumIt = 17 + stage;
    r.m_bIBAStage = stage == 1;
    r.m_sIBAStageName = QStringLiteral("WINTER CONTRACTION");
    r.m_vIterLog = {QStringLiteral("it 1"), QStringLiteral("converged")};
    r.m_CalcDetail.m_dEGLeft = 5.5e6;
    for (int i = 0; i < 4; ++i) {
        VekKervNodeResult n;
        // Held as a float, unlike the doubles around it. For stage 1 the nodes get about 0.001,
        // 0.002, 0.003 and 0.004.
        n.m_fDisplacement = 0.001f * float(i + stage);
        n.m_dHorizStressLeft = 12345.678 * i;
        // The last element is the node index, which ties each record to its place in the list.
        n.m_nExtra = {1, 2, 3, 4, 5, i};
        n.m_bFlag3 = i == 2;
        n.m_dCalculatedRotationalStrain = 1e-4 * i;
        r.m_vNodeResults.push_back(n);
    }
    VekKervStrutResult s;
    s.m_dStrutForce = 150000.0;
    s.m_dFactor = 1.35;
    r.m_vStrutResults = {s};
    return r;
}

} // namespace

// Fills the parts of the model with values that differ from record to record, so that a field
// dropped or mixed up on the way through a file can be noticed. Later parts copy earlier ones, so
// the order of the blocks matters.
KervData FullModel()
{
    KervData model;
    Pelix::Data::CTitles titles;
    // The dash is outside ASCII and the notes hold a line break and quotes, so both encoding and
    // escaping are exercised.
    titles.m_sJobTitle = QStringLiteral("Quay wall – Berth 4");
    titles.m_sNotes = QStringLiteral("Line 1\nLine 2 \"quoted\"");
    model.SetTitle(titles);
    model.m_version.SetDataVersion(17);

    VekKervMaterial clay;
    clay.SetName(QStringLiteral("London Clay"));
    clay.m_dUnitWeight = 19000.0;
    clay.m_dPhi = 24.0;
    clay.m_dKa = 0.42;
    clay.m_dKp = 2.37;
    clay.m_nDrain_Undrain = 2;
    clay.m_nIEpc = 2; // user-specified coefficients
    clay.m_Seismic.m_dDryDensity = 17000.0;
    clay.m_dIBRelativeDensity = 0.6;
    clay.m_nIBKdCurve = 2;
    // The copy takes all that is set on clay above, and only the fields below differ. A field set
    // on clay after this line would not reach sand.
    VekKervMaterial sand = clay;
    sand.SetName(QStringLiteral("Terrace gravel"));
    sand.m_dPhi = 35.0;
    sand.m_dEref = 4.0e7;
    sand.m_cIBExcludeStiffness = 1;
    model.m_materials = {clay, sand};

    // Kind 1 (node levels) is never set again; stage 0 has its own water,
    // zones, convergence and spring lengths, stage 1 its own analysis settings.
    model.m_stages = {MakeStage(QStringLiteral("Initial condition"), 0.0, 0x4005A),
                      MakeStage(QStringLiteral("Excavate to -3 m"), 0.5, 0x22)};

    VekKervStrut strut;
    strut.m_nStageIn = 1;
    strut.m_dLevelStrut = 8.5;
    strut.m_dStiffness = 5.0e7;
    strut.m_dAngle = 12.5;
    strut.m_dHorizontalForce = 1.0e5;
    strut.m_bIBAGenerated = true;
    model.m_struts = {strut};

    VekSurcharge uniform;
    uniform.m_nStageIn = 0;
    uniform.m_dVertLoadIntensity = 10000.0;
    // Keeps the stage and the intensity of 10000 from the uniform load.
    VekSurcharge strip = uniform;
    strip.m_nLoadSide = 1;
    strip.m_dOffsetLoad = 2.0;
    strip.m_dWidthLoad = 3.0;
    strip.m_nIsUniformLoad = 0;
    strip.m_dLoadFactor = 1.3;
    strip.m_nLoadFactoring = 2;
    model.m_surcharges = {uniform, strip};

    VekKervWallLoad load;
    load.SetName(QStringLiteral("Crane"));
    load.m_nStageIn = 1;
    load.m_dTopLevel = 9.0;
    load.m_dLoad = 25000.0;
    // One force for each of the four nodes; the single non-zero entry is at index 1, the same
    // index as the point load node.
    load.m_vNodeForces = {0.0, 25000.0, 0.0, 0.0};
    load.m_nPointLoadNode = 1;
    model.m_wallLoads = {load};

    model.m_factorSets.at(1).m_bUseInAnalysis = false; // a deselected built-in set
    // A copy, not a reference, so the built-in set stays as it was and the push_back below may
    // move the vector's storage without harm. A new model must come with at least two sets, or
    // at() throws.
    VekPartialFactorSet user = model.m_factorSets.at(0);
    user.SetName(QStringLiteral("My project set"));
    user.m_bUserDefined = true;
    user.m_dFactors[3] = 1.55;
    model.m_factorSets.push_back(user);

    model.m_nodeGenParams.m_nNodeGeneration = 0;
    model.m_nodeGenParams.m_dUserToeLevel = -12.25;
    model.m_nodeGenParams.m_nFactorSetType = Pelix::VekGlobal::FactorSetType(1);
    model.m_nodeGenParams.m_bIncludeUnfactored = true;
    model.m_nodeGenParams.m_dMaxElementLength = 0.35;   // neither a new model's nor an old file's

    VekCurve kd;
    kd.SetName(QStringLiteral("K*d user"));
    kd.m_vPoints = {VekCurve::Point(0.0, 1.0), VekCurve::Point(0.05, 2.5)};
    model.m_integralBridgeData.m_vKpCurves = {kd};
    model.m_integralBridgeData.m_nDeckStrutIndex = 1;
    model.m_integralBridgeData.m_cFullPD6694 = 0;

    // The stability check's options, none at a new model's value.
    model.m_tolvanOptions.m_dInterval = 0.5;
    model.m_tolvanOptions.m_nIterationLimit = 300;
    model.m_tolvanOptions.m_nCollapseMechanism = 1;
    model.m_tolvanOptions.m_dStrutLevel = -2.75;
    model.m_tolvanOptions.m_bFirstWaterPointOnly = 1;

    VekKervSetResult set;
    set.SetName(QStringLiteral("DA1-1"));
    set.m_vResults = {MakeStageResult(0), MakeStageResult(1)};
    // One result here against two in the first list, so the two lists cannot be exchanged
    // unnoticed.
    set.m_vResults2 = {MakeStageResult(0)};
    VekKervStabilityResult stab;
    stab.m_nResultCode = 2;
    stab.m_dStrutForce = 87000.0;
    TolvanLevelResult row;
    row.m_dElevation = -7.5;
    row.m_nFrontMaterial = 2;
    stab.m_vRows = {row, row};
    set.m_vStabResults = {stab, stab};
    set.m_vPlotList = {0, 1};
    set.m_FactorSet = model.m_factorSets.at(0); // the first set the analysis runs
    // Needs the stages assigned above: this is a full copy of the second one, nested inside the
    // result set.
    set.m_IBResults.m_OriginalIBStage = model.m_stages[1];
    set.m_IBResults.m_OriginalStrut = strut;
    set.m_vIBIterLeft.resize(2);
    set.m_vIBIterLeft[1].m_dDbyH = 0.004;
    set.m_sText = QStringLiteral("kept");
    model.m_setResults = {set};
    return model;
}

Module OneStageModule()
{
    // The same version goes to the module's frame and to the record writer, so what the frame
    // announces and how the stage is written agree. The vector holds one default-constructed
    // stage.
    return {KervModuleKey::Stages, Pelix::Data::VekKervStage::c_iVers,
            EntityRecords(std::vector<Pelix::Data::VekKervStage>(1), Pelix::Data::VekKervStage::c_iVers)};
}

// Writes header, modules and ending in the order the file needs and returns the finished bytes. An
// empty fileVersion means the program version is used for both. Module versions are written as
// given, which lets a test produce a file of an older version.
QByteArray WriteFile(Pelix::FileIO::FileType type, const QString& programVersion, const std::vector<Module>& modules,
                     const QString& fileVersion)
{
    CDataFile file(type);
    file.WriteHeader({QStringLiteral("Kerv"), programVersion, fileVersion.isEmpty() ? programVersion : fileVersion});
    for (const Module& m : modules) {
        file.WriteModuleStart({m.key, m.version, 0, KervModuleDescription(m.key)});
        for (const auto& record : m.records) {
            // Each record is opened and closed here, so a record writer puts out the fields alone.
            file.WriteRecordStart();
            record(file);
            file.WriteEnd();
        }
        file.WriteModuleEnd();
    }
    return file.Finish();
}

namespace {

// A little-endian integer of size bytes at an offset.
qint64 LittleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    qint64 v = 0;
    // Starts at the highest byte and shifts it up as the lower ones follow: bytes 2C 01 give 1,
    // then 1 * 256 + 44 = 300. The unsigned cast stops a byte of 0x80 or more from being
    // sign-extended over the bytes already read.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Where the header's checksum starts, and each module's [start, checksum) span.
qsizetype ModuleSpans(const QByteArray& bytes, std::vector<std::pair<qsizetype, qsizetype>>& spans)
{
    // Lengths are taken from the bytes themselves with no check against the array's size, so the
    // input must be a complete binary file. Each text is a four-byte length followed by that many
    // bytes.
    qsizetype at = 8 + 4; // magic, format version
    for (int text = 0; text < 3; ++text) // program, program version, file version
        at += 4 + LittleEndian(bytes, at, 4);
    const qint64 titles = LittleEndian(bytes, at, 4);
    at += 4;
    for (qint64 i = 0; i < titles; ++i)
        at += 4 + LittleEndian(bytes, at, 4);
    const qsizetype headerEnd = at;
    // The first step skips the header's checksum, and the step after each pass skips that
    // module's. A key of zero ends the list, so a file without modules leaves spans empty.
    for (at += 4; LittleEndian(bytes, at, 4) != 0; at += 4) {
        // A module opens with 20 bytes, the last eight of which hold the payload's length. With a
        // start of 100 and a payload of 30 the end is 150, the checksum fills 150 to 153 and the
        // next key is at 154.
        const qsizetype end = at + 20 + LittleEndian(bytes, at + 12, 8);
        spans.emplace_back(at, end);
        at = end;
    }
    return headerEnd;
}

} // namespace

// Recomputes the header's and each module's checksum in place after a test has edited the bytes.
// The stored lengths must already fit the edit, since the spans are found from them.
void ResealChecksums(QByteArray& bytes)
{
    // The checksum covers from up to but not including to, and is stored at to, lowest byte first.
    // Ranges never include a checksum, so sealing one leaves the others valid.
    const auto seal = [&](qsizetype from, qsizetype to) {
        const std::uint32_t crc = Pelix::FileIO::Crc32(QByteArrayView(bytes).sliced(from, to - from));
        for (int i = 0; i < 4; ++i)
            bytes[to + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    };
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    // This call also fills spans, so it has to come before the loop.
    seal(0, ModuleSpans(bytes, spans));
    for (const auto& [from, to] : spans)
        seal(from, to);
}

QByteArray BinaryParts::Joined() const
{
    QByteArray bytes = header;
    for (const QByteArray& module : modules)
        bytes += module;
    return bytes + end;
}

// Cuts a file into pieces that Joined puts back together byte for byte. Each piece keeps its own
// checksum, so a module that is moved or left out needs no resealing.
BinaryParts SplitBinary(const QByteArray& bytes)
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    // The added four bytes take the header's checksum into the header piece.
    const qsizetype headerEnd = ModuleSpans(bytes, spans) + 4;
    BinaryParts parts{bytes.first(headerEnd), {}, {}};
    qsizetype at = headerEnd;
    for (const auto& [from, to] : spans) {
        parts.modules.push_back(bytes.sliced(from, to + 4 - from));
        at = to + 4;
    }
    // What remains starts with the zero key that closes the module list.
    parts.end = bytes.sliced(at);
    return parts;
}

int ModuleKey(const QByteArray& module) { return static_cast<int>(LittleEndian(module, 0, 4)); }

// Collects the module headers through the real reader, ending each module without reading its
// records.
std::vector<Pelix::FileIO::ModuleHeader> ModuleFrames(const QByteArray& bytes)
{
    CDataFile file(bytes, Pelix::FileIO::FileType::Binary);
    Pelix::FileIO::FileHeader header;
    std::vector<Pelix::FileIO::ModuleHeader> frames;
    Pelix::FileIO::ModuleHeader frame;
    if (file.ReadHeader(header))
        while (file.ReadModuleStart(frame)) {
            frames.push_back(frame);
            file.ReadModuleEnd();
        }
    // The loop also stops when reading fails, so this check tells a broken file from one that has
    // simply ended. The frames found so far are returned either way.
    EXPECT_FALSE(file.Failed()) << qPrintable(file.Error());
    return frames;
}

// Checks do not stop at the first difference, so one run reports each part that differs. A part
// added to the model is compared only once it is listed here.
void ExpectSameModelData(const KervData& a, const KervData& b)
{
    EXPECT_EQ(a.Titles(), b.Titles());
    EXPECT_EQ(a.Units(), b.Units());
    EXPECT_EQ(RecordBytes(a.m_version), RecordBytes(b.m_version));
    ExpectSameRecords(a.m_materials, b.m_materials, "material");
    ExpectSameRecords(a.m_struts, b.m_struts, "strut");
    ExpectSameRecords(a.m_surcharges, b.m_surcharges, "surcharge");
    ExpectSameRecords(a.m_wallLoads, b.m_wallLoads, "wall load");
    ExpectSameRecords(a.m_stages, b.m_stages, "stage");
    ExpectSameRecords(a.m_setResults, b.m_setResults, "result set");
    ExpectSameRecords(a.m_factorSets, b.m_factorSets, "factor set");
    EXPECT_EQ(RecordBytes(a.m_nodeGenParams), RecordBytes(b.m_nodeGenParams));
    EXPECT_EQ(RecordBytes(a.m_integralBridgeData), RecordBytes(b.m_integralBridgeData));
    EXPECT_EQ(RecordBytes(a.m_tolvanOptions), RecordBytes(b.m_tolvanOptions));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion leaves this function only; the caller carries on after it. The file is
    // closed on return, so it can be read at once.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, without failing
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool OpenedFileTest::Open(const QString& version, const std::vector<Module>& modules, Pelix::FileIO::FileType type)
{
    // The name depends on the type alone, so a second call with the same type overwrites the first
    // file.
    const QString path = dir.filePath(type == Pelix::FileIO::FileType::Json ? "old.json" : "old.kvd");
    WriteBytes(path, WriteFile(type, version, modules));
    return doc.OnOpenDocument(path);
}

ModelRun RunModel(const QStringList& args)
{
    QProcess process;
    // Error output joins standard output, so the returned text holds both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KERV_BINARY_DIR "/examples/kerv_run_model"), args);
    // Waits up to two minutes, and also fails if the program could not be started. Exit code and
    // output are read only after this.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

QJsonObject ReadJson(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    // Text that does not parse, or whose top level is not an object, gives an empty object and no
    // test failure here.
    return QJsonDocument::fromJson(file.readAll()).object();
}

void WriteJson(const QString& path, const QJsonObject& model)
{
    WriteBytes(path, QJsonDocument(model).toJson());
}

namespace {

// Moves a level field by dz; a field left out takes its default first.
void Shift(QJsonObject& object, const QString& field, double byDefault, double dz)
{
    // With a default of -10 and dz of 100, a missing field is written as 90. Left out, it would
    // stay at its default while the rest moved. A value that is not a number counts as missing.
    object[field] = object.value(field).toDouble(byDefault) + dz;
}

} // namespace

// Works on its own copy, so the caller's model is unchanged. Only the fields named here move, so a
// level field added to the format has to be added here too, or it stays behind.
QJsonObject Shifted(QJsonObject model, double dz)
{
    const auto shift = [dz](QJsonObject& o, const char* field, double byDefault = 0.0) {
        Shift(o, QString::fromLatin1(field), byDefault, dz);
    };
    EachRecord(model, "Materials", [&](QJsonObject& m) { shift(m, "RefLevel"); });
    EachRecord(model, "Struts", [&](QJsonObject& s) { shift(s, "LevelStrut"); });
    EachRecord(model, "Loads", [&](QJsonObject& s) { shift(s, "LevelLoad"); });
    EachRecord(model, "WallLoads", [&](QJsonObject& w) {
        shift(w, "TopLevel");
        shift(w, "BaseLevel");
    });
    EachRecord(model, "Node Generation", [&](QJsonObject& g) {
        shift(g, "TopLevel");
        shift(g, "RigidBoundaryLevel", -20.0);
        shift(g, "UserToeLevel", -10.0);
        shift(g, "ToeRangeLevel", -10.0);
    });
    EachRecord(model, "Stages", [&](QJsonObject& stage) {
        for (const char* side : {"LeftLayers", "RightLayers"})
            EachOf(stage, QString::fromLatin1(side), [&](QJsonObject& layer) { shift(layer, "TopLevel"); });
        for (const char* side : {"LeftWater", "RightWater"}) {
            // toObject gives a copy, so the moved points reach the stage only through the
            // assignment after the loop.
            QJsonObject water = stage.value(QString::fromLatin1(side)).toObject();
            EachOf(water, QStringLiteral("Points"), [&](QJsonObject& point) { shift(point, "Level"); });
            stage[QString::fromLatin1(side)] = water;
        }
        EachOf(stage, QStringLiteral("WallEIProfile"), [&](QJsonObject& entry) { shift(entry, "Level"); });
    });
    return model;
}

} // namespace DataFileTest
