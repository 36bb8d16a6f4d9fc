#include "platform/data/VekKervSetResult.h"

namespace Pelix::Data {

void VekKervSetResult::ScaleForceValues(double f)
{
    for (auto* results : {&m_vResults, &m_vResults2}) {
        for (VekKervResult& result : *results)
            result.ScaleForceValues(f);
    }
    for (auto* results : {&m_vStabResults, &m_vStabResults2}) {
        for (VekKervStabilityResult& result : *results)
            result.ScaleForceValues(f);
    }
    for (VekStabilityCalcData& data : m_vStabCalcData)
        data.ScaleForceValues(f);
    for (VekKervWallLoad& load : m_vSeismicLoads)
        load.ScaleForceValues(f);
    m_IBResults.ScaleForceValues(f);
}

} // namespace Pelix::Data
