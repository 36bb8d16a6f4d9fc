#pragma once

#include "platform/fileio/BinaryStream.h"
#include "platform/fileio/JsonNameID.h"
#include "platform/fileio/JsonStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace Pelix::FileIO {

enum class FileType { Binary = 0, Json = 1 };

// How far ReadToEnd skips: the rest of the record, or of the module.
enum class Scope { Record = 1, Module = 2 };

// The format version this program writes, and the latest it reads. From
// version 2 on, the binary header and every binary module end with a CRC-32.
constexpr int kFileFormatVersion = 2;
// The first format version (no checksums), written for older programs.
constexpr int kFirstFileFormatVersion = 1;

// What the header of a data file carries.
struct FileHeader
{
    FileHeader() = default;
    FileHeader(QString program_, QString programVersion_, QString fileVersion_ = {}, QStringList titles_ = {},
               int formatVersion_ = kFileFormatVersion)
        : program(std::move(program_)),
          programVersion(std::move(programVersion_)),
          formatVersion(formatVersion_),
          fileVersion(std::move(fileVersion_)),
          titles(std::move(titles_))
    {
    }

    QString program;
    QString programVersion;
    int formatVersion = kFileFormatVersion;
    QString fileVersion;
    QStringList titles; // the job titles of the model
};

// The frame of one module.
struct ModuleHeader
{
    int key = 0;
    int version = 0;
    int count = 0;
    QString description;
};

// Reader or writer of one data file, binary or JSON, held in memory. Entities
// read and write their fields by name: the binary form ignores the names and
// keeps the order, the JSON form keeps the names. A failed read is sticky:
// later reads give zero values and Error() keeps the first message.
class CDataFile
{
public:
    // A writer.
    explicit CDataFile(FileType type);
    // A reader of the bytes given.
    CDataFile(const QByteArray& bytes, FileType type);
    CDataFile(CDataFile&&) noexcept;
    CDataFile& operator=(CDataFile&&) noexcept;
    ~CDataFile();

    // JSON when the path's last extension is "json" in any case.
    static FileType TypeOfPath(const QString& path);
    // A reader of the whole file at path; Failed() when it cannot be read.
    static CDataFile ReadFile(const QString& path);

    bool IsJson() const { return m_type == FileType::Json; }
    // The format version of the header written or read.
    int FormatVersion() const { return m_formatVersion; }
    bool IsReading() const { return m_reading; }
    const QString& RealFilePath() const { return m_realPath; }
    void SetRealFilePath(const QString& path) { m_realPath = path; }

    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    // Records a failure; the first one is kept.
    void Fail(const QString& why);
    // Whether the first failure was in the bytes themselves: the binary
    // framing ends early or overruns, or a checksum does not match. Any
    // other failure refuses what a whole file holds.
    bool Damaged() const { return m_damaged; }

    // Header and end of file.
    void WriteHeader(const FileHeader& header);
    bool ReadHeader(FileHeader& header);
    // Closes the file (binary end mark, JSON root) and returns its bytes.
    QByteArray Finish();
    // Writes Finish() to path through a temporary file renamed over it: the
    // previous file stays intact unless the whole write succeeds.
    bool SaveTo(const QString& path);
    // Whether the last SaveTo opened its file (a failure was then in writing it).
    bool SaveOpened() const { return m_saveOpened; }
    // Why SaveTo(path) would fail to open its file, or empty when it can
    // (tried with a temporary file that is removed again).
    static QString SaveProblem(const QString& path);

    // Modules and records. A record is opened by the first write after
    // WriteRecordStart, so a record nothing is written to is left out.
    void WriteModuleStart(const ModuleHeader& header);
    void WriteModuleEnd();
    void WriteRecordStart();
    void WriteEnd();
    int RecordsWritten() const { return m_moduleRecords; }

    // The next module: false at the end of the file or on failure.
    bool ReadModuleStart(ModuleHeader& header);
    void ReadModuleEnd();
    bool ReadRecordStart();
    void ReadRecordEnd();
    // Skips the unread rest of the open record.
    void ReadEnd();
    // Skips the open record on purpose: in JSON its unread fields are not
    // reported as unknown.
    void SkipRecord();
    void ReadToEnd(Scope scope);
    // JSON: the fields of the records and objects read that no reader took
    // (misspelt, or unknown to this version), one warning each, naming the
    // module, the record and the field.
    const QStringList& Warnings() const { return m_warnings; }
    void Warn(const QString& text) { m_warnings << text; }
    // True once the module was skipped to its end.
    bool ModuleSkipped() const { return m_moduleSkipped; }
    // The 1-based number of the record last opened in the module being read (0 before the first).
    int RecordNumber() const { return m_recordNumber; }

    // Values. A null name is an element of the open array. NaN and the
    // infinities are refused in both directions (the write or read fails
    // naming the field), except NaN through the optional forms.
    void WriteInt(const char* name, int v);
    void WriteFloat(const char* name, float v);
    void WriteDouble(const char* name, double v);
    void WriteOptionalDouble(const char* name, double v);
    void WriteBool(const char* name, bool v);
    void WriteString(const char* name, const QString& v);
    int ReadInt(const char* name);
    float ReadFloat(const char* name);
    double ReadDouble(const char* name);
    // A double whose NaN means "not set"; an infinity fails the read.
    double ReadOptionalDouble(const char* name);
    bool ReadBool(const char* name);
    // A text: one that breaks the text rule (TextRule.h) fails the read,
    // naming the field.
    QString ReadString(const char* name);
    // A text element of the open array, the list's index-th (from 0); a
    // failure names the list and the element.
    QString ReadListText(const char* list, int index);
    // A double of records from version threshold on, a float before it.
    double ReadFloatNowDouble(const char* name, int version, int threshold);

