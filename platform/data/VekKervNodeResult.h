#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

#include <array>

namespace Pelix::Data {

// The results of one node in one stage. Wall displacement, rotation,
// moments and shears are single precision; soil values double.
class VekKervNodeResult : public Cloneable<VekKervNodeResult>
{
public:
    double GetDisplacement() const { return m_fDisplacement; }
    double GetRotation() const { return m_fRotation; }
    double GetBendingMoment() const { return m_fBendingMoment; }
    double GetShearForce() const { return m_fShearForce; }
    double GetStrutBendingMoment() const { return m_fStrutBendingMoment; }
    double GetStrutShearForce() const { return m_fStrutShearForce; }
    double GetPorePressureLeft() const { return m_dPorePressureLeft; }
    double GetPorePressureRight() const { return m_dPorePressureRight; }
    double GetActiveLeft() const { return m_dActiveLeft; }
    double GetPassiveLeft() const { return m_dPassiveLeft; }
    double GetActiveRight() const { return m_dActiveRight; }
    double GetPassiveRight() const { return m_dPassiveRight; }
    double GetK0HeffLeft() const { return m_dK0HeffLeft; }
    void SetK0HeffLeft(double pressure) { m_dK0HeffLeft = pressure; }
    double GetK0HeffRight() const { return m_dK0HeffRight; }
    void SetK0HeffRight(double pressure) { m_dK0HeffRight = pressure; }
    double GetPeLeft() const { return m_dPeLeft; }
    void SetPeLeft(double pressure) { m_dPeLeft = pressure; }
    double GetPeRight() const { return m_dPeRight; }
    void SetPeRight(double pressure) { m_dPeRight = pressure; }
    double GetIBDensityLeft() const { return m_dIBDensityLeft; }
    double GetIBELeft() const { return m_dIBELeft; }
    double GetIBK0Left() const { return m_dIBK0Left; }
    double GetIBKaLeft() const { return m_dIBKaLeft; }
    double GetIBKacLeft() const { return m_dIBKacLeft; }
    double GetIBKpLeft() const { return m_dIBKpLeft; }
    double GetIBKpcLeft() const { return m_dIBKpcLeft; }
    double GetRfgLeft() const { return m_dRfgLeft; }
    double GetIBDensityRight() const { return m_dIBDensityRight; }
    double GetIBERight() const { return m_dIBERight; }
    double GetIBK0Right() const { return m_dIBK0Right; }
    double GetIBKaRight() const { return m_dIBKaRight; }
    double GetIBKacRight() const { return m_dIBKacRight; }
    double GetIBKpRight() const { return m_dIBKpRight; }
    double GetIBKpcRight() const { return m_dIBKpcRight; }
    double GetRfgRight() const { return m_dRfgRight; }
    double GetAssumedNodalRotationalStrain() const { return m_dAssumedRotationalStrain; }
    double GetCalculatedNodalRotationalStrain() const { return m_dCalculatedRotationalStrain; }

    // Multiplies the force-bearing values by f and the displacement by 1/f.
    void ScaleForceValues(double f);

