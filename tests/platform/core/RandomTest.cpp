/*
 * Checks that equal seeds give equal sequences and that ranges respect their limits.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.range(-3.0f, 3.0f), b.range(-3.0f, 3.0f));
    // b has already drawn 100 numbers, so matching a fresh generator shows that seed() restarts
    // the sequence whatever was drawn before.
    b.seed(7);
    Random c(7);
    EXPECT_EQ(b.range(0, 1000), c.range(0, 1000));
}

TEST(Random, RangesKeepTheirBounds) {
    Random random(1);
    for (int i = 0; i < 1000; ++i) {
        float f = random.range(-3.0f, 3.0f);
        ASSERT_GE(f, -3.0f);
        ASSERT_LE(f, 3.0f);
        int n = random.range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5) << "the upper bound of the integer range is exclusive";
    }
    EXPECT_EQ(random.range(4, 4), 4) << "an empty range gives its minimum";
    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
}
