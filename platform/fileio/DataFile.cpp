#include "platform/fileio/DataFile.h"

#include "platform/fileio/Checksum.h"
#include "platform/fileio/TextBytes.h"
#include "platform/fileio/TextRule.h"
#include "platform/util/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace Pelix::FileIO {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'I', 'X', 'K', 'V', 'D'};
constexpr int kModuleFrameBytes = 4 + 4 + 4 + 8;
constexpr int kRecordFrameBytes = 4;
constexpr int kChecksumBytes = 4;
const rapidjson::Value s_missing;

float NarrowToFloat(double d)
{
    if (d > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

QString FieldText(const char* name)
{
    return name ? QStringLiteral("field \"%1\"").arg(QString::fromUtf8(name)) : QStringLiteral("list element");
}

// A field of the header, in messages.
QString HeaderFieldText(const char* name)
{
    return QStringLiteral("the header's field \"%1\"").arg(QString::fromUtf8(name));
}

// The index-th text (from 0) of a list of texts, in messages.
QString ListTextName(const QString& list, int index)
{
    return QStringLiteral("text %1 of %2").arg(index + 1).arg(list);
}

QString NonFiniteText(double v)
{
    return std::isnan(v) ? QStringLiteral("NaN") : v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

} // namespace

CDataFile::CDataFile(FileType type) : m_type(type), m_reading(false)
{
    if (IsJson())
        m_jsonOut = std::make_unique<CJsonWriter>();
}

CDataFile::CDataFile(const QByteArray& bytes, FileType type) : m_type(type), m_reading(true)
{
    if (!IsJson()) {
        m_binIn = CBinaryReader(bytes);
        return;
    }
    m_jsonIn = std::make_unique<CJsonReader>();
    QString error;
    if (!m_jsonIn->Parse(bytes, error))
        Fail(error);
    else if (!m_jsonIn->Root().IsObject())
        Fail(QStringLiteral("not a Kerv data file: the JSON text is not an object"));
    else
        m_jsonIn->Push(&m_jsonIn->Root());
}

CDataFile::CDataFile(CDataFile&&) noexcept = default;
CDataFile& CDataFile::operator=(CDataFile&&) noexcept = default;
CDataFile::~CDataFile() = default;

FileType CDataFile::TypeOfPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0 ? FileType::Json
                                                                                             : FileType::Binary;
}

CDataFile CDataFile::ReadFile(const QString& path)
{
    const FileType type = TypeOfPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CDataFile failed(QByteArray(), FileType::Binary);
        failed.m_type = type;
        failed.Fail(QStringLiteral("cannot open the file: %1").arg(file.errorString()));
        failed.SetRealFilePath(path);
        return failed;
    }
    CDataFile reader(file.readAll(), type);
    reader.SetRealFilePath(path);
    return reader;
}

void CDataFile::Fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why.isEmpty() ? QStringLiteral("failed") : why;
}

void CDataFile::FailDamaged(const QString& why)
{
    if (!Failed())
        m_damaged = true;
    Fail(why);
}

void CDataFile::FailShort() { FailDamaged(QStringLiteral("unexpected end of data")); }

bool CDataFile::CheckFinite(const char* name, double v, bool nanAllowed)
{
    if (std::isfinite(v) || (nanAllowed && std::isnan(v)))
        return true;
    Fail(QStringLiteral("%1 holds %2, not a finite number").arg(PlacedField(name), NonFiniteText(v)));
    return false;
}

// ---------------------------------------------------------------- header

void CDataFile::WriteHeader(const FileHeader& header)
{
    m_formatVersion = header.formatVersion;
    if (IsJson()) {
        m_jsonOut->StartObject(nullptr);
        m_jsonOut->StartObject("Header");
        m_jsonOut->String("Magic", QString::fromLatin1(kMagic, sizeof kMagic));
        m_jsonOut->Int("FileFormatVersion", header.formatVersion);
        m_jsonOut->String("Program", header.program);
        m_jsonOut->String("ProgramVersion", header.programVersion);
        m_jsonOut->String("FileVersion", header.fileVersion);
        m_jsonOut->StartArray("Titles");
        for (const QString& title : header.titles)
            m_jsonOut->String(nullptr, title);
        m_jsonOut->EndArray();
        m_jsonOut->EndObject();
        return;
    }
    m_binOut.WriteBytes(kMagic, sizeof kMagic);
    m_binOut.WriteInt(header.formatVersion);
    m_binOut.WriteString(header.program);
    m_binOut.WriteString(header.programVersion);
    m_binOut.WriteString(header.fileVersion);
    m_binOut.WriteInt(static_cast<int>(header.titles.size()));
    for (const QString& title : header.titles)
        m_binOut.WriteString(title);
    if (HasChecksums())
        WriteChecksum(0);
}

