#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ModelGenerator.h"
#include "tests/unit/fixture/InlineEngine.h"

TEST(LearningSchedule, LubyTerms) {
    const struct {
        int index;
        int term;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 2}, {7, 4}, {8, 1}, {14, 4}, {15, 8}, {16, 1}, {31, 16},
                 {1023, 512}, {1024, 1}, {1536, 1}};
    for (const auto& c : cases) EXPECT_EQ(computeRestartNumber(c.index), c.term) << "index " << c.index;
}

TEST(LearningSchedule, LubyHoldsPastThe31BitIndexRange) {
    // The restart counter is unsigned; 2^31 + 2^31 - 1 = 2^32 - 1 arrives as -1.
    EXPECT_EQ(computeRestartNumber(static_cast<int>(0x7FFFFFFFu)), 1 << 30);
    EXPECT_EQ(computeRestartNumber(static_cast<int>(0x80000000u)), 1);
    // 2^32 - 1 has term 2^31, which does not fit in an int: the largest int stands for it.
    EXPECT_EQ(computeRestartNumber(-1), std::numeric_limits<int>::max());
}

TEST(LearningSchedule, LubyThresholdsWithDefaultConflicts) {
    const unsigned expected[] = {32, 32, 64, 32, 32, 64, 128, 32};
    unsigned threshold = 32;
    for (unsigned count = 1; count <= 8; ++count) {
        threshold = ModelGenerator::nextRestartThreshold(threshold, count, 32, false);
        EXPECT_EQ(threshold, expected[count - 1]) << "restart count " << count;
    }
}

TEST(LearningSchedule, GeometricThresholdsTruncate) {
    const unsigned expected[] = {150, 225, 337, 505, 757};
    unsigned threshold = 100;
    for (unsigned step = 0; step < 5; ++step) {
        threshold = ModelGenerator::nextRestartThreshold(threshold, step + 2, 100, true);
        EXPECT_EQ(threshold, expected[step]);
    }
}

TEST(LearningSchedule, ThresholdsSaturateInsteadOfWrapping) {
    const unsigned maxU = std::numeric_limits<unsigned>::max();
    // Luby term 2^30 at index 2^31 - 1, times 32: far beyond 32 bits.
    EXPECT_EQ(ModelGenerator::nextRestartThreshold(0, 0x7FFFFFFFu, 32, false), maxU);
    EXPECT_EQ(ModelGenerator::nextRestartThreshold(0, 7, 0x40000000u, false), maxU);
    EXPECT_EQ(ModelGenerator::nextRestartThreshold(0xC0000000u, 2, 100, true), maxU);
    EXPECT_EQ(ModelGenerator::nextRestartThreshold(maxU, 2, 100, true), maxU);
}

TEST(LearningSchedule, ActivityThresholdIsAFlooredQuotient) {
    EXPECT_EQ(ModelGenerator::deletionActivityThreshold(45.5, 9), 5u);
    EXPECT_EQ(ModelGenerator::deletionActivityThreshold(0.9, 1), 0u);
    // Beyond 32 bits the value is kept, not wrapped.
    EXPECT_EQ(ModelGenerator::deletionActivityThreshold(1e12, 4), 250000000000ull);
    EXPECT_EQ(ModelGenerator::deletionActivityThreshold(1e30, 1), std::numeric_limits<std::uint64_t>::max());
}

TEST(LearningSchedule, GrowingDeletionLimit) {
    // Below 24 restarts 1.1^k / 3 < 3: the limit is 3 times the rule count.
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(300, 1), 900u);
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(300, 23), 900u);
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(300, 24), 984u);  // 100 * 9.8497...
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(300, 25), 1083u);
    // 3 * 4e9 and 1.1^300 both exceed 32 bits; 1.1^1000 exceeds 64 bits.
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(4000000000u, 1), 12000000000ull);
    EXPECT_GT(ModelGenerator::growingDeletionLimit(30, 300), std::uint64_t(1) << 40);
    EXPECT_EQ(ModelGenerator::growingDeletionLimit(30, 1000), std::numeric_limits<std::uint64_t>::max());
}

// The default schedule under VSIDS: Luby for the first phase, whatever the quality; then a
// phase that restarts when the last constraints learned tie more levels together than those
// before, never on the Luby threshold; then Luby again.
TEST(LearningSchedule, AlternatingRestartsFollowLubyThenQuality) {
    using Phases = ModelGenerator::AlternatingRestarts;
    InlineEngine engine(nativeProgram({"a", "b"}, "1 2 2 -1 -2\n"), vesk::HEURISTIC_VSIDS);
    ModelGenerator& e = *engine;
    ASSERT_TRUE(e.alternatingRestarts.on);
    e.restartThreshold = 32;
    e.conflictsSinceRestart = 31;
    EXPECT_FALSE(e.restartDue(40));
    e.conflictsSinceRestart = 32;
    EXPECT_TRUE(e.restartDue(40));
    e.conflictsSinceRestart = 0;
    for (unsigned i = 2; i < Phases::PHASE_CONFLICTS - 1; ++i) ASSERT_FALSE(e.restartDue(2)) << i;

    // The quality phase: good constraints keep the search going past the Luby threshold.
    e.conflictsSinceRestart = 5000;
    for (unsigned i = 0; i < 2 * Phases::WINDOW; ++i) ASSERT_FALSE(e.restartDue(2)) << i;
    unsigned worse = 0;
    while (!e.restartDue(20)) ASSERT_LT(++worse, Phases::WINDOW);
    // After a restart the window fills anew before the next one.
    for (unsigned i = 1; i < Phases::WINDOW; ++i) ASSERT_FALSE(e.restartDue(20)) << i;
    EXPECT_TRUE(e.restartDue(20));

    // The quality phase lasts twice the first phase; then the Luby threshold counts again.
    while (e.alternatingRestarts.learned < 3 * Phases::PHASE_CONFLICTS - 1) e.restartDue(2);
    e.conflictsSinceRestart = 31;
    EXPECT_FALSE(e.restartDue(40));
    EXPECT_FALSE(e.alternatingRestarts.qualityPhase);
    e.conflictsSinceRestart = 32;
    EXPECT_TRUE(e.restartDue(2));
}

// A restart option, or another heuristic, keeps the one schedule.
TEST(LearningSchedule, OnlyVsidsWithoutARestartOptionAlternates) {
    const std::string plain = nativeProgram({"a", "b"}, "1 2 2 -1 -2\n");
    EXPECT_TRUE(InlineEngine(plain, vesk::HEURISTIC_DEFAULT)->alternatingRestarts.on);
    EXPECT_FALSE(InlineEngine(plain, vesk::HEURISTIC_BERKMIN)->alternatingRestarts.on);
    InlineSettings given;
    given.restartScheduleGiven = true;
    InlineEngine luby(plain, vesk::HEURISTIC_VSIDS, given);
    EXPECT_FALSE(luby->alternatingRestarts.on);
    luby->restartThreshold = 32;
    luby->conflictsSinceRestart = 33;
    EXPECT_FALSE(luby->restartDue(40));
    luby->conflictsSinceRestart = 32;
    EXPECT_TRUE(luby->restartDue(2));
}
