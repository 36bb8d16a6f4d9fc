#pragma once

// The kinds of per-stage data that the document compares with the stage
// before, searches for and copies forward. The same numbers are update hints
// and the change marks of a stage (VekKervStage::IsChanged).
namespace StageDataKind {
enum : int {
    NodeLevels = 1,            // levels of the nodes (copied only)
    Nodes = NodeLevels,        // the name the node tables use
    WallData = 2,              // node EI (manual nodes) or the wall EI profile (automatic nodes)
    SoilZones = 3,             // node zones (manual nodes) or the soil layers (automatic nodes)
    WaterData = 4,             // both water profiles
    AnalysisMethod = 5,        // the analysis settings
    ConvergenceControl = 6,    // the convergence controls
    MinimumFluidPressure = 8,  // the MEFP switch and records
    Struts = 13,               // struts installed or removed (compared only)
    Surcharges = 14,           // surcharges installed or removed (compared only)
    IntegralBridgeData = 15,   // never reported as changed
    KdCurves = 16,             // never reported as changed
    StiffnessCurves = 17,      // never reported as changed
    SpringLengths = 18,        // spring lengths of the nodes
};
} // namespace StageDataKind
