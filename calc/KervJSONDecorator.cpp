#include "calc/KervJSONDecorator.h"

#include "calc/CKervPrefData.h"
#include "calc/KervHostServices.h"
#include "platform/data/VekKervSetResult.h"
#include "platform/data/VekKervStage.h"

using namespace Pelix::Data;
using Pelix::FileIO::CDataFile;
using Pelix::FileIO::JsonNameID;
namespace Dimension = Pelix::Dimension;

namespace {

bool IncludeNodeData()
{
    const CKervPrefData* prefs = KervHost().GetPrefData();
    return prefs && prefs->GetIncludeNodeDataInResults();
}

// The element at i, or a default one when the list is shorter.
template <class T> const T& ElementOrDefault(const std::vector<T>& list, std::size_t i)
{
    static const T none{};
    return i < list.size() ? list[i] : none;
}

void WriteStageResults(CDataFile& file, JsonNameID id, const std::vector<VekKervStage>& stages,
                       const std::vector<VekKervResult>& results, bool option)
{
    KervJSONDecorator::WriteListJson(file, id, results, [&](std::size_t i) {
        KervJSONDecorator::WriteVekKervResultJson(file, ElementOrDefault(stages, i), results[i], option);
    });
}

template <class T> void WriteEntityList(CDataFile& file, JsonNameID list, JsonNameID element, const std::vector<T>& items)
{
    KervJSONDecorator::WriteListJson(file, list, items,
                                     [&](std::size_t i) { KervJSONDecorator::WriteEntityJson(file, element, items[i]); });
}

} // namespace

KervJSONDecorator::~KervJSONDecorator() = default;

void KervJSONDecorator::WriteVekKervSetResultJson(CDataFile& file, const std::vector<VekKervStage>& stages,
                                                  const VekKervSetResult& set, bool option)
{
    file.WriteObjectStart(JsonNameID::SetResult, Dimension::None);
    WriteCFlagsJson(file, set, option);
    WriteStageResults(file, JsonNameID::Results, stages, set.m_vResults, option);
    WriteStageResults(file, JsonNameID::Results2, stages, set.m_vResults2, option);
    WriteListJson(file, JsonNameID::StabResults, set.m_vStabResults,
                  [&](std::size_t i) { WriteVekKervStabilityResultJson(file, set.m_vStabResults[i], option); });
    WriteListJson(file, JsonNameID::StabResults2, set.m_vStabResults2,
                  [&](std::size_t i) { WriteVekKervStabilityResultJson(file, set.m_vStabResults2[i], option); });
    WriteListJson(file, JsonNameID::PlotList, set.m_vPlotList, [&](std::size_t i) { file.WriteInt(set.m_vPlotList[i]); });
    WriteVekPartialFactorSetJson(file, set.m_FactorSet, option);
    WriteVekKervIntegralBridgeResultsJson(file, set.m_IBResults, option);
    file.WriteString(JsonNameID::Text, set.m_sText);
    // The rest of the set, so that a JSON file keeps everything a binary one does.
    file.WriteString(JsonNameID::Name, set.Name());
    WriteEntityList(file, JsonNameID::IBIterLeft, JsonNameID::IBIterLeft, set.m_vIBIterLeft);
    WriteEntityList(file, JsonNameID::IBIterRight, JsonNameID::IBIterRight, set.m_vIBIterRight);
    // Each stage's ground as the set's stability check factored it, and the
    // seismic loads its analysis generated.
    Pelix::FileIO::CFieldWriter io(file, Pelix::FileIO::kLatestVersion);
    if (!set.m_vStabCalcData.empty())
        Pelix::FileIO::TransferList(io, "StabCalcData", set.m_vStabCalcData);
    if (!set.m_vSeismicLoads.empty())
        Pelix::FileIO::TransferList(io, "SeismicLoads", set.m_vSeismicLoads);
    file.WriteObjectEnd(Dimension::None);
}

void KervJSONDecorator::WriteVekKervResultJson(CDataFile& file, const VekKervStage& stage,
                                               const VekKervResult& result, bool option)
{
    file.WriteObjectStart(JsonNameID::StageResult, Dimension::None);
    file.WriteString(JsonNameID::Name, stage.Name());
    WriteCFlagsJson(file, result, option);
    file.WriteInt(JsonNameID::Error, result.m_nError);
    file.WriteInt(JsonNameID::NumIt, result.m_nNumIt);
    file.WriteBool(JsonNameID::IBAStage, result.m_bIBAStage, Pelix::FileIO::kYes, Pelix::FileIO::kNo);
    file.WriteString(JsonNameID::IBAStageName, result.m_sIBAStageName);
    WriteVekKervCalcDetailJson(file, result.m_CalcDetail, option);
    WriteListJson(file, JsonNameID::NodeResults, result.m_vNodeResults, [&](std::size_t i) {
        // A node result without an Id of its own (one read from a JSON file) takes its node's number, from 1.
        VekKervNodeResult numbered = result.m_vNodeResults[i];
        if (numbered.Id() == 0)
            numbered.SetId(static_cast<unsigned>(i + 1));
        WriteVekKervNodeResultJson(file, ElementOrDefault(stage.m_vNodes, i), numbered, option);
    });
    WriteListJson(file, JsonNameID::StrutResults, result.m_vStrutResults,
                  [&](std::size_t i) { WriteVekKervStrutResultJson(file, result.m_vStrutResults[i], option); });
    // The stage's messages, kept after the keyed values.
    WriteListJson(file, JsonNameID::IterLog, result.m_vIterLog,
                  [&](std::size_t i) { file.WriteString(nullptr, result.m_vIterLog[static_cast<qsizetype>(i)]); });
    file.WriteObjectEnd(Dimension::None);
}

void KervJSONDecorator::WriteVekKervNodeResultJson(CDataFile& file, const VekKervNode& node,
                                                   const VekKervNodeResult& result, bool option)
{
    file.WriteObjectStart(JsonNameID::NodeResult, Dimension::None);
    if (IncludeNodeData())
        WriteVekKervNodeJson(file, node, option);
    WriteCFlagsJson(file, result, option);
    Pelix::FileIO::CFieldWriter io(file, Pelix::FileIO::kLatestVersion);
    VekKervNodeResult::TransferJsonValues(io, result);
    file.WriteObjectEnd(Dimension::None);
}
