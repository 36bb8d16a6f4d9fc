#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekCurve.h"
#include "platform/util/BaseEntity.h"

#include <vector>

namespace Pelix::Data {

// The integral-bridge settings of a model (PD 6694-1 or the legacy
// procedure) with its K*d and stiffness curves.
class VekKervIntegralBridgeData : public Cloneable<VekKervIntegralBridgeData>
{
public:
    static constexpr int c_iVers = 1;

    bool GetAnalysisFull_PD6694() const { return m_cFullPD6694 == 1; }
    // The back (left) side is analysed, else the front (right) side.
    bool IsAnalysisAtWallBack() const { return m_cAnalysisAtWallBack == 1; }
    double GetInitialDback() const { return m_dInitialDback; }
    double GetInitialHback() const { return m_dInitialHback; }
    double GetInitialDfront() const { return m_dInitialDfront; }
    double GetInitialHfront() const { return m_dInitialHfront; }
    double GetDbyHTol() const { return m_dDbyHTol; }
    int GetMaxIter() const { return m_nMaxIter; }
    int GetDeckStrutIndex() const { return m_nDeckStrutIndex; }
    bool UseOCRInK0() const { return m_cUseOCRInK0 == 1; }
    bool UseAtRestProfileAsPeFromLastNonIBAStage() const { return m_bUseAtRestProfileFromLastNonIBAStage; }
    bool UseNodalRotationalStrain() const { return m_cUseNodalRotationalStrain == 1; }

    double m_dInitialDback = 0.01;          // initial d'd at the back (left), m
    double m_dInitialHback = 5.0;           // initial H' at the back, m
    double m_dInitialDfront = 0.01;
    double m_dInitialHfront = 5.0;
    double m_dDbyHTol = 5.0;                // tolerance on d'd/H', percent
    int m_nMaxIter = 20;
    int m_nDeckStrutIndex = 1;              // deck strut in the strut list, from 1
    bool m_bRigorousSolution = true;        // solution method
    bool m_bRetainIntermediateStages = true;
    unsigned char m_cAnalysisAtWallBack = 1;   // 1 left of the wall
    unsigned char m_cFullPD6694 = 1;           // 1 full PD 6694-1 analysis, else legacy
    unsigned char m_cUseOCRInK0 = 0;           // K0 x sqrt(OCR)
    bool m_bUseAtRestProfileFromLastNonIBAStage = false;
    double m_dIntersectionTolerance = 1.0;     // intersection of the earth-pressure profiles, percent
    unsigned char m_cUseNodalRotationalStrain = 0;
    double m_dThresholdRotationalStrain = 0.0; // below it strain ratcheting is ignored
    bool m_bUseThresholdStrainForH = false;    // H' from the threshold strain, not the intersection
    std::vector<VekCurve> m_vKpCurves;         // K*d against d'd/H'
    std::vector<VekCurve> m_vStiffnessCurves;  // RF,G against d'd/H'

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("InitialDback", s.m_dInitialDback, "m");
        io.Double("InitialHback", s.m_dInitialHback, "m");
        io.Double("InitialDfront", s.m_dInitialDfront, "m");
        io.Double("InitialHfront", s.m_dInitialHfront, "m");
        io.Double("DbyHTol", s.m_dDbyHTol);
        io.Int("MaxIter", s.m_nMaxIter);
        io.Int("DeckStrutIndex", s.m_nDeckStrutIndex);
        io.Bool("RigorousSolution", s.m_bRigorousSolution);
        io.Bool("RetainIntermediateStages", s.m_bRetainIntermediateStages);
        io.Byte("AnalysisAtWallBack", s.m_cAnalysisAtWallBack);
        io.Byte("FullPD6694", s.m_cFullPD6694);
        io.Byte("UseOCRInK0", s.m_cUseOCRInK0);
        io.Bool("UseAtRestProfileFromLastNonIBAStage", s.m_bUseAtRestProfileFromLastNonIBAStage);
        io.Double("IntersectionTolerance", s.m_dIntersectionTolerance);
        io.Byte("UseNodalRotationalStrain", s.m_cUseNodalRotationalStrain);
        io.Double("ThresholdRotationalStrain", s.m_dThresholdRotationalStrain);
        io.Bool("UseThresholdStrainForH", s.m_bUseThresholdStrainForH);
        FileIO::TransferList(io, "KpCurves", s.m_vKpCurves);
        FileIO::TransferList(io, "StiffnessCurves", s.m_vStiffnessCurves);
    }
    PELIX_DATA_RECORD(VekKervIntegralBridgeData)
};

} // namespace Pelix::Data
