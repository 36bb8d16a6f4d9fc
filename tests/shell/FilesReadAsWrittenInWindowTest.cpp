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

// The cantilever example saved by the program as a binary file, its job title
// holding a NUL character.
QString WriteCantileverTitledWithNul(ShellFixture& f)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json")));
    Pelix::Data::CTitles titles = doc.ModelData().Titles();
    titles.m_sJobTitle = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    doc.ModelData().SetTitle(titles);
    const QString path = f.dir.filePath("title.kvd");
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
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

// File Open of a malformed file never crashes nor reads it as something else:
// the file is refused naming its fault (a whole file never called damaged),
// or, for a level far beyond any wall, opened with its nodes left
// ungenerated, naming the field.
TEST(FilesReadAsWrittenInWindow, AMalformedFileIsRefusedNamingItsFault)
{
    // Sets a field of the first record of a module.
    const auto firstRecord = [](const char* module, const char* field, const QJsonValue& value) {
        return [=](QJsonObject& model) {
            QJsonObject edited = model[module].toObject();
            QJsonArray records = edited["Records"].toArray();
            QJsonObject record = records[0].toObject();
            record[QLatin1String(field)] = value;
            records[0] = record;
            edited["Records"] = records;
            model[module] = edited;
        };
    };
    ShellFixture f(false);
    const QString lone = f.dir.filePath("lone.json");
    QFile file(lone);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1");
    file.close();
    const struct
    {
        const char* what;
        QString path;
        bool opens;
        const char* said;
    } cases[] = {
        {"a number as the whole text", lone, false, "the JSON text is not an object"},
        {"a rigid boundary far below any wall",
         WriteCantilever(f, "rigid.json", firstRecord("Node Generation", "RigidBoundaryLevel", -1e100)), true,
         "RigidBoundaryLevel -1e+100 m is out of range (-10000 to 10000 m)"},
        {"Materials under the key of Stages",
         WriteCantilever(f, "key.json",
                         [](QJsonObject& m) {
                             QJsonObject materials = m["Materials"].toObject();
                             materials["Key"] = 205050;
                             m["Materials"] = materials;
                         }),
         false, R"(module "Materials": the key is 205050, but a "Materials" module has the key 205020)"},
        {"a NUL in a material's name",
         WriteCantilever(f, "nul.json", firstRecord("Materials", "Name", QStringLiteral("Sand") + QChar(0) + "more")),
         false, R"(module "Materials", record 1: field "Name" holds a NUL character)"},
        {"a NUL in the job title of a binary file", WriteCantileverTitledWithNul(f), false,
         R"(text 1 of the header's field "Titles" holds a NUL character)"},
        {"a second node-generation record",
         WriteCantilever(f, "twice.json",
                         [](QJsonObject& m) {
                             QJsonObject module = m["Node Generation"].toObject();
                             QJsonArray records = module["Records"].toArray();
                             QJsonObject second = records[0].toObject();
                             second["UserToeLevel"] = -8;
                             records.append(second);
                             module["Records"] = records;
                             m["Node Generation"] = module;
                         }),
         false, R"(module "Node Generation": the module holds 2 records; a "Node Generation" module holds one)"},
    };
    for (const auto& c : cases) {
        PromptLog log;
        CKervDoc* doc = f.app.OpenDocumentFile(c.path);
        EXPECT_EQ(doc != nullptr, c.opens) << c.what;
        const QString said = log.Messages().join('\n');
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << c.what << ": " << qPrintable(said);
        EXPECT_FALSE(said.contains(QLatin1String("damaged"))) << c.what << ": " << qPrintable(said);
        if (doc) {
            EXPECT_EQ(doc->ModelData().m_stages[1].NumNodes(), 0) << c.what;
            doc->SetModifiedFlag(false);
        }
    }
}
