/*
 * Checks where points and boxes land when a shape is resized with its ends kept rigid and its
 * middle scaled. Per axis, points at or below c - s move by -E(k - 1), points at or above c + s by
 * +E(k - 1), and those between are scaled by k about c. Most tests slice single points; the box
 * test runs SliceVerts on real transforms and rebuilds its answer from SliceVector, corner by
 * corner.
 */
#include "slicer/core/SliceUtility.h"

#include "platform/core/Transform.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/SlicerFixture.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/VectorUtility.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace slicer;

namespace {

// One axis (x) of a root-space point sliced with centre c, extents E, sliced extents s, size k.
float sliceX(float a, float c, float e, float s, float k) {
    return SliceUtility::SliceVector({a, 0, 0}, {k, 1, 1}, {c, 0, 0}, {e, 1, 1}, {s, 1, 1}).x;
}

struct VectorBandCase {
    const char* what;
    float c, e, s, k;
    float a, expected;
};

} // namespace

// With E 1, s 0.5 and k 2, -0.5 is in the low band and moves by 1 to -1.5, while -0.49 is in the
// middle and doubles to -0.98: the bands do not join at the planes. The low band wins where both
// ends match, so with slices 0 the centre goes to -1, and with s -0.5 everything up to 0.5 counts
// as low.
TEST(SliceVector, BandsMoveTheEndsAndScaleTheMiddle) {
    const VectorBandCase cases[] = {
        {"worked example: low face", 0, 1, 0.5f, 2, -1.0f, -2.0f},
        {"worked example: on the low plane", 0, 1, 0.5f, 2, -0.5f, -1.5f},
        {"worked example: just inside", 0, 1, 0.5f, 2, -0.49f, -0.98f},
        {"worked example: centre", 0, 1, 0.5f, 2, 0.0f, 0.0f},
        {"worked example: on the high plane", 0, 1, 0.5f, 2, 0.5f, 1.5f},
        {"worked example: high face", 0, 1, 0.5f, 2, 1.0f, 2.0f},
        {"off-centre: high end keeps its distance to the face", 3, 1, 0.5f, 2, 3.75f, 4.75f},
        {"slices 1: inside is scaled about c", 0, 1, 1, 3, 0.5f, 1.5f},
        {"slices 1: face lands on c + E k", 0, 1, 1, 3, 1.0f, 3.0f},
        {"slices 1: low face lands on c - E k", 0, 1, 1, 3, -1.0f, -3.0f},
        {"slices 0: centre goes with the low half", 0, 1, 0, 2, 0.0f, -1.0f},
        {"slices 0: above centre moves out", 0, 1, 0, 2, 0.25f, 1.25f},
        {"slices 0: below centre moves out", 0, 1, 0, 2, -0.25f, -1.25f},
        {"slices 0, k < 1: halves move together", 0, 1, 0, 0.5f, 0.75f, 0.25f},
        {"negative slices: below c - s is low", 0, 1, -0.5f, 2, 0.5f, -0.5f},
        {"negative slices: above c - s is high", 0, 1, -0.5f, 2, 0.6f, 1.6f},
        {"negative slices: centre is low", 0, 1, -0.5f, 2, 0.0f, -1.0f},
        {"size 0: low face lands on the centre", 0, 1, 0.5f, 0, -1.0f, 0.0f},
        {"size 0: low plane passes the centre", 0, 1, 0.5f, 0, -0.5f, 0.5f},
        {"size 0: middle collapses onto c", 0, 1, 0.5f, 0, 0.25f, 0.0f},
        {"size 0: high face lands on the centre", 0, 1, 0.5f, 0, 1.0f, 0.0f},
    };
    for (const VectorBandCase& c : cases)
        EXPECT_FLOAT_EQ(sliceX(c.a, c.c, c.e, c.s, c.k), c.expected) << c.what;
}

TEST(SliceVector, SizeOneKeepsEveryPoint) {
    // With k 1 the end shift E(k - 1) is 0 and the middle factor is 1; the tolerance only covers
    // rounding about the centre 0.1.
    for (float s : {-0.5f, 0.0f, 0.3f, 1.0f}) {
        for (float a : {-1.0f, -0.3f, 0.0f, 0.2f, 0.9f, 1.0f})
            EXPECT_NEAR(sliceX(a, 0.1f, 1, s, 1), a, 1e-6f) << "s " << s << " a " << a;
    }
}

TEST(SliceVector, AxesAreIndependent) {
    Vec3 sliced = SliceUtility::SliceVector({0.9f, 0.1f, -0.9f}, {2, 3, 1}, {0, 0, 0}, {1, 1, 1},
                                            {0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(sliced.x, 1.9f);  // high end band
    EXPECT_FLOAT_EQ(sliced.y, 0.3f);  // middle band, scaled by 3
    EXPECT_FLOAT_EQ(sliced.z, -0.9f); // size 1
}

TEST(SliceVector, TwoBoxFormIgnoresTheSlicedCentre) {
    Aabb complete{{0, 0, 0}, {1, 1, 1}};
    Aabb sliced{{0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}};
    Vec3 fromBoxes = SliceUtility::SliceVector({0.6f, 0, 0}, {2, 1, 1}, complete, sliced);
    // The high plane is 0 + 0.5, so 0.6 shifts by 1. With the sliced centre it would lie at 0.7
    // and the point would be doubled to 1.2.
    EXPECT_FLOAT_EQ(fromBoxes.x, 1.6f);
}

class SliceBoxTest : public SlicerFixture {};

TEST_F(SliceBoxTest, BoxIsSlicedByItsCornersInItsOwnSpace) {
    // This offset has to cancel: in root space the box spans x 0.25 to 0.75, in world space it
    // would span 1.25 to 1.75, beyond the high plane at 1.
    root->setLocalPosition({1, 0, 0});
    child->setLocalPosition({0.5f, 0, 0});
    child->setLocalEulerAngles({0, 90, 0});
    child->setLocalScale({2, 1, 1});
    Aabb complete{{0, 0, 0}, {2, 1, 1}};
    Aabb sliced{{0, 0, 0}, {1, 0.5f, 0.5f}};
    Vec3 size{2, 1, 1};
    Aabb box{{0, 0, 0}, {0.25f, 0.25f, 0.25f}};

    Aabb result = SliceUtility::SliceVerts(box, *child, size, *root, complete, sliced);

    Mat4 m = MatrixUtility::BuildTransformMatrix(*child, *root);
    // A separate list, so Vec3s still holds what SliceVerts left when the two are compared.
    std::vector<Vec3> corners;
    BoundsUtility::GetVerts(box, corners);
    for (Vec3& corner : corners)
        corner = SliceUtility::SliceVector(corner, m, size, complete.center, complete.extents,
                                           sliced.extents);
    EXPECT_EQ(TempCollections::Vec3s, corners) << "the sliced corners are left in Vec3s";
    Aabb expected = BoundsUtility::Encapsulate(corners);
    EXPECT_EQ(result, expected);
    // The child's x axis lies along root -z, where size is 1; its z axis lies along root x,
    // where the box (root x 0.25 to 0.75) is in the middle band and scaled by 2 about 0 to
    // 0.5 to 1.5: in the child's space, z from 0 to 1.
    EXPECT_NEAR(result.extents.x, 0.25f, 1e-5f);
    EXPECT_NEAR(result.extents.z, 0.5f, 1e-5f);
    EXPECT_NEAR(result.center.z, 0.5f, 1e-5f);
}