void CDataFile::WriteChecksum(qsizetype from)
{
    m_binOut.WriteU32(Crc32(QByteArrayView(m_binOut.Bytes()).sliced(from)));
}

bool CDataFile::ChecksumMatches(qsizetype from, qsizetype to) const
{
    const QByteArrayView stored = m_binIn.Span(to, to + kChecksumBytes);
    std::uint32_t crc = 0;
    for (int i = 0; i < kChecksumBytes; ++i)
        crc |= static_cast<std::uint32_t>(static_cast<unsigned char>(stored[i])) << (8 * i);
    return crc == Crc32(m_binIn.Span(from, to));
}

void CDataFile::ReadHeaderTexts(FileHeader& header)
{
    header.program = ReadText("Program", HeaderFieldText("Program"));
    header.programVersion = ReadText("ProgramVersion", HeaderFieldText("ProgramVersion"));
    header.fileVersion = ReadText("FileVersion", HeaderFieldText("FileVersion"));
    header.titles.clear();
    int n = 0;
    if (IsJson()) {
        n = ReadArrayStart("Titles", 4);
    } else {
        // Unlike a list's, a negative title count marks a damaged header.
        const int count = ReadInt(nullptr);
        if (count < 0)
            FailDamaged(QStringLiteral("the header's title count %1 is negative").arg(count));
        n = BoundedCount(count, 4);
    }
    for (int i = 0; i < n && !Failed(); ++i)
        header.titles << ReadText(nullptr, ListTextName(HeaderFieldText("Titles"), i));
    ReadArrayEnd();
}

bool CDataFile::ReadHeader(FileHeader& header)
{
    if (Failed())
        return false;
    if (IsJson()) {
        ReadObjectStart("Header");
        const QString magic = ReadText("Magic", HeaderFieldText("Magic"));
        if (!Failed() && magic != QString::fromLatin1(kMagic, sizeof kMagic))
            Fail(QStringLiteral("not a Kerv data file"));
        header.formatVersion = ReadInt("FileFormatVersion");
        ReadHeaderTexts(header);
        ReadObjectEnd();
        WarnUnread(QStringLiteral("header"));
    } else {
        char magic[sizeof kMagic] = {};
        if (!m_binIn.ReadBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
            Fail(QStringLiteral("not a Kerv data file"));
            return false;
        }
        header.formatVersion = ReadInt(nullptr);
        ReadHeaderTexts(header);
    }
    if (!Failed() && (header.formatVersion < 1 || header.formatVersion > kFileFormatVersion))
        Fail(QStringLiteral("file format version %1 is not supported").arg(header.formatVersion));
    if (Failed())
        return false;
    m_formatVersion = header.formatVersion;
    if (HasChecksums()) {
        const qsizetype end = m_binIn.Position();
        if (m_binIn.Remaining() < kChecksumBytes || !ChecksumMatches(0, end))
            FailDamaged(QStringLiteral("the header's checksum does not match its contents (the file is damaged)"));
        m_binIn.SkipBytes(kChecksumBytes);
    }
    return !Failed();
}

QByteArray CDataFile::Finish()
{
    if (m_reading)
        return {};
    if (!m_finished) {
        m_finished = true;
        if (IsJson()) {
            m_jsonOut->EndObject();
        } else {
            m_binOut.WriteInt(0);
            m_binOut.WriteInt(0);
            m_binOut.WriteInt(0);
            m_binOut.WriteI64(0);
        }
    }
    return IsJson() ? m_jsonOut->Text() : m_binOut.Bytes();
}

bool CDataFile::SaveTo(const QString& path)
{
    const QByteArray bytes = Finish();
    if (Failed())
        return false;
    if (QFileInfo(path).isDir()) {
        Fail(QStringLiteral("%1 is a folder, not a file").arg(path));
        return false;
    }
    const QString problem = Pelix::Util::SaveBytes(path, bytes, &m_saveOpened);
    if (!problem.isEmpty()) {
        Fail(problem);
        return false;
    }
    return true;
}

QString CDataFile::SaveProblem(const QString& path)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot open %1 for writing: %2").arg(path, file.errorString());
    file.cancelWriting();
    return {};
}

