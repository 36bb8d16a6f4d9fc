#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekKervSeisMat.h"
#include "platform/util/NamedEntity.h"

#include <array>

namespace Pelix::Data {

// A soil material. Nodes and layers refer to it by its number in the
// model's list, 1 for the first.
class VekKervMaterial : public Cloneable<VekKervMaterial, NamedEntity>
{
public:
    static constexpr int c_iVers = 6;

    double GetEref() const { return m_dEref; }
    double GetUnitWeight() const { return m_dUnitWeight; }
    double GetKref() const { return m_dKref; }
    int GetIEpc() const { return m_nIEpc; }
    double GetPhi() const { return m_dPhi; }
    double GetWallSoilfric_Ratio() const { return m_dWallSoilfric_Ratio; }
    double GetBeta() const { return m_dBeta; }
    double GetCw_C_Ratio() const { return m_dCw_C_Ratio; }
    double GetKa() const { return m_dKa; }
    double GetKp() const { return m_dKp; }
    double GetKac() const { return m_dKac; }
    double GetKpc() const { return m_dKpc; }
    double GetKratio() const { return m_dKratio; }
    double GetRefCohesion() const { return m_dRefCohesion; }
    double GetRefLevel() const { return m_dRefLevel; }
    double GetCohesionGradient() const { return m_dCohesionGradient; }
    double GetEGradient() const { return m_dEGradient; }
    int GetDrain_Undrain() const { return m_nDrain_Undrain; }
    double GetShapeFac() const { return m_dShapeFac; }
    int GetEffParamRef() const { return m_nEffParamRef; }
    // Pore pressures are taken over from the previous stage (an undrained
    // material that refers to a material for its effective-stress values).
    bool IsFrozenPorePressure() const { return m_nEffParamRef >= 1; }
    // The material as the tables and messages name it: "Material 2 (Gravel)",
    // "Material 2" without a name; number counts from 1.
    QString ItemName(int number) const;

    // Design angle of shearing resistance in degrees: tan phi'd = tan phi' / factor.
    double DesignPhi(double factor) const;
    // Horizontal active (true) or passive (false) coefficient from phi',
    // delta/phi' and beta, with tan phi' divided by the factor.
    double CalculateKh(bool active, double factor) const;
    // Cohesion coefficients 2 sqrt(K (1 + cw/c)), K calculated as by
    // CalculateKh for coefficient mode 1, the stored Ka or Kp otherwise.
    double CalculateKac(int mode, double factor) const;
    double CalculateKpc(int mode, double factor) const;
    // Ka, Kp, Kac and Kpc calculated from phi', delta/phi', beta and cw/c
    // (unfactored), each in single precision, as the Materials table keeps them.
    std::array<float, 4> ComputedCoefficients() const;
    // Keeps the computed coefficients as the material's Ka, Kp, Kac and Kpc.
    void StoreComputedCoefficients();
    // K* of an integral-bridge abutment: K0 + (C d'/H')^0.6 Kp from the
    // stored K0 and Kp (PD 6694-1:2011, 9.4.3), K0 without movement into the
    // soil and at most Kp.
    double CalculateKpStar(double c, double dOverH) const;
    // The maximum triaxial angle of shearing resistance, degrees.
    double CalculateCrtiticalPhiMaxTriaxial() const { return m_dIBPhiMaxTriaxial; }

    // Fills the seismic values that are not set yet (unit weights, small-
    // strain stiffness and gradient) from the static ones.
    void InitialiseSeismic();

    // Multiplies the force-bearing values by f.
    void ScaleForceValues(double f);

