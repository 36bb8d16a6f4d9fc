#pragma once

// Shared by the data-file tests: a model holding every kind of data, a
// writer of files with chosen modules and record versions (as older
// programs wrote them), and record-by-record comparison.
#include "app/KervDoc.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace DataFileTest {

KervData FullModel();

// One module: key, record version and a writer for each record.
struct Module
{
    int key;
    int version;
    std::vector<std::function<void(Pelix::FileIO::CDataFile&)>> records;
};

using Record = std::function<void(Pelix::FileIO::CDataFile&)>;

// A record holding an entity written with a record version.
template <class T> Record EntityRecord(const T& entity, int version)
{
    return [entity, version](Pelix::FileIO::CDataFile& f) { entity.Write(f, version); };
}

template <class T> std::vector<Record> EntityRecords(const std::vector<T>& entities, int version)
{
    std::vector<Record> records;
    for (const T& entity : entities)
        records.push_back(EntityRecord(entity, version));
    return records;
}

// A "Stages" module of one empty stage: a model file needs one.
Module OneStageModule();

// A whole file of the given modules, with the program version given and
// the file version given (the program version when empty), as that program wrote it.
QByteArray WriteFile(Pelix::FileIO::FileType type, const QString& programVersion, const std::vector<Module>& modules,
                     const QString& fileVersion = QString());

// Recomputes the checksums of a binary file of the current format whose
// bytes a test changed on purpose.
void ResealChecksums(QByteArray& bytes);

// A binary file of the current format cut into its parts: the header (with
// its checksum), each module (frame, body and checksum) in order, and the end
// frame; joined again, the file.
struct BinaryParts
{
    QByteArray header;
    std::vector<QByteArray> modules;
    QByteArray end;

    QByteArray Joined() const;
};
BinaryParts SplitBinary(const QByteArray& bytes);
// The key of a module of BinaryParts.
int ModuleKey(const QByteArray& module);

// The module keys (and record versions, counts) of a binary file, in order.
std::vector<Pelix::FileIO::ModuleHeader> ModuleFrames(const QByteArray& bytes);

// The record bytes of an entity, for comparing every field.
template <class T> QByteArray RecordBytes(const T& entity)
{
    Pelix::FileIO::CDataFile file(Pelix::FileIO::FileType::Binary);
    entity.Write(file);
    return file.Finish();
}

template <class T> void ExpectSameRecords(const std::vector<T>& a, const std::vector<T>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(RecordBytes(a[i]), RecordBytes(b[i])) << what << " " << i;
}

// Every part of the model that a file holds, compared record by record.
void ExpectSameModelData(const KervData& a, const KervData& b);

void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// kerv_run_model run on arguments: its exit code and what it printed.
struct ModelRun
{
    int exitCode;
    QString output;
};
ModelRun RunModel(const QStringList& args);

// The version this program writes into its files.
inline const QString kRunning = QString::fromLatin1(Pelix::Data::CProgTitles::c_szProgramVersion);

// Sets a run mode and restores the normal one when a test leaves.
struct RunModeGuard
{
    explicit RunModeGuard(AnalysisRunMode mode) { SetAnalysisRunMode(mode); }
    ~RunModeGuard() { SetAnalysisRunMode(AnalysisRunMode::Normal); }
};

// A document that opens files written as the given program version wrote them.
class OpenedFileTest : public ::testing::Test
{
protected:
    // Opens a file (binary unless told) written with the given modules; the document is kept.
    bool Open(const QString& version, const std::vector<Module>& modules,
              Pelix::FileIO::FileType type = Pelix::FileIO::FileType::Binary);
    KervData& Model() { return doc.ModelData(); }

    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// A JSON model read from a file, and written to one.
QJsonObject ReadJson(const QString& path);
void WriteJson(const QString& path, const QJsonObject& model);

// Applies a change to each object of an array field.
template <class Change> void EachOf(QJsonObject& owner, const QString& field, Change change)
{
    QJsonArray array = owner.value(field).toArray();
    for (QJsonValueRef value : array) {
        QJsonObject object = value.toObject();
        change(object);
        value = object;
    }
    owner[field] = array;
}

// Applies a change to each record of a module the model has.
template <class Change> void EachRecord(QJsonObject& model, const QString& module, Change change)
{
    if (!model.contains(module))
        return;
    QJsonObject m = model.value(module).toObject();
    EachOf(m, QStringLiteral("Records"), change);
    model[module] = m;
}

// Every level of the file format moved by dz metres, as a site datum moves them.
QJsonObject Shifted(QJsonObject model, double dz);

} // namespace DataFileTest
