#include "platform/data/JSONDecorator.h"

#include "platform/data/VekKervNode.h"
#include "platform/data/VekKervSetResult.h"

namespace Pelix::Data {

using FileIO::CDataFile;
using FileIO::JsonName;
using FileIO::JsonNameID;

namespace {

template <class Entity> void ReadEntityJson(CDataFile& file, JsonNameID id, Entity& entity)
{
    file.ReadObjectStart(JsonName(id));
    entity.Read(file);
    file.ReadObjectEnd();
}

// A list that the writer leaves out when empty; element(item) reads one.
template <class T, class Element>
void ReadListJson(CDataFile& file, JsonNameID id, std::vector<T>& list, Element&& element)
{
    list.clear();
    if (!file.HasMember(JsonName(id)))
        return;
    const int n = file.ReadArrayStart(JsonName(id), 1);
    for (int i = 0; i < n && !file.Failed(); ++i) {
        T item{};
        element(item);
        list.push_back(std::move(item));
    }
    file.ReadArrayEnd();
}

template <class T> void ReadEntityListJson(CDataFile& file, JsonNameID id, std::vector<T>& list)
{
    ReadListJson(file, id, list, [&](T& item) {
        file.ReadElementStart();
        item.Read(file);
        file.ReadElementEnd();
    });
}

void ReadCFlagsJson(CDataFile& file, BaseEntity& entity)
{
    entity.SetId(static_cast<unsigned>(file.ReadInt(JsonName(JsonNameID::Id))));
}

void ReadNodeResultJson(CDataFile& file, VekKervNodeResult& result)
{
    file.ReadElementStart();
    file.SkipMember(JsonName(JsonNameID::Node)); // the node's own data, written for other readers
    ReadCFlagsJson(file, result);
    FileIO::CFieldReader io(file, FileIO::kLatestVersion);
    VekKervNodeResult::TransferJsonValues(io, result);
    file.ReadElementEnd();
}

void ReadStageResultJson(CDataFile& file, VekKervResult& result)
{
    file.ReadElementStart();
    file.SkipMember(JsonName(JsonNameID::Name)); // the model stage's name, written for other readers
    ReadCFlagsJson(file, result);
    FileIO::CFieldReader io(file, FileIO::kLatestVersion);
    io.Int(JsonNameID::Error, result.m_nError);
    io.Int(JsonNameID::NumIt, result.m_nNumIt);
    io.YesNo(JsonNameID::IBAStage, result.m_bIBAStage);
    result.m_sIBAStageName = file.ReadString(JsonName(JsonNameID::IBAStageName));
    ReadEntityJson(file, JsonNameID::CalcDetail, result.m_CalcDetail);
    ReadListJson(file, JsonNameID::NodeResults, result.m_vNodeResults,
                 [&](VekKervNodeResult& node) { ReadNodeResultJson(file, node); });
    ReadEntityListJson(file, JsonNameID::StrutResults, result.m_vStrutResults);
    std::vector<QString> log;
    ReadListJson(file, JsonNameID::IterLog, log, [&](QString& line) {
        line = file.ReadListText(JsonName(JsonNameID::IterLog), static_cast<int>(log.size())); // log holds those before it
    });
    result.m_vIterLog = QStringList(log.begin(), log.end());
    file.ReadElementEnd();
}

} // namespace

void JSONDecorator::WriteCFlagsJson(CDataFile& file, const BaseEntity& entity, bool)
{
    file.WriteInt(JsonNameID::Id, static_cast<int>(entity.Id()));
}

void JSONDecorator::WriteVekKervCalcDetailJson(CDataFile& file, const VekKervCalcDetail& detail, bool)
{
    WriteEntityJson(file, JsonNameID::CalcDetail, detail);
}

void JSONDecorator::WriteVekKervStrutResultJson(CDataFile& file, const VekKervStrutResult& result, bool)
{
    WriteEntityJson(file, JsonNameID::StrutResult, result);
}

void JSONDecorator::WriteVekKervStabilityResultJson(CDataFile& file, const VekKervStabilityResult& result, bool)
{
    WriteEntityJson(file, JsonNameID::StabilityResult, result);
}

void JSONDecorator::WriteVekPartialFactorSetJson(CDataFile& file, const VekPartialFactorSet& set, bool)
{
    WriteEntityJson(file, JsonNameID::FactorSet, set);
}

void JSONDecorator::WriteVekKervIntegralBridgeResultsJson(CDataFile& file,
                                                          const VekKervIntegralBridgeResults& results, bool)
{
    WriteEntityJson(file, JsonNameID::IBResults, results);
}

void JSONDecorator::WriteVekKervNodeJson(CDataFile& file, const VekKervNode& node, bool)
{
    WriteEntityJson(file, JsonNameID::Node, node);
}

void JSONDecorator::ReadVekKervSetResultJson(CDataFile& file, VekKervSetResult& set, bool, int version)
{
    file.ReadObjectStart(JsonName(JsonNameID::SetResult));
    ReadCFlagsJson(file, set);
    ReadListJson(file, JsonNameID::Results, set.m_vResults,
                 [&](VekKervResult& result) { ReadStageResultJson(file, result); });
    ReadListJson(file, JsonNameID::Results2, set.m_vResults2,
                 [&](VekKervResult& result) { ReadStageResultJson(file, result); });
    ReadEntityListJson(file, JsonNameID::StabResults, set.m_vStabResults);
    ReadEntityListJson(file, JsonNameID::StabResults2, set.m_vStabResults2);
    ReadListJson(file, JsonNameID::PlotList, set.m_vPlotList, [&](int& stage) { stage = file.ReadInt(nullptr); });
    ReadEntityJson(file, JsonNameID::FactorSet, set.m_FactorSet);
    ReadEntityJson(file, JsonNameID::IBResults, set.m_IBResults);
    set.m_sText = file.ReadString(JsonName(JsonNameID::Text));
    set.SetName(file.ReadString(JsonName(JsonNameID::Name)));
    ReadEntityListJson(file, JsonNameID::IBIterLeft, set.m_vIBIterLeft);
    ReadEntityListJson(file, JsonNameID::IBIterRight, set.m_vIBIterRight);
    // A list added in a later record version than the module's is left
    // unread, so that it is named as an unknown field.
    FileIO::CFieldReader io(file, FileIO::kLatestVersion);
    if (version >= VekKervSetResult::c_iStabCalcDataSince)
        FileIO::TransferList(io, "StabCalcData", set.m_vStabCalcData);
    if (version >= VekKervSetResult::c_iSeismicLoadsSince)
        FileIO::TransferList(io, "SeismicLoads", set.m_vSeismicLoads);
    file.ReadObjectEnd();
}

} // namespace Pelix::Data
