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
    for (const Pelix::Data::VekKervSetResult& set : model.m_setResults) {
        file.WriteRecordStart();
        set.Write(file);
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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "9d818db27b2c5ddb321d8052dd93d81b7744e115fa0be940e9ee933fe206202c"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "96eba97f42fd3a18299516cd5dc150ee2c58f295f441a12828be28141f1b552c"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "e2da0e4d5f86cd1a1759c9c0944f610a374afdd0d0cfe1e1cf2c2e11e1e73d42"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "1c8a6545459203e0a1225742643a6d0c640c4b4a4f20b4a2d0065e40e5441bf0"},
        {"design job", DesignJobResults, "fc92584c7865be60dcae79f41404da13299fdb0bac645587f007e55e0e307dd7"},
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
