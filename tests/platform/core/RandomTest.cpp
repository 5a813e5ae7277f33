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

// The numbers of seed 42, the same on every build (desktop, arm64 and the web, whose standard
// library maps draws to ranges otherwise): the same seed plays the same game everywhere.
TEST(Random, ASeedGivesTheSameNumbersOnEveryBuild) {
    Random random(42);
    const float reals[] = {-0.127299428f, 1.98271513f, 2.75357151f,
                           -1.08282614f,  1.65996957f, 1.8984549f};
    for (float expected : reals)
        EXPECT_EQ(random.range(-2.0f, 3.0f), expected);
    const int integers[] = {596, 594, 151, 443, 151, 95, 53, 456};
    for (int expected : integers)
        EXPECT_EQ(random.range(-5, 1000), expected);
    const float units[] = {0.866176128f, 0.333708614f, 0.601114988f, 0.14286682f};
    for (float expected : units)
        EXPECT_EQ(random.value(), expected);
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