// ---------------------------------------------------------------- writing modules

void CDataFile::WriteModuleStart(const ModuleHeader& header)
{
    m_moduleRecords = 0;
    m_recordPending = m_recordOpen = false;
    if (IsJson()) {
        m_jsonOut->StartObject(header.description.toUtf8().constData());
        m_jsonOut->Int("Key", header.key);
        m_jsonOut->Int("RecordVersion", header.version);
        m_jsonOut->StartArray("Records");
        return;
    }
    m_moduleFrame = m_binOut.Size();
    m_binOut.WriteInt(header.key);
    m_binOut.WriteInt(header.version);
    m_binOut.WriteInt(0); // record count, patched at the end
    m_binOut.WriteI64(0); // byte length, patched at the end
}

void CDataFile::WriteModuleEnd()
{
    WriteEnd();
    if (IsJson()) {
        m_jsonOut->EndArray();
        m_jsonOut->EndObject();
        return;
    }
    m_binOut.PatchInt(m_moduleFrame + 8, m_moduleRecords);
    m_binOut.PatchI64(m_moduleFrame + 12, m_binOut.Size() - m_moduleFrame - kModuleFrameBytes);
    if (HasChecksums())
        WriteChecksum(m_moduleFrame);
}

void CDataFile::WriteRecordStart()
{
    WriteEnd();
    m_recordPending = true;
}

void CDataFile::Touch()
{
    if (!m_recordPending)
        return;
    m_recordPending = false;
    m_recordOpen = true;
    if (IsJson()) {
        m_jsonOut->StartObject(nullptr);
    } else {
        m_recordFrame = m_binOut.Size();
        m_binOut.WriteU32(0); // byte length, patched by WriteEnd
    }
}

void CDataFile::WriteEnd()
{
    m_recordPending = false;
    if (!m_recordOpen)
        return;
    m_recordOpen = false;
    ++m_moduleRecords;
    if (IsJson())
        m_jsonOut->EndObject();
    else
        m_binOut.PatchU32(m_recordFrame, static_cast<std::uint32_t>(m_binOut.Size() - m_recordFrame - kRecordFrameBytes));
}

// ---------------------------------------------------------------- reading modules

bool CDataFile::ReadModuleStart(ModuleHeader& header)
{
    m_moduleSkipped = false;
    m_recordDepth = -1;
    m_recordNumber = 0;
    if (Failed())
        return false;
    if (IsJson()) {
        const rapidjson::Value& root = m_jsonIn->Root();
        while (m_nextMember < static_cast<int>(root.MemberCount())) {
            const auto& member = root.MemberBegin()[m_nextMember++];
            const QString name = QString::fromUtf8(member.name.GetString(), member.name.GetStringLength());
            if (name == QLatin1String("Header"))
                continue;
            header.description = m_moduleName = name;
            if (!member.value.IsObject()) {
                Fail(QStringLiteral("module \"%1\" is not an object").arg(name));
                return false;
            }
            m_jsonIn->Push(&member.value);
            header.key = ReadInt("Key");
            header.version = ReadInt("RecordVersion");
            m_jsonFrames.clear();
            m_recordFrames = 0;
            header.count = ReadArrayStart("Records", 1);
            m_moduleDepth = m_jsonIn->Depth();
            return !Failed();
        }
        return false;
    }
    if (m_binIn.Remaining() == 0) {
        FailDamaged(QStringLiteral("the file ends without its end mark"));
        return false;
    }
    std::int32_t key = 0, version = 0, count = 0;
    std::int64_t length = 0;
    if (!m_binIn.ReadInt(key) || !m_binIn.ReadInt(version) || !m_binIn.ReadInt(count) || !m_binIn.ReadI64(length)) {
        FailDamaged(QStringLiteral("the file ends inside a module frame"));
        return false;
    }
    if (key == 0) {
        if (version != 0 || count != 0 || length != 0)
            FailDamaged(QStringLiteral("bad end mark"));
        else if (m_binIn.Remaining() != 0)
            FailDamaged(QStringLiteral("%1 bytes of data after the end mark").arg(m_binIn.Remaining()));
        return false;
    }
    header.key = key;
    header.version = version;
    header.count = count;
    header.description.clear();
    const qsizetype trailer = HasChecksums() ? kChecksumBytes : 0;
    if (length < 0 || length > m_binIn.Remaining() - trailer) {
        FailDamaged(QStringLiteral("the module claims %1 bytes, %2 remain").arg(length).arg(m_binIn.Remaining() - trailer));
        return false;
    }
    const qsizetype bodyStart = m_binIn.Position();
    if (trailer && !ChecksumMatches(bodyStart - kModuleFrameBytes, bodyStart + static_cast<qsizetype>(length))) {
        FailDamaged(QStringLiteral("the module's checksum does not match its contents (the file is damaged)"));
        return false;
    }
    m_binIn.PushLimit(length);
    m_moduleDepth = m_binIn.Depth();
    if (count < 0 || count > length / kRecordFrameBytes) {
        FailDamaged(QStringLiteral("record count %1 does not fit the module's %2 bytes").arg(count).arg(length));
        return false;
    }
    return true;
}

