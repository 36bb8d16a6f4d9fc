// Every result and iteration line of the benchmark walls, held to a digest
// of a run known to be right: rearranging the engine's work must not move a
// single bit of what it reports.
#include "BenchmarkModels.h"

#include "platform/fileio/DataFile.h"

#include <Eigen/Core>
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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "fa29642bea38d57f1829764ee4be0ff059fb077c194e2ea3bd6df6bd8fc1c9ff"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "eef3af5ac02ca469a6f50da4c02ea5f908c5946439f3361ed3a03b69a0fad255"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "faccfe172b5e0a14827486508fb76c12cd0b72b692661abde8e806209c3a6248"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "034ecf4e7ed301de27beb9816d9b7f521368ee98641d79ff4bf54c4508875469"},
        {"design job", DesignJobResults, "54dbab979b4945ceef4b305ad72c505d0e880fa3be534a737734670aea7a4ddd"},
    };
    // Eigen sizes its blocks by the caches it finds on the processor; the engine must give the same bits
    // whatever they are: as this processor's are, and as two others' would be.
    const struct { const char* caches; std::ptrdiff_t l1, l2, l3; } machines[] = {
        {"this processor's caches", 0, 0, 0},
        {"caches of 32 KiB, 512 KiB, 256 MiB", 32 << 10, 512 << 10, 256 << 20},
        {"caches of 32 KiB, 256 KiB, 8 MiB", 32 << 10, 256 << 10, 8 << 20}};
    for (const auto& machine : machines)
        for (const DigestCase& c : cases) {
            if (machine.l1 > 0)
                Eigen::setCpuCacheSizes(machine.l1, machine.l2, machine.l3);
            const KervData model = c.run();
            for (size_t k = 0; k < model.m_setResults.size(); ++k)
                for (size_t s = 0; s < model.m_setResults[k].m_vResults.size(); ++s) {
                    const Pelix::Data::VekKervResult& r = model.m_setResults[k].m_vResults[s];
                    RecordProperty(std::string(c.name) + " set " + std::to_string(k) + " stage " + std::to_string(s),
                                   std::to_string(r.m_nError) + "/" + std::to_string(r.m_nNumIt));
                }
            EXPECT_EQ(ResultDigest(model).toStdString(), c.digest) << c.name << ", " << machine.caches;
        }
    CKervAnalysis::DataFileDir.clear();
}

} // namespace
