// docs/file-format.md lists every record's fields as the records' Transfer
// functions describe them. The test fails when the two disagree; run it
// with KERV_UPDATE_DOCS=1 to rewrite the tables from the code.
#include "platform/data/VekCurve.h"
#include "platform/data/VekKervFactSafetyValues.h"
#include "platform/data/VekKervIntegralBridgeData.h"
#include "platform/data/VekKervIntegralBridgeResults.h"
#include "platform/data/VekKervMaterial.h"
#include "platform/data/VekKervMefp.h"
#include "platform/data/VekKervNodeGenParam.h"
#include "platform/data/VekKervResult.h"
#include "platform/data/VekKervSetResult.h"
#include "platform/data/VekKervStabilityResult.h"
#include "platform/data/VekKervStage.h"
#include "platform/data/VekKervStrut.h"
#include "platform/data/VekKervWallLoad.h"
#include "platform/data/VekPartialFactorSet.h"
#include "platform/data/VekSurcharge.h"
#include "platform/data/VekTolvanAnalysisOptions.h"
#include "platform/data/VekVersion.h"
#include "platform/fileio/FieldDescriber.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

using namespace Pelix::Data;
using Pelix::FileIO::DescribeRecord;
using Pelix::FileIO::RecordDescription;

namespace {

const QString kBegin = QStringLiteral("<!-- Generated from the records' Transfer functions by FileFormatDocTest: do not edit. -->\n");
const QString kEnd = QStringLiteral("<!-- End of the generated record tables. -->\n");

struct ModuleRecord
{
    const char* modules; // the modules whose records these are
    std::function<RecordDescription()> describe;
};

template <class T> std::function<RecordDescription()> Describe(int latestVersion)
{
    return [latestVersion] { return DescribeRecord<T>(latestVersion); };
}

const ModuleRecord kModuleRecords[] = {
    {"\"Version\"", Describe<VekVersion>(1)},
    {"\"Materials\"", Describe<VekKervMaterial>(VekKervMaterial::c_iVers)},
    {"\"Struts\"", Describe<VekKervStrut>(VekKervStrut::c_iVers)},
    {"\"Loads\"", Describe<VekSurcharge>(VekSurcharge::c_iVers)},
    {"\"WallLoads\"", Describe<VekKervWallLoad>(VekKervWallLoad::c_iVers)},
    {"\"Stages\"", Describe<VekKervStage>(VekKervStage::c_iVers)},
    {"\"Kerv Results\" (binary form)", Describe<VekKervSetResult>(VekKervSetResult::c_iVers)},
    {"\"Partial Factor Sets\"", Describe<VekPartialFactorSet>(1)},
    {"\"Node Generation\"", Describe<VekKervNodeGenParam>(VekKervNodeGenParam::c_iVers)},
    {"\"Integral Bridge Data\"", Describe<VekKervIntegralBridgeData>(VekKervIntegralBridgeData::c_iVers)},
    {"\"Stability Options\"", Describe<VekTolvanAnalysisOptions>(VekTolvanAnalysisOptions::c_iVers)},
    {"\"K DH Curves\", \"R DH Curves\" (read only)", Describe<VekCurve>(1)},
    {"\"Results\" (read only)", Describe<VekKervResult>(VekKervResult::c_iVers)},
    {"\"PartialFactors\" (read only)", Describe<VekKervFactSafetyValues>(1)},
    {"\"IBResults\" (read only)", Describe<VekKervIntegralBridgeResults>(1)},
    {"\"Stability Results\" (read only)", Describe<VekKervStabilityResult>(2)},
    {"\"Mefp\" (read only: a list \"Mefp\" of these per record)", Describe<VekKervMefp>(1)},
};

QString Table(const RecordDescription& record)
{
    QString text = QStringLiteral("| Field | Type | Unit | Default | Since |\n|---|---|---|---|---|\n");
    for (const auto& f : record.fields)
        text += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                    .arg(f.name, f.type, f.unit.isEmpty() ? QStringLiteral("–") : f.unit,
                         f.defaultText.isEmpty() ? QStringLiteral("–") : f.defaultText)
                    .arg(f.sinceVersion);
    return text;
}

// The generated part of the document: one table per module record, then
// one per nested entity class, each class once.
QString GeneratedTables()
{
    QString text = kBegin;
    QStringList described;
    std::vector<Pelix::FileIO::NestedRecord> nested;
    for (const ModuleRecord& m : kModuleRecords) {
        const RecordDescription record = m.describe();
        described << record.className;
        nested.insert(nested.end(), record.nested.begin(), record.nested.end());
        text += QStringLiteral("\n#### `%1`: %2, record version %3\n\n")
                    .arg(record.className, QString::fromUtf8(m.modules))
                    .arg(record.latestVersion);
        text += Table(record);
    }
    text += QStringLiteral("\n### Nested records\n");
    for (std::size_t i = 0; i < nested.size(); ++i) {
        if (described.contains(nested[i].first))
            continue;
        const RecordDescription record = nested[i].second();
        described << record.className;
        nested.insert(nested.end(), record.nested.begin(), record.nested.end());
        text += QStringLiteral("\n#### `%1`\n\n").arg(record.className);
        text += Table(record);
    }
    text += kEnd;
    return text;
}

TEST(FileFormatDoc, RecordTablesMatchTheCode)
{
    const QString path = QStringLiteral(KERV_SOURCE_DIR "/docs/file-format.md");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString doc = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype begin = doc.indexOf(kBegin);
    const qsizetype end = doc.indexOf(kEnd);
    ASSERT_TRUE(begin >= 0 && end > begin) << "docs/file-format.md has no generated record tables";
    const QString generated = GeneratedTables();
    const QString written = doc.mid(begin, end + kEnd.size() - begin);
    if (written != generated && qEnvironmentVariableIsSet("KERV_UPDATE_DOCS")) {
        doc.replace(begin, written.size(), generated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        file.write(doc.toUtf8());
        return;
    }
    EXPECT_EQ(written.toStdString(), generated.toStdString())
        << "docs/file-format.md and the records differ: run this test with KERV_UPDATE_DOCS=1 to rewrite the tables";
}

} // namespace
