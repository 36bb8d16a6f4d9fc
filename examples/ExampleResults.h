// Helpers the example programs share for reading results.
#pragma once

#include "platform/data/VekKervResult.h"

#include <cmath>

// Index of the node result with the largest magnitude of a value.
template <typename Value>
int LargestNode(const Pelix::Data::VekKervResult& result, Value value)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(result.m_vNodeResults.size()); ++i)
        if (std::fabs(value(result.m_vNodeResults[i])) > std::fabs(value(result.m_vNodeResults[best])))
            best = i;
    return best;
}
