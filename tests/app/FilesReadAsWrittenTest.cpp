// A data file is analysed as it is written or refused with the module,
// record and field named, through kerv_run_model: a documented value never
// crashes the run, a surcharge keeps the kind its record states, a code
// outside its list and a missing module are named.
#include "DataFileTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include "KervTestPaths.h"

using namespace DataFileTest;

namespace {

const QString kCantilever = QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json");
const QString kPropped = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json");

using Edit = std::function<void(QJsonObject&)>;

QJsonObject ReadModel(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Changes the records of a module in place.
void EditRecords(QJsonObject& model, const QString& module, const std::function<void(QJsonArray&)>& edit)
{
    QJsonObject m = model[module].toObject();
    QJsonArray records = m[QStringLiteral("Records")].toArray();
    edit(records);
    m[QStringLiteral("Records")] = records;
    model[module] = m;
}

// Sets a field of one record (a nested object's field through "Object.Field").
Edit SetField(const QString& module, int record, const QString& field, const QJsonValue& value)
{
    return [=](QJsonObject& model) {
        EditRecords(model, module, [&](QJsonArray& records) {
            QJsonObject r = records[record].toObject();
            const QStringList path = field.split(QLatin1Char('.'));
            if (path.size() == 1) {
                r[field] = value;
            } else {
                QJsonObject inner = r[path[0]].toObject();
                inner[path[1]] = value;
                r[path[0]] = inner;
            }
            records[record] = r;
        });
    };
}

Edit AddModule(const QString& name, int key, const QJsonArray& records, int version = 1)
{
    return [=](QJsonObject& model) {
        model[name] = QJsonObject{{"Key", key}, {"RecordVersion", version}, {"Records", records}};
    };
}

// Surcharges as this program writes them (record version 2).
Edit Surcharges(const QJsonArray& records) { return AddModule(QStringLiteral("Loads"), 205040, records, 2); }

class FilesReadAsWritten : public ::testing::Test
{
protected:
    // The model edited, written as a JSON file, run through kerv_run_model.
    ModelRun Run(const QString& base, const std::vector<Edit>& edits, const QString& results = {})
    {
        QJsonObject model = ReadModel(base);
        for (const Edit& edit : edits)
            edit(model);
        const QString path = dir.filePath(QStringLiteral("model.json"));
        WriteBytes(path, QJsonDocument(model).toJson());
        QStringList args{path};
        if (!results.isEmpty())
            args << results;
        return RunModel(args);
    }
    // The analysis's printed results alone: from the signs line to where it says what it saved.
    static std::string Results(const ModelRun& run)
    {
        const qsizetype at = run.output.indexOf(QLatin1String("Signs:"));
        EXPECT_GE(at, 0) << qPrintable(run.output);
        const QString results = run.output.mid(at);
        qsizetype end = results.indexOf(QLatin1String("Results saved"));
        if (end < 0)
            end = results.indexOf(QLatin1String("No results path"));
        return results.left(end).toStdString();
    }

    QTemporaryDir dir;
};

// Minimum equivalent fluid pressure on, with no records of its own: the
// stage takes the records the Analysis form gives a stage it turns the
// pressure on for (one a material, a 5000 Pa/m), and analyses as a file that
// gives them.
TEST_F(FilesReadAsWritten, MefpOnWithoutItsRecordsAnalysesAsWithTheFormsRecords)
{
    const Edit on = SetField(QStringLiteral("Stages"), 1, QStringLiteral("Analysis.Mefp"), 1);
    const ModelRun bare = Run(kCantilever, {on});
    ASSERT_EQ(bare.exitCode, 0) << qPrintable(bare.output);
    const ModelRun given = Run(kCantilever, {on, SetField(QStringLiteral("Stages"), 1, QStringLiteral("Mefp"),
                                                          QJsonArray{QJsonObject{{"ALeft", 5000}, {"ARight", 5000}}})});
    ASSERT_EQ(given.exitCode, 0) << qPrintable(given.output);
    EXPECT_EQ(Results(bare), Results(given));
}

// A surcharge's kind is the one its record states, whatever its offset; a
// record that leaves it out takes it from its offset. A strip without an
// offset, or a kind outside 0 and 1, is refused naming the field.
TEST_F(FilesReadAsWritten, ASurchargeKeepsTheKindItsRecordStates)
{
    const QJsonObject load{{"StageIn", 1}, {"LoadSide", 0}, {"LevelLoad", 0}, {"VertLoadIntensity", 20000}};
    const auto with = [&load](const QJsonObject& fields) {
        QJsonObject record = load;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            record[it.key()] = it.value();
        return Surcharges({record});
    };
    const QJsonObject strip{{"OffsetLoad", 2}, {"WidthLoad", 3}, {"Ks", 1}};
    QJsonObject statedUniform = strip;
    statedUniform["IsUniformLoad"] = 1;
    QJsonObject statedStrip = strip;
    statedStrip["IsUniformLoad"] = 0;

    const ModelRun uniform = Run(kPropped, {with({{"IsUniformLoad", 1}})});
    ASSERT_EQ(uniform.exitCode, 0) << qPrintable(uniform.output);
    const QString saved = dir.filePath(QStringLiteral("saved.json"));
    const ModelRun uniformWithOffset = Run(kPropped, {with(statedUniform)}, saved);
    ASSERT_EQ(uniformWithOffset.exitCode, 0) << qPrintable(uniformWithOffset.output);
    EXPECT_EQ(Results(uniformWithOffset), Results(uniform)) << "analysed as the uniform load it states";
    const QJsonObject kept = ReadModel(saved)["Loads"].toObject()["Records"].toArray()[0].toObject();
    EXPECT_EQ(kept["IsUniformLoad"].toInt(), 1);
    EXPECT_EQ(kept["OffsetLoad"].toDouble(), 2.0);

    const ModelRun stated = Run(kPropped, {with(statedStrip)});
    ASSERT_EQ(stated.exitCode, 0) << qPrintable(stated.output);
    EXPECT_NE(Results(stated), Results(uniform));
    const ModelRun derived = Run(kPropped, {with(strip)});
    EXPECT_EQ(Results(derived), Results(stated)) << "a record without its kind is a strip by its offset";

    const struct
    {
        QJsonObject fields;
        const char* finding;
    } refused[] = {
        {{{"IsUniformLoad", 0}, {"WidthLoad", 3}, {"Ks", 1}},
         "ERROR : Surcharge 1 (a strip): Offset -1 m is out of range"},
        {{{"IsUniformLoad", 0}, {"OffsetLoad", 2}, {"Ks", 1}}, "ERROR : Surcharge 1 (a strip): Width -1 m is out of range"},
        {{{"IsUniformLoad", 2}}, "ERROR : Surcharge 1: IsUniformLoad is 2, which is not one of its codes 0 (strip), 1 (uniform)"},
    };
    for (const auto& c : refused) {
        const ModelRun run = Run(kPropped, {with(c.fields)});
        SCOPED_TRACE(c.finding);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.finding))) << qPrintable(run.output);
    }
}