    float m_fDisplacement = 0.0f;          // m
    float m_fRotation = 0.0f;              // rad
    double m_dVertStressLeft = 0.0;        // vertical effective stress with strip surcharges (slot 6), Pa
    double m_dHorizStressLeft = 0.0;       // horizontal effective stress (slot 4), Pa
    double m_dPorePressureLeft = 0.0;      // Pa
    double m_dVertStressRight = 0.0;
    double m_dHorizStressRight = 0.0;
    double m_dPorePressureRight = 0.0;
    float m_fBendingMoment = 0.0f;         // N·m/m
    float m_fShearForce = 0.0f;            // just above the node, N/m
    double m_dActiveLeft = 0.0;            // active limit force per run (slot 0), N/m
    double m_dPassiveLeft = 0.0;           // passive limit force per run (slot 1)
    double m_dActiveRight = 0.0;
    double m_dPassiveRight = 0.0;
    float m_fStrutBendingMoment = 0.0f;    // step of the moment at the node, N·m/m
    float m_fStrutShearForce = 0.0f;       // shear just below the node, N/m
    int m_nStatusLeft = 0;                 // soil-state bits
    int m_nStatusRight = 0;
    std::array<int, 6> m_nExtra{};         // further values kept with the result
    double m_dVertEffStressLeft = 0.0;     // vertical effective stress (slot 7), Pa
    double m_dVertEffStressRight = 0.0;
    double m_dK0HeffLeft = 0.0;            // at-rest horizontal effective pressure, Pa
    double m_dK0HeffRight = 0.0;
    bool m_bFlag1 = false;                 // further values kept with the result
    bool m_bFlag2 = false;
    // Integral bridge, left then right.
    double m_dIBDensityLeft = 0.0;         // N/m³
    double m_dIBK0Left = 0.0;
    double m_dIBKacLeft = 0.0;
    double m_dIBKaLeft = 0.0;
    double m_dIBKpcLeft = 0.0;
    double m_dIBKpLeft = 0.0;
    double m_dIBELeft = 0.0;               // Young's modulus of the soil state, Pa
    double m_dRfgLeft = 0.0;               // stiffness-reduction factor RF,G
    bool m_bFlag3 = false;
    double m_dIBDensityRight = 0.0;
    double m_dIBK0Right = 0.0;
    double m_dIBKacRight = 0.0;
    double m_dIBKaRight = 0.0;
    double m_dIBKpcRight = 0.0;
    double m_dIBKpRight = 0.0;
    double m_dIBERight = 0.0;
    double m_dRfgRight = 0.0;
    double m_dMaxVertStressLeft = 0.0;     // largest slot 6 over the stages, Pa
    double m_dMaxVertStressRight = 0.0;
    double m_dPeLeft = 0.0;                // at-rest pressure K0 x vertical effective stress, Pa
    double m_dPeRight = 0.0;
    double m_dAssumedRotationalStrain = 0.0;    // d'/H' a generated stage assumed
    double m_dCalculatedRotationalStrain = 0.0; // d'/H' it gave

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Float("Displacement", s.m_fDisplacement);
        io.Float("Rotation", s.m_fRotation);
        io.Double("VertStressLeft", s.m_dVertStressLeft);
        io.Double("HorizStressLeft", s.m_dHorizStressLeft);
        io.Double("PorePressureLeft", s.m_dPorePressureLeft);
        io.Double("VertStressRight", s.m_dVertStressRight);
        io.Double("HorizStressRight", s.m_dHorizStressRight);
        io.Double("PorePressureRight", s.m_dPorePressureRight);
        io.Float("BendingMoment", s.m_fBendingMoment);
        io.Float("ShearForce", s.m_fShearForce);
        io.Double("ActiveLeft", s.m_dActiveLeft);
        io.Double("PassiveLeft", s.m_dPassiveLeft);
        io.Double("ActiveRight", s.m_dActiveRight);
        io.Double("PassiveRight", s.m_dPassiveRight);
        io.Float("StrutBendingMoment", s.m_fStrutBendingMoment);
        io.Float("StrutShearForce", s.m_fStrutShearForce);
        io.Int("StatusLeft", s.m_nStatusLeft);
        io.Int("StatusRight", s.m_nStatusRight);
        io.Values("Extra", s.m_nExtra);
        io.Double("VertEffStressLeft", s.m_dVertEffStressLeft);
        io.Double("VertEffStressRight", s.m_dVertEffStressRight);
        io.Double("K0HeffLeft", s.m_dK0HeffLeft);
        io.Double("K0HeffRight", s.m_dK0HeffRight);
        io.Bool("Flag1", s.m_bFlag1);
        io.Bool("Flag2", s.m_bFlag2);
        io.Double("IBDensityLeft", s.m_dIBDensityLeft);
        io.Double("IBK0Left", s.m_dIBK0Left);
        io.Double("IBKacLeft", s.m_dIBKacLeft);
        io.Double("IBKaLeft", s.m_dIBKaLeft);
        io.Double("IBKpcLeft", s.m_dIBKpcLeft);
        io.Double("IBKpLeft", s.m_dIBKpLeft);
        io.Double("IBELeft", s.m_dIBELeft);
        io.Double("RfgLeft", s.m_dRfgLeft);
        io.Bool("Flag3", s.m_bFlag3);
        io.Double("IBDensityRight", s.m_dIBDensityRight);
        io.Double("IBK0Right", s.m_dIBK0Right);
        io.Double("IBKacRight", s.m_dIBKacRight);
        io.Double("IBKaRight", s.m_dIBKaRight);
        io.Double("IBKpcRight", s.m_dIBKpcRight);
        io.Double("IBKpRight", s.m_dIBKpRight);
        io.Double("IBERight", s.m_dIBERight);
        io.Double("RfgRight", s.m_dRfgRight);
        io.Double("MaxVertStressLeft", s.m_dMaxVertStressLeft);
        io.Double("MaxVertStressRight", s.m_dMaxVertStressRight);
        io.Double("PeLeft", s.m_dPeLeft);
        io.Double("PeRight", s.m_dPeRight);
        io.Double("AssumedRotationalStrain", s.m_dAssumedRotationalStrain);
        io.Double("CalculatedRotationalStrain", s.m_dCalculatedRotationalStrain);
    }
    PELIX_DATA_RECORD(VekKervNodeResult)

