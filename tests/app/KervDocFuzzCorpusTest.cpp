// The fuzz corpus of the document reader, replayed: every input is read
// without a crash (the sanitizer build checks the rest), and each input, read
// in its own form, gets as far as it was written to get, so that the fuzzer
// starts from every module.
#include "app/KervDoc.h"
#include "app/PelixHeader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include "KervTestPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

const QString kCorpus = QStringLiteral(KERV_SOURCE_DIR "/tests/app/fuzz-corpus");

// Where an input's read is meant to stop: at its end, read whole, or at its header.
enum class Reach { End, Header };

// Every input of the corpus and how far it was written to reach.
const std::map<QString, Reach> kReaches = {
    {QStringLiteral("full-model.json"), Reach::End},
    {QStringLiteral("full-model.kvd"), Reach::End},
    {QStringLiteral("old-format.kvd"), Reach::End},
    // The modules of older files: Nodes, Mefp, PlotList, Results, Stability
    // Results, both curve modules, IBResults and PartialFactors.
    {QStringLiteral("old-modules.kvd"), Reach::End},
    {QStringLiteral("json-root-number.json"), Reach::Header},
    {QStringLiteral("json-root-string.json"), Reach::Header},
};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

} // namespace

TEST(KervDocFuzzCorpus, EveryInputIsReadWithoutACrash)
{
    int inputs = 0;
    QDirIterator it(kCorpus, QDir::Files);
    while (it.hasNext()) {
        const QByteArray bytes = Bytes(it.next());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

// An input that stops before the module it was written to reach leaves the
// modules after it unfuzzed: a rule added to the reader can cut it short
// without a word.
TEST(KervDocFuzzCorpus, EveryInputReachesWhatItWasWrittenToReach)
{
    for (const QString& name : QDir(kCorpus).entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const auto reach = kReaches.find(name);
        ASSERT_NE(reach, kReaches.end()) << "the corpus input is not listed with how far it reaches";
        Pelix::FileIO::CDataFile file(Bytes(kCorpus + QLatin1Char('/') + name), Pelix::FileIO::CDataFile::TypeOfPath(name));
        file.SetRealFilePath(name);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        const bool header = Pelix::ReadPelixHeader(file, doc.ModelData());
        EXPECT_EQ(header, reach->second != Reach::Header) << qPrintable(file.Error());
        if (!header)
            continue;
        EXPECT_EQ(doc.ReadData(file), 1) << qPrintable(doc.ReadError());
        EXPECT_TRUE(doc.SkippedModules().isEmpty()) << qPrintable(doc.SkippedModules().join(QLatin1String(", ")));
    }
}
