/*
 * Pins down both outcomes of the assertion macro: a false condition kills a debug build with its
 * source text and place in the message, while a true one is evaluated exactly once there and not
 * at all under NDEBUG.
 */
#include <gtest/gtest.h>

#include "engine/core/assert.h"

namespace engine {
namespace {

TEST(AssertDeathTest, AFalseConditionAbortsWithItsTextAndPlaceInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check out";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int slot = 7;
    EXPECT_DEATH(MEKKANAUT_ASSERT(slot < 4, "slot in range"),
                 "assert_test.cpp:[0-9]+: assertion failed: slot < 4 \\(slot in range\\)");
#endif
}

TEST(Assert, ATrueConditionGoesOnAndReleaseBuildsNeverEvaluateIt) {
    int evaluations = 0;
    MEKKANAUT_ASSERT(++evaluations > 0, "counted");
#ifdef NDEBUG
    EXPECT_EQ(evaluations, 0);
#else
    EXPECT_EQ(evaluations, 1);
#endif
}

}  // namespace
}  // namespace engine
