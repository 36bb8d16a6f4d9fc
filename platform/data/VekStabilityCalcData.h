#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekGroundWater.h"
#include "platform/data/VekKervWallLoad.h"
#include "platform/data/VekLayer.h"
#include "platform/data/VekSurcharge.h"

#include <vector>

namespace Pelix::Data {

// A stage's ground as the limit-equilibrium check uses it, factored by the
// set of its last run: soil layers, surcharges and water of the back
// (retained) and front sides, and the seismic wall loads generated for it.
class VekStabilityCalcData : public Cloneable<VekStabilityCalcData>
{
public:
    // Multiplies the force-bearing values (surcharges, water, seismic loads) by f.
    void ScaleForceValues(double f)
    {
        for (VekSurcharge& surcharge : m_vSurcharges)
            surcharge.ScaleForceValues(f);
        for (VekKervWallLoad& load : m_vSeismicLoads)
            load.ScaleForceValues(f);
        m_BackWater.ScaleForceValues(f);
        m_FrontWater.ScaleForceValues(f);
    }

    std::vector<VekLayer> m_vBackLayers;
    std::vector<VekLayer> m_vFrontLayers;
    std::vector<VekSurcharge> m_vSurcharges;  // factored, their load factor 1

    // Where a surcharge copy comes from: the index of the model's surcharge
    // (-1 for a load the check derives) and the factor applied to its intensity.
    struct SurchargeOrigin
    {
        int m_nInput = -1;
        double m_dFactor = 1.0;
    };
    std::vector<SurchargeOrigin> m_vSurchargeOrigins;  // one per surcharge copy
    VekGroundWater m_BackWater;
    VekGroundWater m_FrontWater;
    // The generated seismic wall loads of a seismic stage as this set's check
    // applied them (the model's list keeps only the last set's).
    std::vector<VekKervWallLoad> m_vSeismicLoads;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferList(io, "BackLayers", s.m_vBackLayers);
        FileIO::TransferList(io, "FrontLayers", s.m_vFrontLayers);
        FileIO::TransferList(io, "Surcharges", s.m_vSurcharges);
        io.List("SurchargeOrigins", s.m_vSurchargeOrigins, 12, [&](auto& origin) {
            io.Int("Input", origin.m_nInput);
            io.Double("Factor", origin.m_dFactor);
        });
        FileIO::TransferNested(io, "BackWater", s.m_BackWater);
        FileIO::TransferNested(io, "FrontWater", s.m_FrontWater);
        FileIO::TransferList(io, "SeismicLoads", s.m_vSeismicLoads);
    }
    PELIX_DATA_RECORD(VekStabilityCalcData)
};

} // namespace Pelix::Data