    // The values of a node result in JSON results, keyed by id, in their order.
    template <class Io, class Self> static void TransferJsonValues(Io& io, Self& s)
    {
        using ID = FileIO::JsonNameID;
        const auto d = [](Dimension::Id dimension, ID id) { return FileIO::StorageName{dimension, id}; };
        constexpr auto stress = Dimension::Stress;
        io.Double(d(Dimension::Displacement, ID::Displacement), s.m_fDisplacement);
        io.Double(d(Dimension::Rotation, ID::Rotation), s.m_fRotation);
        io.Double(d(stress, ID::VertStressLeft), s.m_dVertStressLeft);
        io.Double(d(stress, ID::HorizStressLeft), s.m_dHorizStressLeft);
        io.Double(d(stress, ID::PorePressureLeft), s.m_dPorePressureLeft);
        io.Double(d(stress, ID::VertStressRight), s.m_dVertStressRight);
        io.Double(d(stress, ID::HorizStressRight), s.m_dHorizStressRight);
        io.Double(d(stress, ID::PorePressureRight), s.m_dPorePressureRight);
        io.Double(d(Dimension::MomentPerRun, ID::BendingMoment), s.m_fBendingMoment);
        io.Double(d(Dimension::ForcePerRun, ID::ShearForce), s.m_fShearForce);
        io.Double(d(stress, ID::ActiveLeft), s.m_dActiveLeft);
        io.Double(d(stress, ID::PassiveLeft), s.m_dPassiveLeft);
        io.Double(d(stress, ID::ActiveRight), s.m_dActiveRight);
        io.Double(d(stress, ID::PassiveRight), s.m_dPassiveRight);
        io.Double(d(Dimension::MomentPerRun, ID::StrutBendingMoment), s.m_fStrutBendingMoment);
        io.Double(d(Dimension::ForcePerRun, ID::StrutShearForce), s.m_fStrutShearForce);
        io.Int(ID::StatusLeft, s.m_nStatusLeft);
        io.Int(ID::StatusRight, s.m_nStatusRight);
        constexpr ID extra[] = {ID::Extra1, ID::Extra2, ID::Extra3, ID::Extra4, ID::Extra5, ID::Extra6};
        for (std::size_t k = 0; k < s.m_nExtra.size(); ++k)
            io.Int(extra[k], s.m_nExtra[k]);
        io.Double(d(stress, ID::VertEffStressLeft), s.m_dVertEffStressLeft);
        io.Double(d(stress, ID::VertEffStressRight), s.m_dVertEffStressRight);
        io.Double(d(stress, ID::K0HeffLeft), s.m_dK0HeffLeft);
        io.Double(d(stress, ID::K0HeffRight), s.m_dK0HeffRight);
        io.YesNo(ID::Flag1, s.m_bFlag1);
        io.YesNo(ID::Flag2, s.m_bFlag2);
        io.Double(d(Dimension::UnitWeight, ID::IBDensityLeft), s.m_dIBDensityLeft);
        io.Double(d(Dimension::None, ID::IBK0Left), s.m_dIBK0Left);
        io.Double(d(Dimension::None, ID::IBKacLeft), s.m_dIBKacLeft);
        io.Double(d(Dimension::None, ID::IBKaLeft), s.m_dIBKaLeft);
        io.Double(d(Dimension::None, ID::IBKpcLeft), s.m_dIBKpcLeft);
        io.Double(d(Dimension::None, ID::IBKpLeft), s.m_dIBKpLeft);
        io.Double(d(Dimension::None, ID::IBELeft), s.m_dIBELeft);
        io.Double(d(Dimension::None, ID::RfgLeft), s.m_dRfgLeft);
        io.YesNo(ID::Flag3, s.m_bFlag3);
        io.Double(d(Dimension::UnitWeight, ID::IBDensityRight), s.m_dIBDensityRight);
        io.Double(d(Dimension::None, ID::IBK0Right), s.m_dIBK0Right);
        io.Double(d(Dimension::None, ID::IBKacRight), s.m_dIBKacRight);
        io.Double(d(Dimension::None, ID::IBKaRight), s.m_dIBKaRight);
        io.Double(d(Dimension::None, ID::IBKpcRight), s.m_dIBKpcRight);
        io.Double(d(Dimension::None, ID::IBKpRight), s.m_dIBKpRight);
        io.Double(d(Dimension::None, ID::IBERight), s.m_dIBERight);
        io.Double(d(Dimension::None, ID::RfgRight), s.m_dRfgRight);
        io.Double(d(stress, ID::MaxVertStressLeft), s.m_dMaxVertStressLeft);
        io.Double(d(stress, ID::MaxVertStressRight), s.m_dMaxVertStressRight);
        io.Double(d(Dimension::None, ID::AssumedRotationalStrain), s.m_dAssumedRotationalStrain);
        io.Double(d(Dimension::None, ID::CalculatedRotationalStrain), s.m_dCalculatedRotationalStrain);
        // Kept after the keyed values so that a JSON file holds every field.
        io.Double(d(stress, ID::PeLeft), s.m_dPeLeft);
        io.Double(d(stress, ID::PeRight), s.m_dPeRight);
    }
};

} // namespace Pelix::Data