void CDataFile::ReadModuleEnd()
{
    ReadRecordEnd();
    if (m_moduleDepth < 0)
        return;
    if (IsJson()) {
        while (m_jsonIn->Depth() > m_moduleDepth - 2 && m_jsonIn->Depth() > 1)
            m_jsonIn->Pop();
        WarnUnread(QStringLiteral("module \"%1\"").arg(m_moduleName));
    } else {
        while (m_binIn.Depth() >= m_moduleDepth && m_binIn.Depth() > 0)
            m_binIn.PopLimit();
        if (HasChecksums())
            m_binIn.SkipBytes(kChecksumBytes); // checked when the module was opened
    }
    m_moduleDepth = -1;
}

bool CDataFile::ReadRecordStart()
{
    ReadRecordEnd();
    if (Failed())
        return false;
    ++m_recordNumber;
    if (IsJson()) {
        // Messages name the module and the record (from its place in "Records"),
        // then the place inside the record.
        m_recordFrames = 0;
        m_jsonFrames.resize(std::min<std::size_t>(m_jsonFrames.size(), 1));
        ReadElementStart();
        m_recordFrames = m_jsonFrames.size();
        m_recordDepth = m_jsonIn->Depth();
        return !Failed();
    }
    std::uint32_t length = 0;
    if (!m_binIn.ReadU32(length)) {
        FailDamaged(QStringLiteral("the module ends before its records"));
        return false;
    }
    if (!m_binIn.PushLimit(length)) {
        FailDamaged(QStringLiteral("a record of %1 bytes passes the end of its module").arg(length));
        return false;
    }
    m_recordDepth = m_binIn.Depth();
    return true;
}

void CDataFile::ReadRecordEnd()
{
    if (m_recordDepth < 0)
        return;
    if (IsJson()) {
        while (m_jsonIn->Depth() >= m_recordDepth)
            m_jsonIn->Pop();
        WarnUnread(QStringLiteral("module \"%1\", record %2").arg(m_moduleName, QString::number(m_recordNumber)));
    } else {
        while (m_binIn.Depth() >= m_recordDepth)
            m_binIn.PopLimit();
    }
    m_recordDepth = -1;
}

void CDataFile::ReadEnd()
{
    if (!IsJson() && m_recordDepth > 0 && m_binIn.Depth() == m_recordDepth)
        m_binIn.SkipToLimit();
}

void CDataFile::SkipRecord()
{
    if (IsJson() && m_recordDepth > 0)
        m_jsonIn->MarkReadFrom(m_recordDepth);
    ReadEnd();
}

void CDataFile::WarnUnread(const QString& where)
{
    const QStringList unread = m_jsonIn->TakeUnread();
    if (Failed())
        return;
    for (const QString& name : unread)
        m_warnings << QStringLiteral("%1: unknown field \"%2\" was ignored").arg(where, name);
}

void CDataFile::ReadToEnd(Scope scope)
{
    if (scope == Scope::Record) {
        ReadEnd();
        return;
    }
    ReadRecordEnd();
    if (!IsJson() && m_moduleDepth > 0 && m_binIn.Depth() == m_moduleDepth)
        m_binIn.SkipToLimit();
    m_moduleSkipped = true;
}

// ---------------------------------------------------------------- values

void CDataFile::WriteInt(const char* name, int v)
{
    Touch();
    IsJson() ? m_jsonOut->Int(name, v) : m_binOut.WriteInt(v);
}

void CDataFile::WriteFloat(const char* name, float v)
{
    CheckFinite(name, v);
    Touch();
    IsJson() ? m_jsonOut->Double(name, v) : m_binOut.WriteFloat(v);
}

void CDataFile::WriteDouble(const char* name, double v)
{
    CheckFinite(name, v);
    Touch();
    IsJson() ? m_jsonOut->Double(name, v) : m_binOut.WriteDouble(v);
}

