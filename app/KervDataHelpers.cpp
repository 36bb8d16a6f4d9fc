/*
 * Moves a Kerv document between memory and its data file, one helper object per module of the
 * file. On a read the header checks run on a module's key, name and record version, and
 * MakeKervReadHelper turns the key into the helper that fills the model. The helpers share one
 * CKervDocArgs, which holds the model and also what one module leaves for a later one: the old
 * node levels, the plot list and the set of keys already read. Order therefore matters: Nodes has
 * to come before Stages, Stages before the modules whose record index is a stage index, PlotList
 * before Results, and the result sets before IBResults. Values are stored only after a check of
 * Failed() in the helpers that build an item aside first.
 */
#include "app/KervDataHelpers.h"

#include "app/KervDocUIServices.h"
#include "calc/KervJSONDecorator.h"

#include <algorithm>
#include <map>

using Pelix::FileIO::CDataFile;
using namespace Pelix::Data;

namespace {

// The one table behind lookups both ways, key to name and name to key, so the names must stay
// distinct. JsonModuleKeyFitsName compares them exactly: changing a text here makes JSON files
// that carry the old text under that key fail to read. The map is built on the first call and
// returned by reference, so iterators taken from separate calls belong to the same map and may be
// compared.
const std::map<int, QString>& Descriptions()
{
    static const std::map<int, QString> descriptions = {
        {KervModuleKey::History, QStringLiteral("History")},
        {KervModuleKey::JsonSchema, QStringLiteral("JSON Schema")},
        {KervModuleKey::Version, QStringLiteral("Version")},
        {KervModuleKey::Units, QStringLiteral("Units")},
        {KervModuleKey::Nodes, QStringLiteral("Nodes")},
        {KervModuleKey::Materials, QStringLiteral("Materials")},
        {KervModuleKey::Struts, QStringLiteral("Struts")},
        {KervModuleKey::Loads, QStringLiteral("Loads")},
        {KervModuleKey::WallLoads, QStringLiteral("WallLoads")},
        {KervModuleKey::Stages, QStringLiteral("Stages")},
        {KervModuleKey::Mefp, QStringLiteral("Mefp")},
        {KervModuleKey::PlotList, QStringLiteral("PlotList")},
        {KervModuleKey::PartialFactors, QStringLiteral("PartialFactors")},
        {KervModuleKey::Results, QStringLiteral("Results")},
        {KervModuleKey::NodeGeneration, QStringLiteral("Node Generation")},
        {KervModuleKey::IntegralBridgeData, QStringLiteral("Integral Bridge Data")},
        {KervModuleKey::KDHCurves, QStringLiteral("K DH Curves")},
        {KervModuleKey::RDHCurves, QStringLiteral("R DH Curves")},
        {KervModuleKey::IBResults, QStringLiteral("IBResults")},
        {KervModuleKey::StabilityResults, QStringLiteral("Stability Results")},
        {KervModuleKey::KervResults, QStringLiteral("Kerv Results")},
        {KervModuleKey::PartialFactorSets, QStringLiteral("Partial Factor Sets")},
        {KervModuleKey::StabilityOptions, QStringLiteral("Stability Options")},
    };
    return descriptions;
}

// The file's program version is earlier than the version text.
bool WrittenBefore(const KervData& model, const char* version)
{
    return model.ProgTitles().CompareVersion(QString::fromLatin1(version), false) > 0;
}

// Stage indices in order, counted from 0: a model of three stages gives 0, 1, 2, and one without
// stages gives an empty list.
std::vector<int> AllStages(const KervData& model)
{
    std::vector<int> list(model.m_stages.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = static_cast<int>(i);
    return list;
}

} // namespace

// An unknown key comes back as its digits, so a message built from the result still names the
// module.
QString KervModuleDescription(int key)
{
    const auto it = Descriptions().find(key);
    return it == Descriptions().end() ? QString::number(key) : it->second;
}

bool JsonModuleKeyFitsName(CDataFile& file, const Pelix::FileIO::ModuleHeader& header)
{
    // Looks the name up first: key 205020 with the name "Struts" fails here, because that name
    // belongs to 205030.
    const auto named = std::find_if(Descriptions().begin(), Descriptions().end(),
                                    [&](const auto& entry) { return entry.second == header.description; });
    if (named != Descriptions().end() && named->first != header.key) {
        file.Fail(QStringLiteral("the key is %1, but a \"%2\" module has the key %3")
                      .arg(QString::number(header.key), header.description, QString::number(named->first)));
        return false;
    }
    // Then the key: 205030 with an unknown name passes the first test and fails here. A module
    // whose key and name are both unknown passes both tests.
    const auto keyed = Descriptions().find(header.key);
    if (keyed != Descriptions().end() && keyed->second != header.description) {
        file.Fail(QStringLiteral("the key %1 is the key of the \"%2\" module, not of one named \"%3\"")
                      .arg(header.key)
                      .arg(keyed->second, header.description));
        return false;
    }
    return true;
}

bool ModuleFrameReadable(CDataFile& file, const Pelix::FileIO::ModuleHeader& header, CKervDocArgs& args)
{
    const QString name = KervModuleDescription(header.key);
    // The insert tests and records the key in one step. CheckOldNodeCount later looks in the same
    // set to learn whether a Nodes module was present.
    if (!args.m_modulesRead.insert(header.key).second) {
        file.Fail(QStringLiteral("the file holds a second \"%1\" module (key %2); a file holds each module once")
                      .arg(name)
                      .arg(header.key));
        return false;
    }
    if (header.version < 1) {
        file.Fail(QStringLiteral("the record version is %1, below the first version of a \"%2\" module (1)")
                      .arg(header.version)
                      .arg(name));
        return false;
    }
    return true;
}

void WarnUnreadJsonModule(CDataFile& file, const Pelix::FileIO::ModuleHeader& header)
{
    file.Warn(QStringLiteral("module \"%1\": key %2 is not a module of this version; the module was skipped")
                  .arg(header.description, QString::number(header.key)));
}

// A new module needs its key in the enum, its name in Descriptions() and a case here. The helper
// keeps a reference to args, so args must outlive it.
std::unique_ptr<Pelix::FileIO::DataItemHelper> MakeKervReadHelper(int key, CKervDocArgs& args)
{
    switch (key) {
    case KervModuleKey::History: return std::make_unique<DataHelperHistory>(args);
    case KervModuleKey::JsonSchema: return std::make_unique<DataHelperJsonSchema>(args);
    case KervModuleKey::Version: return std::make_unique<KervVersionDataHelper>(args);
    case KervModuleKey::Units: return std::make_unique<DataHelperVekUnit>(args);
    case KervModuleKey::Nodes: return std::make_unique<KervNodesDataHelper>(args);
    case KervModuleKey::Materials: return std::make_unique<KervMaterialsDataHelper>(args);
    case KervModuleKey::Struts: return std::make_unique<KervStrutsDataHelper>(args);
    case KervModuleKey::Loads: return std::make_unique<KervLoadsDataHelper>(args);
    case KervModuleKey::WallLoads: return std::make_unique<KervWallLoadsDataHelper>(args);
    case KervModuleKey::Stages: return std::make_unique<KervStagesDataHelper>(args);
    case KervModuleKey::Mefp: return std::make_unique<KervMefpDataHelper>(args);
    case KervModuleKey::PlotList: return std::make_unique<KervPlotListDataHelper>(args);
    case KervModuleKey::PartialFactors: return std::make_unique<KervPartialFactorsDataHelper>(args);
    case KervModuleKey::Results: return std::make_unique<KervResultsDataHelper>(args);
    case KervModuleKey::NodeGeneration: return std::make_unique<KervNodeGenerationDataHelper>(args);
    case KervModuleKey::IntegralBridgeData: return std::make_unique<KervIntegralBridgeDataHelper>(args);
    // Both curve modules share one class; the key handed on decides in List() which of the two
    // curve lists is filled.
    case KervModuleKey::KDHCurves:
    case KervModuleKey::RDHCurves: return std::make_unique<KervCurvesDataHelper>(args, key);
    case KervModuleKey::IBResults: return std::make_unique<KervIBResultsDataHelper>(args);
    case KervModuleKey::StabilityResults: return std::make_unique<KervStabResultsDataHelper>(args);
    case KervModuleKey::KervResults: return std::make_unique<KervResultsMasterDataHelper>(args);
    case KervModuleKey::PartialFactorSets: return std::make_unique<KervPartialfactorsetsDataHelper>(args);
    case KervModuleKey::StabilityOptions: return std::make_unique<KervStabilityOptionsDataHelper>(args);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- base

KervItemHelper::KervItemHelper(CKervDocArgs& args, int key, bool records, int version)
    : m_args(args), m_key(key), m_description(KervModuleDescription(key)), m_records(records), m_version(version)
{
}

// Although const, this may change the model: Model() gives a non-const reference through the
// argument block. The List() of two result helpers goes through here, so merely asking for their
// list can create a set.
VekKervSetResult& KervItemHelper::FirstResultSet() const
{
    if (Model().m_setResults.empty())
        Model().m_setResults.emplace_back();
    return Model().m_setResults.front();
}

// Stays silent when there is no UI to show the text, as well as under automation.
void KervItemHelper::Tell(const QString& text) const
{
    if (m_args.m_pUI && !m_args.m_automation)
        m_args.m_pUI->MessageBox(text);
}

// Valid only once the stages have been read. A bad index does not fail the file: the record is
// skipped, and the caller returns as if it had been handled. The message counts from 1, so index 4
// in a model of four stages (0 to 3) is reported as stage 5.
bool KervItemHelper::CheckStageIndex(CDataFile& file, int index) const
{
    if (index >= 0 && index < static_cast<int>(Model().m_stages.size()))
        return true;
    file.SkipRecord();
    Tell(QStringLiteral("A \"%1\" record refers to stage %2, which the model does not have; the record is ignored.")
             .arg(GetDataDescription())
             .arg(index + 1));
    return false;
}

// ---------------------------------------------------------------- library modules

int DataHelperJsonSchema::WriteDataElement(CDataFile& file)
{
    file.WriteString("Schema", QStringLiteral("Kerv data file"));
    file.WriteInt("SchemaVersion", file.FormatVersion());
    return 1;
}

// The history lives in the argument block and not in the model.
int DataHelperHistory::GetNumDataItems() const { return m_args.m_pHistory->NumRecord(); }

int DataHelperHistory::WriteDataElementRecord(CDataFile& file, int i)
{
    const CHistory::Record& r = m_args.m_pHistory->GetRecord(i);
    // The same ISO format with milliseconds is used to parse the text on reading, so the two must
    // be changed together.
    file.WriteString("Time", r.m_time.toString(Qt::ISODateWithMs));
    file.WriteString("User", r.m_sUser);
    file.WriteString("Action", r.m_sAction);
    file.WriteString("Version", r.m_sVersion);
    file.WriteInt("Kind", r.m_nKind);
    file.WriteEnd();
    return 1;
}

int DataHelperHistory::ReadDataElementRecord(CDataFile& file, int, int)
{
    CHistory::Record r;
    r.m_time = QDateTime::fromString(file.ReadString("Time"), Qt::ISODateWithMs);
    r.m_sUser = file.ReadString("User");
    r.m_sAction = file.ReadString("Action");
    r.m_sVersion = file.ReadString("Version");
    r.m_nKind = file.ReadInt("Kind");
    // The record goes in just behind the last one, whatever its index in the file. m_historyRead
    // is raised only by a record read without failure, so a module with no records leaves it as it
    // was.
    if (!file.Failed()) {
        m_args.m_pHistory->SetRecord(m_args.m_pHistory->NumRecord(), r);
        m_args.m_historyRead = true;
    }
    return 1;
}

// One record per dimension with units: the dimension and the chosen unit.
int DataHelperVekUnit::GetNumDataItems() const { return static_cast<int>(Model().Units().Dimensions().size()); }

int DataHelperVekUnit::WriteDataElementRecord(CDataFile& file, int i)
{
    const int dimension = Model().Units().Dimensions()[static_cast<std::size_t>(i)];
    file.WriteInt("Dimension", dimension);
    file.WriteInt("Unit", Model().Units().GetCurSel(dimension));
    file.WriteEnd();
    return 1;
}

int DataHelperVekUnit::ReadDataElementRecord(CDataFile& file, int, int)
{
    const int dimension = file.ReadInt("Dimension");
    const int unit = file.ReadInt("Unit");
    // After a failed read the two numbers mean nothing and must not reach the unit tables.
    if (file.Failed())
        return 1;
    // A choice the model cannot show would be read as its metric one without a word.
    const int choices = static_cast<int>(Model().Units().Choices(dimension).size());
    // No choices at all means the dimension itself is wrong. This is tested first, since the unit
    // message would otherwise give the range 0 to -1. With three choices, a refused unit 3 is
    // reported as outside 0 to 2.
    if (choices == 0)
        file.Fail(QStringLiteral("field \"Dimension\" holds %1, which is not a dimension with units").arg(dimension));
    else if (!Model().Units().SetCurSel(dimension, unit))
        file.Fail(QStringLiteral("field \"Unit\" holds %1, outside the units 0 to %2 of dimension %3")
                      .arg(unit)
                      .arg(choices - 1)
                      .arg(dimension));
    return 1;
}

// ---------------------------------------------------------------- record versions

int KervMaterialsDataHelper::GetDataBinary() const { return OldFormat() ? 4 : VekKervMaterial::c_iVers; }
// The old format has a fixed record version for each of these modules, while the current format
// follows the class's c_iVers. The result is passed to the Write of each item, so raising c_iVers
// leaves the version of old-format records alone.
int KervStrutsDataHelper::GetDataBinary() const { return OldFormat() ? 1 : VekKervStrut::c_iVers; }
int KervLoadsDataHelper::GetDataBinary() const { return OldFormat() ? 1 : VekSurcharge::c_iVers; }
// Version 2 is the lowest that can stand here: below it a read takes the node levels from the
// Nodes module, which is never written.
int KervStagesDataHelper::GetDataBinary() const { return OldFormat() ? 2 : VekKervStage::c_iVers; }

int KervLoadsDataHelper::ReadDataElement(CDataFile& file, int count, int version)
{
    // Set before the records are read, so it is known even when the module holds none.
    m_args.m_loadsRecordVersion = version;
    return ReadRecords(file, count, version);
}

// ---------------------------------------------------------------- stages

void KervStagesDataHelper::Append(int index, VekKervStage&& stage)
{
    // Without the replacement, a file of three stages read into a document that already holds one
    // would give four. Only the first stage is replaced; later records are added at the end.
    if (index == 0 && !List().empty())
        List().front() = std::move(stage);
    else
        List().push_back(std::move(stage));
}

// The old node levels are applied in one pass after the last record, once every stage has its
// nodes.
int KervStagesDataHelper::ReadDataElement(CDataFile& file, int count, int version)
{
    const int result = ReadRecords(file, count, version);
    if (version < 2 && !file.Failed())
        ApplyOldNodeLevels();
    // This fills the list for files with no plot list of their own; a PlotList module read
    // afterwards clears it and builds it again.
    if (WrittenBefore(Model(), "17.8.5"))
        m_args.m_plotList = AllStages(Model());
    return result;
}

int KervStagesDataHelper::ReadDataElementRecord(CDataFile& file, int i, int version)
{
    KervListHelper::ReadDataElementRecord(file, i, version);
    // Picks the stage just stored, mirroring Append: record 0 is at the front, a later one at the
    // back. After a failure nothing was appended, so the test of Failed() must come first.
    if (version < 2 && !file.Failed())
        CheckOldNodeCount(file, i == 0 ? List().front() : List().back(), i);
    return 1;
}

// Files before stage version 2 kept one node list for all stages: the old
// "Nodes" module gives each stage's node levels, one per node. A module of
// another length than the nodes of a stage that has some is malformed and
// refused, at the stage's record.
void KervStagesDataHelper::CheckOldNodeCount(CDataFile& file, const VekKervStage& stage, int index) const
{
    // Asks m_modulesRead and not just n, because n is 0 both for a missing module and for an empty
    // one. With 12 nodes in the stage, an empty module fails the read, while a missing one passes
    // here and the nodes are dropped later.
    const std::size_t n = m_args.m_oldNodeRecords.size();
    if (!m_args.m_modulesRead.contains(KervModuleKey::Nodes) || stage.m_vNodes.empty() || stage.m_vNodes.size() == n)
        return;
    file.Fail(QStringLiteral("stage %1 has %2 nodes, but the old \"Nodes\" module holds %3 node level%4: a stage of "
                             "record version 1 takes the level of each of its nodes from it")
                  .arg(index)
                  .arg(stage.m_vNodes.size())
                  .arg(n)
                  .arg(n == 1 ? "" : "s"));
}

// Without the old "Nodes" module the stages' nodes have no levels and are dropped.
void KervStagesDataHelper::ApplyOldNodeLevels()
{
    const std::size_t n = m_args.m_oldNodeRecords.size();
    for (VekKervStage& stage : List()) {
        // A stage that passed CheckOldNodeCount with the module present has exactly n nodes or
        // none, so for it this changes nothing. Without the module n is 0 and the list is emptied.
        // The cut also keeps the index k below within the records.
        if (stage.m_vNodes.size() > n)
            stage.m_vNodes.resize(n);
        // Of the three values kept for each node, the third is its level.
        for (std::size_t k = 0; k < stage.m_vNodes.size(); ++k)
            stage.m_vNodes[k].m_dLevel = m_args.m_oldNodeRecords[k][2];
    }
}

// ---------------------------------------------------------------- result sets

int KervResultsMasterDataHelper::WriteDataElementRecord(CDataFile& file, int i)
{
    // Binary records use the set's own Write. The JSON form also needs the model's stages, which
    // the general list helper does not pass on.
    if (!file.IsJson())
        return KervListHelper::WriteDataElementRecord(file, i);
    KervJSONDecorator::WriteVekKervSetResultJson(file, Model().m_stages, List()[static_cast<std::size_t>(i)], false);
    file.WriteEnd();
    return 1;
}

int KervResultsMasterDataHelper::ReadJsonDataElementRecord(CDataFile& file, int i, int version)
{
    // Read into a local set and appended only on success, so a failed record leaves no half-filled
    // set in the model.
    VekKervSetResult set;
    JSONDecorator::ReadVekKervSetResultJson(file, set, false, version);
    file.ReadEnd();
    if (!file.Failed())
        Append(i, std::move(set));
    return 1;
}

// ---------------------------------------------------------------- plot list

int KervPlotListDataHelper::WriteDataElementRecord(CDataFile& file, int)
{
    // A 1 stands for "the stage at this position". One is written for each stage, so the list
    // written selects them all.
    file.WriteInt("Value", 1);
    file.WriteEnd();
    return 1;
}

int KervPlotListDataHelper::ReadDataElement(CDataFile& file, int count, int version)
{
    m_args.m_plotList.clear();
    const int result = ReadRecords(file, count, version);
    std::vector<int>& list = m_args.m_plotList;
    if (WrittenBefore(Model(), "19.0.0.9")) {
        list = AllStages(Model());
    } else {
        // Runs from the end down to entry 1, so an erase never shifts an entry still to be looked
        // at. Entry 0 is left alone because a 0 there is the index of the first stage. An empty
        // list ends the loop at once.
        for (std::size_t i = list.size(); i-- > 1;)
            if (list[i] == 0)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    file.ReadToEnd(Pelix::FileIO::Scope::Module);
    return result;
}

int KervPlotListDataHelper::ReadDataElementRecord(CDataFile& file, int i, int)
{
    const int value = file.ReadInt("Value");
    // A 1 becomes the record's own position; another value is kept as it stands, and a 0 is dealt
    // with afterwards in ReadDataElement.
    m_args.m_plotList.push_back(value == 1 ? i : value);
    return 1;
}

// ---------------------------------------------------------------- factor sets

bool KervPartialfactorsetsDataHelper::Skipped(const VekPartialFactorSet& set) const
{
    // Append takes nothing but the flag from a built-in set, and a set without a record keeps the
    // flag the model has. So a built-in set is written only when its flag is off.
    return Model().IsStandardPartialFactorSet(set.Name()) && set.m_bUseInAnalysis;
}

// Must use the same test as WriteDataElementRecord, or the count would differ from the records
// written. Of five sets, with two built-in ones in use, three are counted.
int KervPartialfactorsetsDataHelper::GetNumDataItemsToWrite() const
{
    return static_cast<int>(std::count_if(List().begin(), List().end(),
                                          [this](const VekPartialFactorSet& set) { return !Skipped(set); }));
}

int KervPartialfactorsetsDataHelper::WriteDataElementRecord(CDataFile& file, int i)
{
    // Here i runs over the whole list, skipped sets included, not over the records written.
    const VekPartialFactorSet& set = List()[static_cast<std::size_t>(i)];
    // Leaves before WriteEnd, so that a skipped set does not produce an empty record.
    if (Skipped(set))
        return 1;
    set.Write(file, GetDataBinary());
    file.WriteEnd();
    return 1;
}

// A set of the user's own is added without a look for one of the same name. For a built-in set the
// factors in the file are ignored, and one the model does not hold is dropped without a message.
void KervPartialfactorsetsDataHelper::Append(int, VekPartialFactorSet&& set)
{
    if (!Model().IsStandardPartialFactorSet(set.Name())) {
        List().push_back(std::move(set));
        return;
    }
    const auto it = std::find_if(List().begin(), List().end(),
                                 [&](const VekPartialFactorSet& s) { return s.Name() == set.Name(); });
    if (it != List().end())
        it->m_bUseInAnalysis = set.m_bUseInAnalysis;
}

// ---------------------------------------------------------------- older files

int KervNodesDataHelper::ReadDataElementRecord(CDataFile& file, int, int)
{
    // The binary values are single-precision floats without field names, read in file order. The
    // record is kept only when all three were read, since its position in the list is the node's
    // index.
    std::array<double, 3> record{};
    for (double& v : record)
        v = file.ReadFloat(nullptr);
    if (!file.Failed())
        m_args.m_oldNodeRecords.push_back(record);
    file.ReadEnd();
    return 1;
}

int KervNodesDataHelper::ReadJsonDataElementRecord(CDataFile& file, int, int)
{
    std::array<double, 3> record{};
    // JSON holds the same three values as an array of doubles, so the binary reading cannot serve
    // for it.
    file.ReadArrayStart("Values", 8);
    for (double& v : record)
        v = file.ReadDouble(nullptr);
    file.ReadArrayEnd();
    if (!file.Failed())
        m_args.m_oldNodeRecords.push_back(record);
    return 1;
}

int KervMefpDataHelper::ReadDataElementRecord(CDataFile& file, int i, int version)
{
    if (!CheckStageIndex(file, i))
        return 1;
    // Entries are gathered in a local list first, so a failed record leaves the stage as it was.
    // On success they are added behind those the stage already has.
    std::vector<VekKervMefp> entries;
    Pelix::FileIO::CFieldReader io(file, version);
    io.List("Mefp", entries, 48, [&](VekKervMefp& m) { VekKervMefp::Transfer(io, m); });
    if (!file.Failed()) {
        auto& list = Model().m_stages[static_cast<std::size_t>(i)].m_vMefp;
        list.insert(list.end(), entries.begin(), entries.end());
    }
    return 1;
}

int KervPartialFactorsDataHelper::ReadDataElements(CDataFile& file, int count, int version)
{
    KervElementHelper::ReadDataElements(file, count, version);
    // The factor values alone do not show whether a file supplied them, so the flag records that
    // this module was read.
    m_args.m_oldPartialFactorsRead = true;
    return 1;
}

int KervResultsDataHelper::ReadDataElement(CDataFile& file, int count, int version)
{
    // Records below version 3 are passed over unread; no result set is made and m_pOldResults
    // keeps its value.
    if (version < 3) {
        file.ReadToEnd(Pelix::FileIO::Scope::Module);
        return 0;
    }
    FirstResultSet();
    const int result = ReadRecords(file, count, version);
    if (m_args.m_pOldResults)
        *m_args.m_pOldResults = false;
    // Works on a copy, so the list in the argument block keeps its order and repeats. Sorting
    // comes first because std::unique removes only neighbouring repeats: 3, 0, 3, 1 becomes 0, 1,
    // 3.
    std::vector<int> plot = m_args.m_plotList;
    std::sort(plot.begin(), plot.end());
    plot.erase(std::unique(plot.begin(), plot.end()), plot.end());
    FirstResultSet().m_vPlotList = plot;
    return result;
}

int KervIBResultsDataHelper::ReadDataElements(CDataFile& file, int, int version)
{
    VekKervIntegralBridgeResults read;
    read.Read(file, version);
    file.ReadEnd();
    if (file.Failed())
        return 1;
    // Only these two members are taken over, the same pair for each result set. With no set in the
    // model yet, nothing is kept.
    for (VekKervSetResult& set : Model().m_setResults) {
        set.m_IBResults.m_OriginalIBStage = read.m_OriginalIBStage;
        set.m_IBResults.m_OriginalStrut = read.m_OriginalStrut;
    }
    return 1;
}

int KervStabResultsDataHelper::ReadDataElementRecord(CDataFile& file, int i, int version)
{
    if (!CheckStageIndex(file, i))
        return 1;
    // One such stage ends the whole module: the remaining records are passed over, and results
    // already appended from earlier records are cleared too, so no partial list remains.
    if (!file.IsJson() && version == 1 && !Model().m_stages[static_cast<std::size_t>(i)].m_StabilityParams.m_bFixedEarth) {
        Tell(QStringLiteral("Stability result strut forces were not saved.  Please re-do stability check if required."));
        file.ReadToEnd(Pelix::FileIO::Scope::Module);
        for (VekKervSetResult& set : Model().m_setResults)
            set.m_vStabResults.clear();
        return 1;
    }
    return KervListHelper::ReadDataElementRecord(file, i, version);
}

int KervStabResultsDataHelper::ReadJsonDataElementRecord(CDataFile& file, int i, int version)
{
    if (!CheckStageIndex(file, i))
        return 1;
    // The qualified call goes straight to the list helper's reading. An unqualified one would
    // reach the override above and check the stage a second time.
    return KervListHelper::ReadDataElementRecord(file, i, version);
}

std::vector<VekCurve>& KervCurvesDataHelper::List() const
{
    VekKervIntegralBridgeData& data = Model().m_integralBridgeData;
    // Any key but KDHCurves selects the stiffness curves; MakeKervReadHelper passes only the two
    // curve keys.
    return GetDataKey() == KervModuleKey::KDHCurves ? data.m_vKpCurves : data.m_vStiffnessCurves;
}
