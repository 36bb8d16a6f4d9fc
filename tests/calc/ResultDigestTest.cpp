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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "b54cab1513719c421a6e4a62c314baadf08e7e6d6deeceffebeb1342614ba480"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "068e748b956d5ea0b04952d2c417ac5db74aaac4dd859401cfe3e14218f2a7d1"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "e0f3cc868b1aaa1a501d088d23e065160db270cfc01a74b7879a326b767db83a"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "ea21a14e6bdb7a410bdb237413958c753f45535648f16fa0904e6207fcc5083d"},
        {"design job", DesignJobResults, "6e77095bac45b9bf1fb7a8bf06e80a34e30e7f1a36643389743714b1ac1a7092"},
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