// Every code and byte field outside its documented values is refused: by the
// reader (a value no byte holds, a unit or a stability option), naming the
// file, module, record and field, or by the data check, naming the item and
// the field with its codes.
TEST_F(FilesReadAsWritten, CodesOutsideTheirListsAreRefusedNamingTheField)
{
    const QString stages = QStringLiteral("Stages");
    const QString materials = QStringLiteral("Materials");
    const QString nodes = QStringLiteral("Node Generation");
    const QJsonArray metric{QJsonObject{{"Dimension", 1}, {"Unit", 1}}};
    const struct
    {
        const char* what;
        Edit edit;
        const char* finding;
    } cases[] = {
        {"integral bridge 2", SetField(stages, 1, "Analysis.IntegralBridgeCalcs", 2),
         "ERROR : Stage 1: Analysis.IntegralBridgeCalcs is 2, which is not one of its codes 0 (off), 1 (on)"},
        {"integral bridge 257 (no wrap to 1)", SetField(stages, 1, "Analysis.IntegralBridgeCalcs", 257),
         "module \"Stages\", record 2: field \"IntegralBridgeCalcs\" holds 257, outside 0 to 255"},
        {"peak winter", SetField(stages, 1, "Analysis.PeakWinter", 2),
         "ERROR : Stage 1: Analysis.PeakWinter is 2, which is not one of its codes 0 (peak summer), 1 (peak winter)"},
        {"seismic", SetField(stages, 1, "Seismic.DoSeismic", 2),
         "ERROR : Stage 1: Seismic.DoSeismic is 2, which is not one of its codes 0 (off), 1 (on)"},
        {"toe", SetField(nodes, 0, "OverrideToeLevel", 2),
         "ERROR : Node generation data: OverrideToeLevel is 2, which is not one of its codes"},
        {"soil type", SetField(materials, 0, "IBCohesive", 2),
         "ERROR : Material 1 (Medium dense sand): IBCohesive is 2, which is not one of its codes 0 (granular), 1 "
         "(cohesive)"},
        {"shape factor", SetField(materials, 0, "ShapeFac", 2), "Shape factor 2 is out of range"},
        {"collapse mechanism",
         AddModule(QStringLiteral("Stability Options"), 205150, {QJsonObject{{"CollapseMechanism", 9}}}),
         "module \"Stability Options\", record 1: field \"CollapseMechanism\" holds 9, not one of its codes -1, 0, 1"},
        {"a unit past its list", AddModule(QStringLiteral("Units"), 200020, {QJsonObject{{"Dimension", 2}, {"Unit", 9}}}),
         "module \"Units\", record 1: field \"Unit\" holds 9, outside the units 0 to 3 of dimension 2"},
        {"a negative unit", AddModule(QStringLiteral("Units"), 200020, {QJsonObject{{"Dimension", 2}, {"Unit", -1}}}),
         "module \"Units\", record 1: field \"Unit\" holds -1, outside the units 0 to 3 of dimension 2"},
        {"a dimension without units",
         AddModule(QStringLiteral("Units"), 200020, {metric[0], QJsonObject{{"Dimension", 99}, {"Unit", 0}}}),
         "module \"Units\", record 2: field \"Dimension\" holds 99, which is not a dimension with units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelRun run = Run(kCantilever, {c.edit});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.finding))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Signs:"))) << "nothing analysed";
    }
}

// A JSON model without one of the modules it needs is refused, naming it.
TEST_F(FilesReadAsWritten, AMissingModuleIsNamed)
{
    for (const char* module : {"Materials", "Node Generation", "Stages"}) {
        SCOPED_TRACE(module);
        const ModelRun run = Run(kCantilever, {[module](QJsonObject& m) { m.remove(QLatin1String(module)); }});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QStringLiteral("the module \"%1\" is missing").arg(QLatin1String(module))))
            << qPrintable(run.output);
    }
}

} // namespace
