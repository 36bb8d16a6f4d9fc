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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "a00287ff7cbe27d0bff9dc6caafda3762255bfb7406f11254e5ea5c1cb4f22ec"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "a4e40524f16e7617e1a543706c5719a58344be561733a7752d259d24245a1588"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "8105b066898a99be3b15d5fee5c1f0deac872bf29643e96379a040120132b51d"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "e006aee85f9081f8cce5ca817de78951d86fb09b91795e484fa7b27bddc6e109"},
        {"design job", DesignJobResults, "59dfeff8fb9c98ceae1905a8cba1f2010248a278364a1bbeea4928c33f098f57"},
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
