// Every result and iteration line of the benchmark walls, held to a digest
// of a run known to be right: rearranging the engine's work must not move a
// single bit of what it reports.
#include "BenchmarkModels.h"

#include "platform/fileio/DataFile.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <functional>
#include "KervTestPaths.h"

namespace {

using Pelix::FileIO::CDataFile;
using Pelix::FileIO::FileType;

// SHA-256 of every result set in the binary record form, which keeps every
// float and double exactly.
QString ResultDigest(const KervData& model)
{
    CDataFile file(FileType::Binary);
    // The first file format: no checksums, so the digest holds the results alone.
    file.WriteHeader({QStringLiteral("Kerv"), QStringLiteral("0"), {}, {}, Pelix::FileIO::kFirstFileFormatVersion});
    file.WriteModuleStart({1, Pelix::FileIO::kLatestVersion, 0, QStringLiteral("Results")});
    // Record version 3, in which the digests were taken: the later stability
    // ground holds no analysis results.
    constexpr int kDigestRecordVersion = 3;
    for (const Pelix::Data::VekKervSetResult& set : model.m_setResults) {
        file.WriteRecordStart();
        set.Write(file, kDigestRecordVersion);
    }
    file.WriteModuleEnd();
    return QString::fromLatin1(QCryptographicHash::hash(file.Finish(), QCryptographicHash::Sha256).toHex());
}

// Runs factor set 0 of a staged wall into result set 0.
KervData StagedWallResults(int nodes, int soilModel)
{
    wallmodel::WallModel w = benchmodels::StagedWall(nodes, soilModel);
    CKervAnalysis analysis(nullptr, &w.model, 0, 0, false);
    analysis.Do();
    return w.model;
}

KervData DesignJobResults()
{
    wallmodel::WallModel w = benchmodels::ProppedExcavationJob();
    benchmodels::AnalyseJob(w.model);
    return w.model;
}

struct DigestCase
{
    const char* name;
    std::function<KervData()> run;
    const char* digest;
};

TEST(ResultDigest, BenchmarkWallsGiveTheirKnownResults)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    const DigestCase cases[] = {
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "ecce0c67786c6865370411273e100f3ccd5116204ac86c215a88e92d11e1ca78"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "2c5c2d90a3b93a83b89b6df870cfa971a9ec13df3031a8e83f542598570f5709"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "8e4c42b647b75a3259ffdb276a71c9818019f09c0f05fdff537aff3fd4d0daab"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "0b0d9ffd1cac59b62f48e1a98e77bd60707b32420ecc60ffa716b069d18afc44"},
        {"design job", DesignJobResults, "be08800011cd7643e3640f51863eb8d4fef5cc3eae45ebf7f7c2181efcabb60a"},
    };
    for (const DigestCase& c : cases) {
        const KervData model = c.run();
        for (size_t k = 0; k < model.m_setResults.size(); ++k)
            for (size_t s = 0; s < model.m_setResults[k].m_vResults.size(); ++s) {
                const Pelix::Data::VekKervResult& r = model.m_setResults[k].m_vResults[s];
                RecordProperty(std::string(c.name) + " set " + std::to_string(k) + " stage " + std::to_string(s),
                               std::to_string(r.m_nError) + "/" + std::to_string(r.m_nNumIt));
            }
        EXPECT_EQ(ResultDigest(model).toStdString(), c.digest) << c.name;
    }
    CKervAnalysis::DataFileDir.clear();
}

} // namespace