void CDataFile::WriteOptionalDouble(const char* name, double v)
{
    CheckFinite(name, v, true);
    Touch();
    IsJson() ? m_jsonOut->Double(name, v) : m_binOut.WriteDouble(v);
}

void CDataFile::WriteBool(const char* name, bool v)
{
    Touch();
    IsJson() ? m_jsonOut->Bool(name, v) : m_binOut.WriteBool(v);
}

void CDataFile::WriteString(const char* name, const QString& v)
{
    Touch();
    IsJson() ? m_jsonOut->String(name, v) : m_binOut.WriteString(v);
}

const rapidjson::Value* CDataFile::TakeJson(const char* name, bool (rapidjson::Value::*is)() const, const char* what)
{
    if (!name && !m_jsonFrames.empty() && m_jsonFrames.back().list)
        ++m_jsonFrames.back().taken;
    return TakeJson(name, is, what, PlacedField(name));
}

QString CDataFile::JsonPlace() const
{
    const auto first = m_jsonFrames.begin() + static_cast<std::ptrdiff_t>(std::min(m_recordFrames, m_jsonFrames.size()));
    if (std::none_of(first, m_jsonFrames.end(), [](const JsonFrame& f) { return f.list; }))
        return QString();
    QStringList parts;
    for (auto frame = m_jsonFrames.rbegin(); frame != std::make_reverse_iterator(first); ++frame)
        parts << (frame->list ? QStringLiteral("element %1 of list \"%2\"").arg(frame->taken).arg(frame->name)
                              : QStringLiteral("\"%1\"").arg(frame->name));
    return parts.join(QStringLiteral(" of "));
}

QString CDataFile::PlacedField(const char* name) const
{
    const QString place = JsonPlace();
    if (place.isEmpty())
        return FieldText(name);
    return name ? QStringLiteral("%1 of %2").arg(FieldText(name), place) : place;
}

const rapidjson::Value* CDataFile::TakeJson(const char* name, bool (rapidjson::Value::*is)() const, const char* what,
                                            const QString& field)
{
    if (Failed())
        return nullptr;
    const rapidjson::Value* v = m_jsonIn->Take(name);
    if (!v) {
        Fail(QStringLiteral("missing %1").arg(field));
        return nullptr;
    }
    if (!(v->*is)()) {
        Fail(QStringLiteral("%1 is not %2").arg(field, QString::fromLatin1(what)));
        return nullptr;
    }
    return v;
}

void CDataFile::PushJson(const rapidjson::Value* v)
{
    // A missing value still opens a frame, so every end pops its own start.
    m_jsonIn->Push(v ? v : &s_missing);
}

int CDataFile::ReadInt(const char* name)
{
    if (IsJson()) {
        const rapidjson::Value* v = TakeJson(name, &rapidjson::Value::IsInt, "an integer");
        return v ? v->GetInt() : 0;
    }
    std::int32_t v = 0;
    if (!Failed() && !m_binIn.ReadInt(v))
        FailShort();
    return Failed() ? 0 : v;
}

float CDataFile::ReadFloat(const char* name)
{
    float v = 0.0f;
    if (IsJson()) {
        const rapidjson::Value* json = TakeJson(name, &rapidjson::Value::IsNumber, "a number");
        v = json ? NarrowToFloat(json->GetDouble()) : 0.0f;
    } else if (!Failed() && !m_binIn.ReadFloat(v)) {
        FailShort();
    }
    return Failed() || !CheckFinite(name, v) ? 0.0f : v;
}

double CDataFile::ReadDouble(const char* name)
{
    const double v = ReadAnyDouble(name);
    return Failed() || !CheckFinite(name, v) ? 0.0 : v;
}

