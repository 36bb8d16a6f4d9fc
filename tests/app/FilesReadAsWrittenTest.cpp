// A data file is analysed as it is written or refused with the module,
// record and field named, through kerv_run_model: a documented value never
// crashes the run, a surcharge keeps the kind its record states, a code
// outside its list and a missing module are named.
#include "DataFileTestSupport.h"

#include "platform/data/VekGlobal.h"

#include <QDir>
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

// Edits the header's program and file versions: a file as an older program wrote it.
Edit WrittenBy(const QString& version)
{
    return [=](QJsonObject& model) {
        QJsonObject header = model[QStringLiteral("Header")].toObject();
        header[QStringLiteral("ProgramVersion")] = version;
        header[QStringLiteral("FileVersion")] = version;
        model[QStringLiteral("Header")] = header;
    };
}

// Analysis with Eurocode 7 sets, one the user's own ("Mine") that applies its
// factor on effects of actions, with one field of that set as given.
std::vector<Edit> OwnFactorSet(const QString& field, const QJsonValue& value)
{
    QJsonObject set{{"Name", "Mine"},       {"Type", 1},           {"EffectsFactorUsed", true},
                    {"EffectsFactorAvailable", true}, {"EffectsFactor", 1.35}, {"UserDefined", true},
                    {"UseInAnalysis", true}};
    set[field] = value;
    return {SetField(QStringLiteral("Node Generation"), 0, QStringLiteral("FactorSetType"), 1),
            AddModule(QStringLiteral("Partial Factor Sets"), 205147, {set})};
}

