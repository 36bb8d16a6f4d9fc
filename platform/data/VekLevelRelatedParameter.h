#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// A value at a level (a wall EI profile entry, a strut level and force).
class VekLevelRelatedParameter : public Cloneable<VekLevelRelatedParameter>
{
public:
    VekLevelRelatedParameter() = default;
    VekLevelRelatedParameter(double value, double level) : m_dValue(value), m_dLevel(level) {}

    double GetValue() const { return m_dValue; }
    void SetValue(double value) { m_dValue = value; }
    double GetLevel() const { return m_dLevel; }
    void SetLevel(double level) { m_dLevel = level; }

    // Value and level 0; the id stays.
    void Empty()
    {
        m_dValue = 0.0;
        m_dLevel = 0.0;
    }

    bool operator==(const VekLevelRelatedParameter& other) const
    {
        return m_dValue == other.m_dValue && m_dLevel == other.m_dLevel;
    }

    double m_dValue = 0.0;
    double m_dLevel = 0.0;  // m

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.FloatNowDouble("Value", s.m_dValue, 2);
        io.FloatNowDouble("Level", s.m_dLevel, 2, "m");
    }
    PELIX_DATA_RECORD(VekLevelRelatedParameter)
};

} // namespace Pelix::Data
