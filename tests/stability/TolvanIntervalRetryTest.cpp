#include "stability/TolvanIntervalRetry.h"
#include "stability/TolvanResultCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Intervals of the runs made for a sequence of codes, and the stored final interval.
struct Sequence
{
    std::vector<float> runs;
    float final = 0.0f;
};

Sequence RunCodes(float h, const std::vector<int>& codes, float floor = 0.001f)
{
    TolvanIntervalRetry retry(h, floor);
    Sequence s;
    for (int code : codes) {
        s.runs.push_back(retry.Interval());
        if (!retry.AfterRun(code))
            break;
    }
    s.final = retry.Interval();
    return s;
}

} // namespace

TEST(TolvanIntervalRetry, Sequences)
{
    const struct { const char* name; std::vector<int> codes; std::vector<float> runs; float final; } cases[] = {
        {"success at once", {0}, {1.0f}, 1.0f},
        {"no solution is not retried", {3}, {1.0f}, 1.0f},
        {"free-earth no solution", {6}, {1.0f}, 1.0f},
        {"toe below base twice", {1, 1, 0}, {1.0f, 2.0f, 4.0f}, 4.0f},
        {"toe below base three times", {4, 4, 4}, {1.0f, 2.0f, 4.0f}, 8.0f},
        {"toe above passive twice", {2, 2, 0}, {1.0f, 0.5f, 0.5f}, 0.5f},
        {"toe above passive three times", {5, 5, 5}, {1.0f, 0.5f, 0.5f}, 0.25f},
        {"no sign change then success", {8, 0}, {1.0f, 0.5f}, 0.5f},
        {"too low after a first halving", {2, 1, 1}, {1.0f, 0.5f, 1.0f}, 2.0f},
        {"too high after doubling", {1, 2, 2}, {1.0f, 2.0f, 2.0f}, 1.0f},
        {"too low, too high, too low", {1, 2, 1}, {1.0f, 2.0f, 2.0f}, 2.0f},
        {"stops at four runs", {1, 1, 1, 1}, {1.0f, 2.0f, 4.0f}, 8.0f},
    };
    for (const auto& c : cases) {
        const Sequence s = RunCodes(1.0f, c.codes);
        EXPECT_EQ(s.runs, c.runs) << c.name;
        EXPECT_FLOAT_EQ(s.final, c.final) << c.name;
    }
}

// Halving stops at the floor: no run, and no stored final interval, is finer;
// at the floor a stage ends with the code of its run there.
TEST(TolvanIntervalRetry, NeverBelowTheFloor)
{
    const struct { const char* name; float h; std::vector<int> codes; std::vector<float> runs; float final; } cases[] = {
        {"halved onto the floor", 0.25f, {5, 5, 5}, {0.25f, 0.2f, 0.2f}, 0.2f},
        {"starting at the floor", 0.2f, {2, 2, 2}, {0.2f}, 0.2f},
        {"doubling from the floor", 0.2f, {1, 0}, {0.2f, 0.4f}, 0.4f},
    };
    for (const auto& c : cases) {
        const Sequence s = RunCodes(c.h, c.codes, 0.2f);
        EXPECT_EQ(s.runs, c.runs) << c.name;
        EXPECT_FLOAT_EQ(s.final, c.final) << c.name;
    }
    // The check's own floor is the finest interval its settings accept.
    TolvanIntervalRetry retry(StabilityCheckSettings::c_fMinInterval);
    EXPECT_FALSE(retry.AfterRun(static_cast<int>(TolvanResultCode::FreeToeAbovePassive)));
    EXPECT_FLOAT_EQ(retry.Interval(), StabilityCheckSettings::c_fMinInterval);
}
