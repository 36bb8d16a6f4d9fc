// The three roads to an analysis, the window's "Solution Progress" view, the
// automation object's Analyse and kerv_run_model, accept and refuse the same
// models.
#include "AutomationTestHost.h"

#include "shell/KvdcalView.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KervTestPaths.h"

namespace {

const QString kMinimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");

// The window: the document opened as the program opens it, nodes generated
// as Analyse does, and the progress view's check.
bool WindowAccepts(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        doc.GenerateNodes();
    QWidget frame;
    KvdcalView* view = new KvdcalView(&doc, &frame);
    view->OnInitialUpdate();
    return view->CheckStatus() != 1;
}

bool AutomationAccepts(const QString& path)
{
    AutomationTestHost host;
    CKervComAuto automation(host);
    EXPECT_EQ(automation.Open(path), 0);
    try {
        automation.Analyse(0);
        return true;
    } catch (const KervAutomationError&) {
        return false;
    }
}

bool RunnerAccepts(const QString& path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KERV_BINARY_DIR "/examples/kerv_run_model"), {path});
    EXPECT_TRUE(process.waitForFinished(120000));
    return !QString::fromUtf8(process.readAll()).contains(QLatin1String("Must correct errors before proceeding"));
}

TEST(AnalysisRoads, AcceptAndRefuseTheSameModels)
{
    QFile minimalFile(kMinimal);
    ASSERT_TRUE(minimalFile.open(QIODevice::ReadOnly));
    const QByteArray minimal = minimalFile.readAll();
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        bool accepted;
    };
    const Case cases[] = {
        {"the minimal cantilever", "", "", true},
        {"K0 left out", R"("Kref": 0.5, )", "", false},
        {"soil model code 3", R"("Analysis": { "BoundaryDistLeft": 20)", R"("Analysis": { "AnalysisMethod": 3, "BoundaryDistLeft": 20)", false},
        {"a layer of a material that does not exist (mended on load)", R"("Material": { "Ref": 1 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
         R"("Material": { "Ref": 7 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
         true},
        {"no boundary distance", R"("Analysis": { "BoundaryDistLeft": 20)", R"("Analysis": { "BoundaryDistLeft": 0)", false},
        {"negative phi", R"("Phi": 30,)", R"("Phi": -5,)", false},
        {"toe above the wall top", R"("UserToeLevel": -7)", R"("UserToeLevel": 3)", false},
        {"a dig below the toe", R"({ "TopLevel": -2, "Material")", R"({ "TopLevel": -9, "Material")", false},
        {"a negative unit weight", R"("UnitWeight": 19000)", R"("UnitWeight": -19000)", false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = minimal;
        if (*c.from) {
            ASSERT_GE(bytes.count(c.from), 1);
            bytes.replace(bytes.indexOf(c.from), qsizetype(std::strlen(c.from)), c.to);
        }
        const QString path = dir.filePath(QStringLiteral("model.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(WindowAccepts(path), c.accepted) << "window";
        EXPECT_EQ(AutomationAccepts(path), c.accepted) << "automation";
        EXPECT_EQ(RunnerAccepts(path), c.accepted) << "kerv_run_model";
    }
}

} // namespace
