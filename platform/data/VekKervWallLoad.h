#pragma once

#include "platform/data/VekGlobal.h"
#include "platform/fileio/FieldIO.h"
#include "platform/util/NamedEntity.h"

#include <vector>

namespace Pelix::Data {

// A load applied directly to the wall: a point load at a node or level, or
// a pressure between two levels; applied in one stage, removed in a later one.
class VekKervWallLoad : public Cloneable<VekKervWallLoad, NamedEntity>
{
public:
    static constexpr int c_iVers = 2;

    enum LoadDistribution : int {
        PointLoad = 0,        // at a node (nodes by hand) or a level (generated nodes)
        UniformPressure = 1,  // the top pressure between the two levels
        LinearPressure = 2,   // from the top to the bottom pressure
    };

    int GetStageIn() const { return m_nStageIn; }
    void SetStageIn(int stage) { m_nStageIn = stage; }
    int GetStageOut() const { return m_nStageOut; }
    void SetStageOut(int stage) { m_nStageOut = stage; }
    int GetLoadDistribution() const { return m_nLoadDistribution; }
    void SetLoadDistribution(int distribution) { m_nLoadDistribution = distribution; }
    int GetLoadType() const { return m_nLoadType; }
    void SetLoadType(int type) { m_nLoadType = type; }
    // A generated seismic load.
    bool GetIsSeismic() const { return m_bGenerated; }

    // Applied in or before the stage and not removed by it.
    bool LoadInStage(int stage) const;

    // Spreads the load, times the factor, over nodes at the given levels (top
    // first) into node forces per run: a point load goes to its node (nodes
    // by hand) or to the node nearest its level (generated nodes); a pressure
    // goes to the nodes of the elements it covers so that its resultant and
    // its moment are kept. Parts outside the nodes go to the end node.
    void CalcNodeForces(std::vector<double> levels, bool automaticNodes, double factor);
    // Force per run at a node (0-based) from the last CalcNodeForces; 0 for
    // another node.
    double GetNodeForce(int node) const;
    // Node (0-based) that carries a point load after CalcNodeForces; -1 none.
    int GetPointLoadNode() const { return m_nPointLoadNode; }

    // Resultant per run of the unfactored load between two levels (a point
    // load counts when its level lies within them).
    double GetLoadForceInZone(double top, double bottom) const;
    // Moment per run of that part about the reference level, the lever
    // measured downwards from it.
    double GetLoadMomentInZone(double top, double bottom, double referenceLevel) const;

    // Text of the distribution and of the load-factor type.
    QString GetLoadDistDesc() const;
    static QString LoadDistDesc(int distribution);
    QString GetLoadTypeDesc() const;
    // Sets the load-factor type from its description; unchanged for an
    // unknown text.
    void SetLoadTypeString(const QString& text);

    // Multiplies the force-bearing values (load, pressures, node forces) by f.
    void ScaleForceValues(double f);

    int m_nStageIn = -1;             // stage applied, -1 none
    int m_nStageOut = -1;            // stage removed, -1 never
    int m_nLoadDistribution = PointLoad;
    int m_nNode = 0;                 // node of a point load from 1 (nodes by hand), 0 none
    double m_dTopLevel = 0.0;        // level of a point load, top of a pressure, m
    double m_dBaseLevel = 0.0;       // bottom of a pressure, m
    double m_dLoad = 0.0;            // point load, N/m
    double m_dTopPressure = 0.0;     // Pa
    double m_dBasePressure = 0.0;    // Pa (linear pressure)
    int m_nLoadType = 40;            // FactorType of the load
    bool m_bGenerated = false;       // generated seismic load
    std::vector<double> m_vNodeForces;  // from CalcNodeForces, N/m
    int m_nPointLoadNode = -1;          // from CalcNodeForces

private:
    // Pressure at a level inside the loaded band.
    double PressureAt(double level) const;
    void SpreadPointLoad(const std::vector<double>& levels, bool automaticNodes, double factor);
    void SpreadPressure(const std::vector<double>& levels, double factor);

public:
    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        io.Int("StageIn", s.m_nStageIn);
        io.Int("StageOut", s.m_nStageOut);
        io.Int("LoadDistribution", s.m_nLoadDistribution);
        io.Int("Node", s.m_nNode);
        io.Double("TopLevel", s.m_dTopLevel, "m");
        io.Double("BaseLevel", s.m_dBaseLevel, "m");
        io.Double("Load", s.m_dLoad, "N/m");
        io.Double("TopPressure", s.m_dTopPressure, "Pa");
        io.Double("BasePressure", s.m_dBasePressure, "Pa");
        FileIO::TransferEnum(io, "LoadType", s.m_nLoadType, VekGlobal::NumFactorTypes);
        io.Bool("Generated", s.m_bGenerated);
        io.Values("NodeForces", s.m_vNodeForces);
        io.Int("PointLoadNode", s.m_nPointLoadNode);
    }
    PELIX_DATA_RECORD(VekKervWallLoad)
};

} // namespace Pelix::Data
