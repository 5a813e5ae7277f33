/*
 * Checks x, y and z separately with EXPECT_NEAR, so a failing axis neither hides the others nor
 * ends the test.
 */
#pragma once
// Componentwise closeness of vectors, for tests.

#include "platform/core/Math.h"

#include <gtest/gtest.h>

using namespace platform;

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
