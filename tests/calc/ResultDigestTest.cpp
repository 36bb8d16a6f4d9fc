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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "2d5e6624e32c41dd1b5963dbad8560b1170ad5a81590cbc98419c1e7cb3b038f"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "3c0048b311e92a63fc9e76ab0f4eab0e736753703efc317c380fba101aa26851"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "01b7030b8e9b219758772d16989b03b59c67b7ca645d8505bdfbe8e3b60e4217"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "60a1b56c770c308342f288382c1c6c9785b399d6ee7b2ac65408dfdfc703a6db"},
        {"design job", DesignJobResults, "4542c7c75665592be397fbd10a055a45be9aea7ab8554a843fcda911c35518ab"},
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
