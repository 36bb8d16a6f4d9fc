// File Open in the program window reads a data file as it is written, or
// says what it refuses: minimum equivalent fluid pressure on without records
// analyses, a code outside its list stops Analyse naming the field, and a
// model without a module it needs does not open, naming it.
#include "ShellFixture.h"

#include "common/PromptLog.h"
#include "platform/gui/ViewRegistry.h"
#include "shell/KvdcalView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// The cantilever example edited, written next to the program's model.
QString WriteCantilever(ShellFixture& f, const QString& name, const std::function<void(QJsonObject&)>& edit)
{
    QFile source(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QJsonObject model = QJsonDocument::fromJson(source.readAll()).object();
    edit(model);
    const QString path = f.dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(model).toJson());
    return path;
}

// Sets a field of stage 1's analysis settings.
std::function<void(QJsonObject&)> StageOneAnalysis(const char* field, int value)
{
    return [=](QJsonObject& model) {
        QJsonObject stages = model["Stages"].toObject();
        QJsonArray records = stages["Records"].toArray();
        QJsonObject stage = records[1].toObject();
        QJsonObject analysis = stage["Analysis"].toObject();
        analysis[QLatin1String(field)] = value;
        stage["Analysis"] = analysis;
        records[1] = stage;
        stages["Records"] = records;
        model["Stages"] = stages;
    };
}

// Opens the file in the window, its notes kept quiet.
CKervDoc* OpenQuietly(ShellFixture& f, const QString& path)
{
    PromptLog quiet;
    return f.app.OpenDocumentFile(path);
}

} // namespace

TEST(FilesReadAsWrittenInWindow, MefpOnWithoutRecordsAnalyses)
{
    ShellFixture f(false);
    CKervDoc* doc = OpenQuietly(f, WriteCantilever(f, "mefp.json", StageOneAnalysis("Mefp", 1)));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ModelData().m_stages[1].m_vMefp.size(), doc->ModelData().m_materials.size());
    ASSERT_TRUE(f.Analyse());
    EXPECT_FALSE(doc->ModelData().m_setResults.empty());
    doc->SetModifiedFlag(false);
}

TEST(FilesReadAsWrittenInWindow, ACodeOutsideItsListStopsAnalyseNamingTheField)
{
    ShellFixture f(false);
    CKervDoc* doc = OpenQuietly(f, WriteCantilever(f, "bridge.json", StageOneAnalysis("IntegralBridgeCalcs", 2)));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(*doc, KvdcalView::Title()));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->LogText().isEmpty(); }, kPatientWaitMs));
    EXPECT_EQ(view->CheckStatus(), 1);
    EXPECT_TRUE(view->LogText().contains(
        "ERROR : Stage 1: Analysis.IntegralBridgeCalcs is 2, which is not one of its codes 0 (off), 1 (on)"))
        << view->LogText().toStdString();
    EXPECT_TRUE(doc->ModelData().m_setResults.empty());
    doc->SetModifiedFlag(false);
}

TEST(FilesReadAsWrittenInWindow, AModelWithoutAModuleItNeedsDoesNotOpen)
{
    ShellFixture f(false);
    const QString path = WriteCantilever(f, "nostages.json", [](QJsonObject& m) { m.remove("Stages"); });
    PromptLog log;
    EXPECT_EQ(f.app.OpenDocumentFile(path), nullptr);
    EXPECT_TRUE(f.app.Documents().empty());
    EXPECT_TRUE(log.Messages().join('\n').contains("the module \"Stages\" is missing")) << qPrintable(log.Messages().join('\n'));
}