// Values that would keep the program running for hours, or turn nonsense
// into a success, are refused before anything is analysed, naming the item,
// the field, its value and its range; no results are written and no file is
// made beside the model.
TEST_F(FilesReadAsWritten, ValuesThatRunForHoursOrMeanNothingAreRefusedNamingTheField)
{
    const QString minimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
    const QString stages = QStringLiteral("Stages");
    const QString nodes = QStringLiteral("Node Generation");
    QJsonArray factors;
    for (int i = 0; i < 46; ++i)
        factors.append(i == 0 ? 5e-324 : 1.0);
    QJsonArray noK0;
    for (int i = 0; i < 46; ++i)
        noK0.append(i == Pelix::VekGlobal::FactorK0 ? 0.0 : 1.0);
    const struct
    {
        const char* what;
        QString base;
        std::vector<Edit> edits;
        const char* finding;
    } cases[] = {
        {"a node limit of 30000 with a ratio that needs them", kPropped,
         {SetField(nodes, 0, "MaxNodes", 30000), SetField(nodes, 0, "ElementRatio", 1.0000001)},
         "Maximum number of nodes to generate (MaxNodes) 30000 is out of range (0 to 1000)"},
        {"a toe range of 2147483647 intervals", kCantilever,
         {SetField(nodes, 0, "VaryingToeLevel", 1), SetField(nodes, 0, "ToeRangeLevel", -12),
          SetField(nodes, 0, "ToeIntervals", 2147483647)},
         "Number of intervals in toe level range (ToeIntervals) 2147483647 is out of range (0 to 100)"},
        {"iterations without end and tolerances never met", kCantilever,
         {SetField(stages, 1, "Converge.MaxIterations", 2147483647), SetField(stages, 1, "Converge.DisplacementTolerance", 0),
          SetField(stages, 1, "Converge.PressureTolerance", 0)},
         "ERROR : Stage 1, convergence control (MaxIterations): Maximum number of iterations 2147483647 is out of range "
         "(1 to 100000)"},
        {"a pressure tolerance of 0", kCantilever, {SetField(stages, 1, "Converge.PressureTolerance", 0)},
         "ERROR : Stage 1, convergence control (PressureTolerance): Tolerance for pressure convergence 0 kPa is out of "
         "range (greater than 0 and at most 1000 kPa)"},
        {"a damping of 1e12", kCantilever, {SetField(stages, 1, "Converge.Damping", 1e12)},
         "ERROR : Stage 1, convergence control (Damping): Damping coefficient 1e+12 is out of range"},
        {"stage 0 water rising", minimal,
         {SetField(stages, 0, "LeftWater",
                   QJsonObject{{"Points", QJsonArray{QJsonObject{{"Level", -8}, {"Pressure", 50000}},
                                                     QJsonObject{{"Level", -3}, {"Pressure", 0}}}}})},
         "ERROR: Left piezometric data levels are not entered in descending order-(Stage 0)"},
        {"a factor on effects of actions of 0", kCantilever, OwnFactorSet(QStringLiteral("EffectsFactor"), 0),
         "ERROR : Partial factor set Mine: Factor on effects of actions 0 is out of range (0.01 to 100)"},
        {"a factor on effects of actions of -1", kCantilever, OwnFactorSet(QStringLiteral("EffectsFactor"), -1),
         "ERROR : Partial factor set Mine: Factor on effects of actions -1 is out of range (0.01 to 100)"},
        {"tan phi' divided by a denormal", kCantilever, OwnFactorSet(QStringLiteral("Factors"), factors),
         "ERROR : Partial factor set Mine: Soil: tan phi' (divides) 4.94065645841e-324 is out of range (0.01 to 100)"},
        {"a K0 factor of 0", kCantilever, OwnFactorSet(QStringLiteral("Factors"), noK0),
         "ERROR : Partial factor set Mine: K: at rest (K0) (multiplies) 0 is out of range (0.01 to 100)"},
        {"a node limit of 1000 with a ratio just above 1", kPropped,
         {SetField(nodes, 0, "MaxNodes", 1000), SetField(nodes, 0, "ElementRatio", 1.0000001)},
         "the element ratio 1.0000001 and the maximum element length 0.2 m need 15808 nodes; the limit is 1000"},
        {"water of negative weight", kCantilever, {SetField(stages, 0, "LeftWater.UnitWeight", -10000)},
         "ERROR : Water data, left side of stage 0: the unit weight of water (UnitWeight) -10 kN/m³ is out of range: it "
         "must be 0 or more"},
        {"a largest displacement increment of -1 m", kCantilever, {SetField(stages, 1, "Converge.MaxIncDisplacement", -1)},
         "ERROR : Stage 1, convergence control (MaxIncDisplacement): Maximum incremental displacement -1 m is out of "
         "range (greater than 0 and at most 10 m)"},
        {"a wall load installed in stage 0", kCantilever,
         {AddModule(QStringLiteral("WallLoads"), 205045,
                    {QJsonObject{{"StageIn", 0}, {"StageOut", -1}, {"LoadDistribution", 0}, {"TopLevel", 0}, {"Load", 50000}}}, 2)},
         "ERROR : Wall load 1 is installed in stage 0 (StageIn 0)"},
        {"a wall load installed and removed in stage 0", kCantilever,
         {AddModule(QStringLiteral("WallLoads"), 205045,
                    {QJsonObject{{"StageIn", 0}, {"StageOut", 0}, {"LoadDistribution", 0}, {"TopLevel", 0}, {"Load", 50000}}}, 2)},
         "ERROR : Wall load 1 is removed in stage 0 (StageOut), which does not follow its installation stage 0 (StageIn)"},
        {"a strut installed and removed in stage 0", kPropped,
         {SetField(QStringLiteral("Struts"), 0, "StageIn", 0), SetField(QStringLiteral("Struts"), 0, "StageOut", 0)},
         "ERROR : Strut 1 is removed in stage 0 (StageOut), which does not follow its installation stage 0 (StageIn)"},
        {"a strut removed in stage -2", kPropped, {SetField(QStringLiteral("Struts"), 0, "StageOut", -2)},
         "ERROR : Strut 1 is removed in stage -2 (StageOut), which does not follow its installation stage 1 (StageIn)"},
        {"a surcharge removed in the stage it is applied", kPropped,
         {Surcharges({QJsonObject{{"StageIn", 1}, {"StageOut", 1}, {"IsUniformLoad", 1}, {"VertLoadIntensity", 10000}}})},
         "ERROR : Surcharge 1 is removed in stage 1 (StageOut), which does not follow its installation stage 1 (StageIn)"},
    };
    const QString results = dir.filePath(QStringLiteral("results.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelRun run = Run(c.base, c.edits, results);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.finding))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Signs:"))) << "nothing analysed";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("model.json")})
            << "no results, no file beside the model";
    }
}

