/*
 * Carries one box through several matrices and compares the centre and half sizes of the result
 * with values worked out by hand.
 */
#include "platform/core/Math.h"
#include "support/ExpectNear.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The carried box holds the eight carried corners, each touching a face of it.
TEST(Aabb, ACarriedBoxIsTheSmallestBoxAlongTheAxesAroundItsCarriedCorners) {
    struct Case {
        const char* name;
        Mat4 m;
        Vec3 center;
        Vec3 extents;
    };
    const Aabb box{{1, 0, 0}, {1, 2, 3}};
    // A quarter turn about y takes +x to -z, so the centre (1, 0, 0) goes to (0, 0, -1) and the x
    // and z extents swap.
    Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    // Here x and y mix: each extent becomes (1 + 2) * sqrt(0.5), while z keeps its 3.
    Mat4 tilted = glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 0, 1));
    // In the mirrored case the centre changes sign but the extent does not: |-2| * 1 = 2.
    const Case cases[] = {
        {"unchanged", Mat4(1.0f), {1, 0, 0}, {1, 2, 3}},
        {"moved", glm::translate(Mat4(1.0f), Vec3(0, 5, 0)), {1, 5, 0}, {1, 2, 3}},
        {"turned a quarter about y", turned, {0, 0, -1}, {3, 2, 1}},
        {"mirrored and scaled", glm::scale(Mat4(1.0f), Vec3(-2, 1, 1)), {-2, 0, 0}, {2, 2, 3}},
        {"tilted an eighth about z",
         tilted,
         {std::sqrt(0.5f), std::sqrt(0.5f), 0},
         Vec3(3 * std::sqrt(0.5f), 3 * std::sqrt(0.5f), 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aabb carried = box.transformed(c.m);
        expectNear(carried.center, c.center);
        expectNear(carried.extents, c.extents);
    }
}

} // namespace
