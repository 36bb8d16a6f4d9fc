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
        {"springs, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelSprings); }, "ddf17e3d890e8fb7958d19f3949b657f75081d1d337c1fdcbc109dcb4710e77e"},
        {"springs, 300 nodes", [] { return StagedWallResults(300, CKervAnalysis::SoilModelSprings); }, "d763cc35f280b5c616982a442ae95129c34ec75d030abf20b541fb8c3fcfccba"},
        {"Mindlin, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelMindlin); }, "04e7c371faebe2a7acd50c0d66803940650b23b03eb76ecd8695d3ea4b31fa55"},
        {"ZENF, 100 nodes", [] { return StagedWallResults(100, CKervAnalysis::SoilModelZenf); }, "02a6a829566b3908565450d89e0a8c39f13af5fc5437a018476bc0fd3bac15e2"},
        {"design job", DesignJobResults, "932f8f0adacc9f6d113f14e9e6c8cf0aede3c5ece9ce05a4506eaaaa5628c489"},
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