// A removal stage after the last stage means never removed, in a file of
// this program as in one of an older program: the item is analysed as never
// removed, and each such stage is named. To an older program a removal stage
// of 0 meant so too; a file of this program holding one is refused (as it is
// one of -2 or the installation stage, above).
TEST_F(FilesReadAsWritten, ARemovalStageAfterTheLastStageIsReadAsNeverAndSaid)
{
    const auto strut = [](int out) {
        return AddModule(QStringLiteral("Struts"), 205030,
                         {QJsonObject{{"StageIn", 1}, {"StageOut", out}, {"LevelStrut", -0.5}, {"Stiffness", 1e8}}}, 2);
    };
    const auto surcharge = [](int out) {
        return Surcharges({QJsonObject{{"StageIn", 1}, {"StageOut", out}, {"LoadSide", 0}, {"IsUniformLoad", 1},
                                       {"VertLoadIntensity", 10000}}});
    };
    const auto proppedStrutOut = [](int out) { return SetField(QStringLiteral("Struts"), 0, QStringLiteral("StageOut"), out); };
    const struct
    {
        const char* said;
        QString base;
        Edit edit, never; // the model's removal stage, and the same item never removed
        bool currentReads; // a file of this program reads it as never removed too
    } cases[] = {
        {"Strut 1: removal stage 0 read as -1 (never removed)", kPropped, proppedStrutOut(0), {}, false},
        {"Strut 1: removal stage 3 read as -1 (never removed)", kPropped, proppedStrutOut(3), {}, true},
        {"Strut 1: removal stage 3 read as -1 (never removed)", kCantilever, strut(3), strut(-1), true},
        {"Surcharge 1: removal stage 3 read as -1 (never removed)", kCantilever, surcharge(3), surcharge(-1), true},
        {"Surcharge 1: removal stage 2 read as -1 (never removed)", kCantilever, surcharge(2), surcharge(-1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<Edit> never;
        if (c.never)
            never.push_back(c.never);
        const ModelRun neverRun = Run(c.base, never);
        ASSERT_EQ(neverRun.exitCode, 0) << qPrintable(neverRun.output);
        const ModelRun older = Run(c.base, {WrittenBy(QStringLiteral("19.4.31.0")), c.edit});
        ASSERT_EQ(older.exitCode, 0) << qPrintable(older.output);
        EXPECT_TRUE(older.output.contains(QLatin1String(c.said))) << qPrintable(older.output);
        EXPECT_EQ(Results(older), Results(neverRun));
        const ModelRun current = Run(c.base, {c.edit});
        if (c.currentReads) {
            ASSERT_EQ(current.exitCode, 0) << qPrintable(current.output);
            EXPECT_TRUE(current.output.contains(QLatin1String(c.said))) << qPrintable(current.output);
            EXPECT_EQ(Results(current), Results(neverRun));
        } else {
            EXPECT_EQ(current.exitCode, 1) << qPrintable(current.output);
            EXPECT_FALSE(current.output.contains(QLatin1String("read as -1"))) << qPrintable(current.output);
        }
    }
    // The last stage itself removes the item: kept and analysed so.
    const ModelRun removedInLast = Run(kPropped, {surcharge(2)});
    ASSERT_EQ(removedInLast.exitCode, 0) << qPrintable(removedInLast.output);
    EXPECT_FALSE(removedInLast.output.contains(QLatin1String("read as -1"))) << qPrintable(removedInLast.output);
    EXPECT_NE(Results(removedInLast), Results(Run(kPropped, {surcharge(-1)})));
}

// An item never installed (StageIn -1) that keeps a removal stage, as
// deleting its installation stage leaves it: struts, surcharges and wall
// loads alike are read and analysed without it, each with the data check's
// warning, whichever stage removes it (the first and the last).
TEST_F(FilesReadAsWritten, AnItemNeverInstalledWithARemovalStageIsAnalysedWithoutItAndWarned)
{
    const auto strut = [](int out) {
        return AddModule(QStringLiteral("Struts"), 205030,
                         {QJsonObject{{"StageIn", 1}, {"StageOut", -1}, {"LevelStrut", -1}, {"Stiffness", 1e8}},
                          QJsonObject{{"StageIn", -1}, {"StageOut", out}, {"LevelStrut", -0.5}, {"Stiffness", 1e8}}},
                         2);
    };
    const auto surcharge = [](int out) {
        return Surcharges({QJsonObject{{"StageIn", -1}, {"StageOut", out}, {"LoadSide", 0}, {"IsUniformLoad", 1},
                                       {"VertLoadIntensity", 10000}}});
    };
    const auto wallLoad = [](int out) {
        return AddModule(QStringLiteral("WallLoads"), 205045,
                         {QJsonObject{{"Name", "P"}, {"StageIn", -1}, {"StageOut", out}, {"LoadDistribution", 0},
                                      {"TopLevel", -2}, {"Load", 20000}, {"LoadType", 40}}},
                         2);
    };
    const struct
    {
        const char* warning;
        std::function<Edit(int)> item;
    } kinds[] = {
        {"WARNING : Strut 2 has no installation stage", strut},
        {"WARNING : Surcharge 1 has no installation stage", surcharge},
        {"WARNING : Wall load 1 has no installation stage", wallLoad},
    };
    for (const auto& kind : kinds) {
        const ModelRun never = Run(kPropped, {kind.item(-1)});
        ASSERT_EQ(never.exitCode, 0) << qPrintable(never.output);
        for (const int out : {1, 2}) {
            SCOPED_TRACE(std::string(kind.warning) + ", removed in stage " + std::to_string(out));
            const ModelRun run = Run(kPropped, {kind.item(out)});
            ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
            EXPECT_EQ(run.output.count(QLatin1String(kind.warning)), 1) << qPrintable(run.output);
            EXPECT_EQ(run.output.count(QLatin1String("WARNING")), 1) << qPrintable(run.output);
            EXPECT_EQ(Results(run), Results(never));
        }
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
