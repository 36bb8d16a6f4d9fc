#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekGlobal.h"
#include "platform/data/VekKervAnalysis.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// Node generation, toe level and problem options of a model, with its
// current design code for partial factors and the analysis settings a new
// model's stages start from.
class VekKervNodeGenParam : public Cloneable<VekKervNodeGenParam>
{
public:
    static constexpr int c_iVers = 3;
    // A new model's maximum element length, m: fine enough that a new
    // model's cantilever gives its top displacement and largest moment
    // within 2 % of a much finer mesh with each soil model.
    static constexpr double kDefaultMaxElementLength = 0.2;

    // 0 nodes entered by hand, 1 generated (values above 1 also delete nodes).
    int IsNodeGenerationAutomatic() const { return m_nNodeGeneration; }
    bool IsVaryingToeLevel() const { return m_nVaryingToeLevel != 0; }
    VekGlobal::FactorSetType GetFactorSetType() const { return m_nFactorSetType; }
    void SetFactorSetType(VekGlobal::FactorSetType type) { m_nFactorSetType = type; }
    bool GetIncludeUnfactored() const { return m_bIncludeUnfactored; }
    // Multiplies the force-bearing values (the default moduli) by f.
    void ScaleForceValues(double f) { m_StageDefaults.ScaleForceValues(f); }
    // The base of the problem: the rigid-boundary level.
    double GetBaseLevel() const { return m_dRigidBoundaryLevel; }
    // The wall toe of a toe step: step 0 is the user's toe, or the stability
    // check's without the override; the steps up to the interval count walk
    // evenly from the user's toe to the range's other end.
    double ToeLevel(int step) const
    {
        if (step <= 0 || m_nToeIntervals <= 0)
            return m_bOverrideToeLevel ? m_dUserToeLevel : m_dCalculatedToeLevel;
        return m_dUserToeLevel + (m_dToeRangeLevel - m_dUserToeLevel) * step / m_nToeIntervals;
    }

    int m_nNodeGeneration = 1;              // 0 manual, 1 automatic
    int m_bStabilityCheckOnly = 0;          // not 0: the model is only checked for stability
    double m_dTopLevel = 0.0;               // m
    double m_dRigidBoundaryLevel = -20.0;   // m
    // How fine the generated mesh is: no element longer than this ratio times
    // the shortest; closer to 1, more and shorter elements.
    double m_dElementRatio = 1.015;
    int m_nMaxNodes = 1000;                 // generation refuses a mesh that needs more
    // No element longer than this, m; 0 none set (records before version 3
    // and files without a node-generation record), generated to the default.
    double m_dMaxElementLength = kDefaultMaxElementLength;
    double m_dCalculatedToeLevel = 0.0;     // lowest toe level from the stability check, m
    int m_bOverrideToeLevel = 0;            // 1 the user's toe level, 0 the calculated one
    double m_dUserToeLevel = -10.0;         // m
    int m_nVaryingToeLevel = 0;             // a range of toe levels
    double m_dToeRangeLevel = -10.0;        // other end of the toe range, m
    int m_nToeIntervals = 1;
    int m_nShowCalculatedToe = 0;           // a calculated toe may be shown
    int m_nStabilityToeFlag = 0;            // 1: the stability check's lowest toe stands for the wall's toe
    int m_nStabilityRunFlag = 0;            // cleared by the stability check
    VekGlobal::FactorSetType m_nFactorSetType = VekGlobal::FactorSetNone;  // current design code
    bool m_bIncludeUnfactored = false;      // also analyse the unfactored sets
    VekKervAnalysis m_StageDefaults;        // analysis settings of the new-model wizard

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("NodeGeneration", s.m_nNodeGeneration);
        io.Int("StabilityCheckOnly", s.m_bStabilityCheckOnly);
        io.Double("TopLevel", s.m_dTopLevel, "m");
        io.Double("RigidBoundaryLevel", s.m_dRigidBoundaryLevel, "m");
        io.Double("ElementRatio", s.m_dElementRatio);
        io.Int("MaxNodes", s.m_nMaxNodes);
        io.Double("CalculatedToeLevel", s.m_dCalculatedToeLevel, "m");
        io.Int("OverrideToeLevel", s.m_bOverrideToeLevel);
        io.Double("UserToeLevel", s.m_dUserToeLevel, "m");
        io.Int("VaryingToeLevel", s.m_nVaryingToeLevel);
        io.Double("ToeRangeLevel", s.m_dToeRangeLevel, "m");
        io.Int("ToeIntervals", s.m_nToeIntervals);
        io.Int("ShowCalculatedToe", s.m_nShowCalculatedToe);
        io.Int("StabilityToeFlag", s.m_nStabilityToeFlag);
        io.Int("StabilityRunFlag", s.m_nStabilityRunFlag);
        FileIO::TransferEnum(io, "FactorSetType", s.m_nFactorSetType, VekGlobal::NumFactorSetTypes);
        io.Bool("IncludeUnfactored", s.m_bIncludeUnfactored);
        if (io.Version() >= 2)
            FileIO::TransferNested(io, "StageDefaults", s.m_StageDefaults);
        // A record from before the limit sets none.
        if (io.Version() >= 3)
            io.Double("MaxElementLength", s.m_dMaxElementLength, "m");
        else if constexpr (Io::Reading)
            s.m_dMaxElementLength = 0.0;
    }
    PELIX_DATA_RECORD(VekKervNodeGenParam)
};

} // namespace Pelix::Data