    // Nested objects (JSON only; nothing in the binary form).
    void WriteObjectStart(const char* name);
    void WriteObjectEnd();
    void ReadObjectStart(const char* name);
    void ReadObjectEnd();

    // Lists: the binary form writes the count first. ReadArrayStart bounds
    // the count by the bytes left (each element taking at least
    // minElementBytes) and reads a negative count as 0.
    void WriteArrayStart(const char* name, int count);
    void WriteArrayEnd();
    int ReadArrayStart(const char* name, int minElementBytes);
    void ReadArrayEnd();
    // An object element of the open array.
    void WriteElementStart();
    void WriteElementEnd();
    void ReadElementStart();
    void ReadElementEnd();

    // JSON values named by id (the JSON results of a result set). The unit
    // dimension of a double travels in its StorageName; the dimension
    // arguments are kept for the callers' sake. The JSON form stores values
    // in SI units, without their dimension. A writer of the binary form
    // fails: these have no binary layout.
    void WriteObjectStart(JsonNameID id, Dimension::Id);
    void WriteObjectEnd(Dimension::Id);
    void WriteArrayStart(JsonNameID id, Dimension::Id);
    void WriteArrayEnd(Dimension::Id);
    void WriteInt(JsonNameID id, int v);
    void WriteInt(int v); // an element of the open array
    void WriteDouble(const StorageName& name, double v, Dimension::Id);
    void WriteString(JsonNameID id, const QString& v);
    // A bool written as one of two texts.
    void WriteBool(JsonNameID id, bool v, const QString& yes, const QString& no);
    // Reading JSON: the open object has a member of this name (false for
    // the binary form).
    bool HasMember(const char* name) const;
    // Reading JSON: a member of the open object that is left unread on
    // purpose (not reported as unknown).
    void SkipMember(const char* name);

private:
    bool JsonOnly();
    void Touch();
    void ReadHeaderTexts(FileHeader& header);
    const rapidjson::Value* TakeJson(const char* name, bool (rapidjson::Value::*is)() const, const char* what);
    const rapidjson::Value* TakeJson(const char* name, bool (rapidjson::Value::*is)() const, const char* what,
                                     const QString& field);
    // A text, named field in messages.
    QString ReadText(const char* name, const QString& field);
    void FailDamaged(const QString& why);
    void PushJson(const rapidjson::Value* v);
    void FailShort();
    double ReadAnyDouble(const char* name);
    // A binary list count bounded by the bytes left (a negative one is 0).
    int BoundedCount(int count, int minElementBytes);
    // Turns the members that the objects just closed left unread into warnings.
    void WarnUnread(const QString& where);
    // Fails naming the field unless v is finite (or, when nanAllowed, NaN).
    bool CheckFinite(const char* name, double v, bool nanAllowed = false);
    // Binary files from format version 2 on carry checksums.
    bool HasChecksums() const { return !IsJson() && m_formatVersion >= 2; }
    // Appends the CRC-32 of the bytes written from position from on.
    void WriteChecksum(qsizetype from);
    // Whether the CRC-32 stored at position to is that of the bytes from
    // position from up to it (the caller made sure the bytes are there).
    bool ChecksumMatches(qsizetype from, qsizetype to) const;

    FileType m_type;
    bool m_reading;
    int m_formatVersion = kFileFormatVersion;
    QString m_realPath;
    QString m_error;
    bool m_damaged = false;
    QStringList m_warnings;
    QString m_moduleName; // JSON: of the module being read
    // JSON: the nested objects and lists being read, innermost last; a list
    // with its elements taken so far.
    struct JsonFrame
    {
        QString name;
        bool list = false;
        int taken = 0;
    };
    std::vector<JsonFrame> m_jsonFrames;
    // The frames of m_jsonFrames outside the record being read (its module's "Records").
    std::size_t m_recordFrames = 0;
    // Where in a list the reading stands, in messages: "element 1 of list
    // \"Points\" of \"LeftWater\""; empty outside every list.
    QString JsonPlace() const;
    // A field (or, unnamed, the list element) in messages, with its place in a list.
    QString PlacedField(const char* name) const;

    CBinaryWriter m_binOut;
    CBinaryReader m_binIn;
    std::unique_ptr<CJsonWriter> m_jsonOut;
    std::unique_ptr<CJsonReader> m_jsonIn;

    // writing
    qsizetype m_moduleFrame = -1;
    int m_moduleRecords = 0;
    bool m_recordPending = false;
    bool m_recordOpen = false;
    bool m_finished = false;
    bool m_saveOpened = false;
    qsizetype m_recordFrame = -1;
    // reading
    int m_moduleDepth = -1;
    int m_recordDepth = -1;
    int m_nextMember = 0;
    int m_recordNumber = 0;
    bool m_moduleSkipped = false;
};

} // namespace Pelix::FileIO
