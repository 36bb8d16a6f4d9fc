#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekKervIBIterDetails.h"
#include "platform/data/VekKervIntegralBridgeResults.h"
#include "platform/data/VekKervResult.h"
#include "platform/data/VekKervStabilityResult.h"
#include "platform/data/VekKervWallLoad.h"
#include "platform/data/VekPartialFactorSet.h"
#include "platform/data/VekStabilityCalcData.h"
#include "platform/util/NamedEntity.h"

#include <vector>

namespace Pelix::Data {

// The results of one analysed partial factor set: stage results, stability
// results, the plot list and the integral-bridge records. Its name is that
// of the factor set.
class VekKervSetResult : public Cloneable<VekKervSetResult, NamedEntity>
{
public:
    static constexpr int c_iVers = 6;
    // The record versions that added the stability ground, the seismic loads
    // and the set's id in the binary form (a JSON record always held it).
    static constexpr int c_iStabCalcDataSince = 4;
    static constexpr int c_iSeismicLoadsSince = 5;
    static constexpr int c_iIdSince = 6;

    // Number of integral-bridge iteration records (left and right); positive
    // after an integral-bridge analysis.
    int GetIBResultCount() const { return static_cast<int>(m_vIBIterLeft.size() + m_vIBIterRight.size()); }

    // Multiplies the force-bearing values of both stage-result lists, both
    // stability lists, the factored stability ground, the generated seismic
    // loads and the integral-bridge records by f.
    void ScaleForceValues(double f);

    // The set analysed with factor set number `number` (from 1) of the model:
    // its copy, its name and its number as the result set's id.
    void TakeFactorSet(const VekPartialFactorSet& factors, int number)
    {
        m_FactorSet = factors;
        SetName(factors.Name());
        SetId(static_cast<unsigned int>(number));
    }

    // The plot list names every stage result, in stage order.
    void ListEveryStageResult()
    {
        m_vPlotList.resize(m_vResults.size());
        for (std::size_t k = 0; k < m_vPlotList.size(); ++k)
            m_vPlotList[k] = static_cast<int>(k);
    }

    std::vector<VekKervResult> m_vResults;          // main list, index = stage
    std::vector<VekKervResult> m_vResults2;         // second list (previous results, kept for comparison)
    std::vector<VekKervStabilityResult> m_vStabResults;   // last pass of each stage's check
    std::vector<VekKervStabilityResult> m_vStabResults2;  // first pass
    // Per stage, the ground of the stage factored by this set as its last
    // check used it (stored from record version 4).
    std::vector<VekStabilityCalcData> m_vStabCalcData;
    // The wall loads this set's analysis generated for a seismic last stage
    // and analysed it with (stored from record version 5).
    std::vector<VekKervWallLoad> m_vSeismicLoads;
    std::vector<int> m_vPlotList;                   // stage results chosen for output
    VekPartialFactorSet m_FactorSet;                // the set it was analysed with
    VekKervIntegralBridgeResults m_IBResults;
    std::vector<VekKervIBIterDetails> m_vIBIterLeft;   // in iteration order
    std::vector<VekKervIBIterDetails> m_vIBIterRight;
    QString m_sText;                                // text kept with the results

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        FileIO::TransferList(io, "Results", s.m_vResults);
        FileIO::TransferList(io, "Results2", s.m_vResults2);
        FileIO::TransferList(io, "StabResults", s.m_vStabResults);
        FileIO::TransferList(io, "StabResults2", s.m_vStabResults2);
        io.Values("PlotList", s.m_vPlotList);
        FileIO::TransferNested(io, "FactorSet", s.m_FactorSet);
        FileIO::TransferNested(io, "IBResults", s.m_IBResults);
        FileIO::TransferList(io, "IBIterLeft", s.m_vIBIterLeft);
        FileIO::TransferList(io, "IBIterRight", s.m_vIBIterRight);
        io.String("Text", s.m_sText);
        if (io.Version() >= c_iStabCalcDataSince)
            FileIO::TransferList(io, "StabCalcData", s.m_vStabCalcData);
        if (io.Version() >= c_iSeismicLoadsSince)
            FileIO::TransferList(io, "SeismicLoads", s.m_vSeismicLoads);
        if (io.Version() >= c_iIdSince)
            TransferId(io, s);
    }
    PELIX_DATA_RECORD(VekKervSetResult)

private:
    // The number, from 1, of the factor set the results were analysed with.
    template <class Io, class Self> static void TransferId(Io& io, Self& s)
    {
        if constexpr (Io::Reading) {
            int id = static_cast<int>(s.Id());
            io.Int("Id", id);
            s.SetId(static_cast<unsigned int>(id));
        } else {
            io.Int("Id", static_cast<int>(s.Id()));
        }
    }
};

} // namespace Pelix::Data