double CDataFile::ReadOptionalDouble(const char* name)
{
    // JSON writes a value that is not set as null (files of earlier versions: NaN).
    if (IsJson() && !Failed()) {
        const rapidjson::Value* json = m_jsonIn->Peek(name);
        if (json && json->IsNull()) {
            m_jsonIn->Take(name);
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    const double v = ReadAnyDouble(name);
    return Failed() || !CheckFinite(name, v, true) ? 0.0 : v;
}

double CDataFile::ReadAnyDouble(const char* name)
{
    if (IsJson()) {
        const rapidjson::Value* v = TakeJson(name, &rapidjson::Value::IsNumber, "a number");
        return v ? v->GetDouble() : 0.0;
    }
    double v = 0.0;
    if (!Failed() && !m_binIn.ReadDouble(v))
        FailShort();
    return Failed() ? 0.0 : v;
}

bool CDataFile::ReadBool(const char* name)
{
    if (IsJson()) {
        const rapidjson::Value* v = TakeJson(name, &rapidjson::Value::IsBool, "true or false");
        return v && v->GetBool();
    }
    bool v = false;
    if (!Failed() && !m_binIn.ReadBool(v))
        FailShort();
    return !Failed() && v;
}

QString CDataFile::ReadString(const char* name) { return ReadText(name, PlacedField(name)); }

QString CDataFile::ReadListText(const char* list, int index)
{
    return ReadText(nullptr, ListTextName(FieldText(list), index));
}

QString CDataFile::ReadText(const char* name, const QString& field)
{
    QByteArray utf8;
    if (IsJson()) {
        if (const rapidjson::Value* v = TakeJson(name, &rapidjson::Value::IsString, "a string", field))
            utf8 = QByteArray(v->GetString(), static_cast<qsizetype>(v->GetStringLength()));
    } else if (!Failed() && !m_binIn.ReadString(utf8)) {
        FailDamaged(QStringLiteral("a text passes the end of its data"));
    }
    if (Failed())
        return QString();
    if (const QString fault = TextFault(utf8); !fault.isEmpty()) {
        Fail(QStringLiteral("%1 %2").arg(field, fault));
        return QString();
    }
    return TextFromUtf8(utf8.constData(), utf8.size());
}

double CDataFile::ReadFloatNowDouble(const char* name, int version, int threshold)
{
    if (!IsJson() && version < threshold)
        return ReadFloat(name);
    return ReadDouble(name);
}

// ---------------------------------------------------------------- objects and lists

void CDataFile::WriteObjectStart(const char* name)
{
    Touch();
    if (IsJson())
        m_jsonOut->StartObject(name);
}

void CDataFile::WriteObjectEnd()
{
    if (IsJson())
        m_jsonOut->EndObject();
}

void CDataFile::ReadObjectStart(const char* name)
{
    if (!IsJson())
        return;
    PushJson(TakeJson(name, &rapidjson::Value::IsObject, "an object"));
    m_jsonFrames.push_back({QString::fromUtf8(name ? name : "(unnamed)"), false, 0});
}

void CDataFile::ReadObjectEnd()
{
    if (!IsJson())
        return;
    m_jsonIn->Pop();
    if (!m_jsonFrames.empty())
        m_jsonFrames.pop_back();
}

void CDataFile::WriteArrayStart(const char* name, int count)
{
    Touch();
    IsJson() ? m_jsonOut->StartArray(name) : m_binOut.WriteInt(count);
}

void CDataFile::WriteArrayEnd()
{
    if (IsJson())
        m_jsonOut->EndArray();
}

int CDataFile::ReadArrayStart(const char* name, int minElementBytes)
{
    if (IsJson()) {
        const rapidjson::Value* v = TakeJson(name, &rapidjson::Value::IsArray, "a list");
        PushJson(v);
        m_jsonFrames.push_back({QString::fromUtf8(name ? name : "(unnamed)"), true, 0});
        return v ? static_cast<int>(std::min<rapidjson::SizeType>(v->Size(), std::numeric_limits<int>::max())) : 0;
    }
    return BoundedCount(ReadInt(name), minElementBytes);
}

int CDataFile::BoundedCount(int count, int minElementBytes)
{
    if (count <= 0 || Failed())
        return 0;
    const qsizetype perElement = std::max(1, minElementBytes);
    if (count > m_binIn.Remaining() / perElement) {
        FailDamaged(QStringLiteral("a list of %1 elements passes the end of its data").arg(count));
        return 0;
    }
    return count;
}

void CDataFile::ReadArrayEnd()
{
    if (!IsJson())
        return;
    m_jsonIn->Pop();
    if (!m_jsonFrames.empty())
        m_jsonFrames.pop_back();
}

void CDataFile::WriteElementStart()
{
    Touch();
    if (IsJson())
        m_jsonOut->StartObject(nullptr);
}

void CDataFile::WriteElementEnd()
{
    if (IsJson())
        m_jsonOut->EndObject();
}

void CDataFile::ReadElementStart()
{
    if (IsJson())
        PushJson(TakeJson(nullptr, &rapidjson::Value::IsObject, "an object"));
}

void CDataFile::ReadElementEnd()
{
    if (IsJson())
        m_jsonIn->Pop();
}

} // namespace Pelix::FileIO