    double m_dEref = 0.0;                 // E0 at the reference level, Pa
    double m_dUnitWeight = 0.0;           // bulk unit weight, N/m³
    double m_dKref = 0.0;                 // K0
    int m_nIEpc = 1;                      // earth-pressure coefficients: 1 calculated, 2 user specified
    double m_dPhi = 0.0;                  // phi', degrees
    double m_dWallSoilfric_Ratio = 0.0;   // delta / phi'
    double m_dBeta = 0.0;                 // ground slope, degrees
    double m_dCw_C_Ratio = 0.0;           // wall adhesion cw / c
    double m_dKa = 0.0;
    double m_dKp = 0.0;
    double m_dKac = 0.0;
    double m_dKpc = 0.0;
    double m_dKratio = 0.0;               // Kr: change of horizontal / change of vertical effective stress
    double m_dRefCohesion = 0.0;          // c0 at the reference level, Pa
    double m_dRefLevel = 0.0;             // y0, m
    double m_dCohesionGradient = 0.0;     // Pa/m, positive increasing with depth
    double m_dEGradient = 0.0;            // Pa/m, positive increasing with depth
    int m_nDrain_Undrain = 1;             // 1 drained, 2 undrained
    double m_dShapeFac = 1.0;             // 1 Mohr-Coulomb, 0 modified Cam clay
    int m_nEffParamRef = 0;               // material giving effective-stress values, 0 none
    VekKervSeisMat m_Seismic;             // seismic properties
    // Integral bridge.
    unsigned char m_cIBCohesive = 0;      // soil type: 0 granular, 1 cohesive
    double m_dIBPhiMaxTriaxial = 0.0;     // maximum triaxial angle of shearing resistance, degrees
    double m_dIBUnitWeight = 0.0;         // 120-year unit weight, N/m³
    double m_dIBRelativeDensity = 0.0;    // Dr
    int m_nIBKdCurve = 0;                 // K*d curve: 0 and 1 automatic, n >= 2 curve n - 2
    int m_nIBStiffnessCurve = 0;          // RF,G curve: 0 and 1 none, n >= 2 curve n - 2
    unsigned char m_cIBUseBulkUnitWeight = 0;  // densified zone takes the bulk unit weight, else the 120-year one
    unsigned char m_cIBExcludeStiffness = 0;   // no stiffness enhancement in the densified zone

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        if (io.Version() >= 6)
            FileIO::TransferName(io, s);
        io.Double("Eref", s.m_dEref, "Pa");
        io.Double("UnitWeight", s.m_dUnitWeight, "N/m³");
        io.Double("Kref", s.m_dKref);
        io.Int("IEpc", s.m_nIEpc);
        io.Double("Phi", s.m_dPhi, "°");
        io.Double("WallSoilfric_Ratio", s.m_dWallSoilfric_Ratio);
        io.Double("Beta", s.m_dBeta, "°");
        io.Double("Cw_C_Ratio", s.m_dCw_C_Ratio);
        io.Double("Ka", s.m_dKa);
        io.Double("Kp", s.m_dKp);
        io.Double("Kac", s.m_dKac);
        io.Double("Kpc", s.m_dKpc);
        io.Double("Kratio", s.m_dKratio);
        io.Double("RefCohesion", s.m_dRefCohesion, "Pa");
        io.Double("RefLevel", s.m_dRefLevel, "m");
        io.Double("CohesionGradient", s.m_dCohesionGradient, "Pa/m");
        io.Double("EGradient", s.m_dEGradient, "Pa/m");
        io.Int("Drain_Undrain", s.m_nDrain_Undrain);
        io.Double("ShapeFac", s.m_dShapeFac);
        io.Int("EffParamRef", s.m_nEffParamRef);
        FileIO::TransferNested(io, "Seismic", s.m_Seismic);
        if (io.Version() >= 5) {
            io.Byte("IBCohesive", s.m_cIBCohesive);
            io.Double("IBPhiMaxTriaxial", s.m_dIBPhiMaxTriaxial, "°");
            io.Double("IBUnitWeight", s.m_dIBUnitWeight, "N/m³");
            io.Double("IBRelativeDensity", s.m_dIBRelativeDensity);
            io.Int("IBKdCurve", s.m_nIBKdCurve);
            io.Int("IBStiffnessCurve", s.m_nIBStiffnessCurve);
            io.Byte("IBUseBulkUnitWeight", s.m_cIBUseBulkUnitWeight);
            io.Byte("IBExcludeStiffness", s.m_cIBExcludeStiffness);
        }
    }
    PELIX_DATA_RECORD(VekKervMaterial)
};

} // namespace Pelix::Data
