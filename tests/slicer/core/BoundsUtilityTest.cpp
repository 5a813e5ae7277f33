/*
 * Checks the box, matrix and scratch-list helpers that slicing builds on. The plain tests compare
 * literal boxes and points exactly, while those on the fixture place a child under a root in a
 * live engine and check how positions pass from the child's space into the root's. Boxes are held
 * as a centre and extents, where extents are half the size. The scratch lists are shared statics,
 * so a helper that borrows one has to leave it empty.
 */
#include "slicer/core/BoundsUtility.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/VectorUtility.h"
#include "support/ExpectNear.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace slicer;

namespace {

EngineOptions quietOptions() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

class SpacesTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the engine must stay above the references taken
    // from its world, and root above child.
    Engine engine{quietOptions()};
    Transform& root = engine.world().createObject("Root")->transform();
    Transform& child = engine.world().createObject("Child", &root)->transform();
};

} // namespace

TEST(BoundsUtility, EncapsulateOfOptionalBoxes) {
    Aabb a = Aabb::fromMinMax({0, 0, 0}, {1, 1, 1});
    Aabb b = Aabb::fromMinMax({-1, 0.5f, 0}, {0.5f, 3, 1});
    // Per axis the union takes the smaller minimum and the larger maximum: x runs from min(0, -1)
    // = -1 to max(1, 0.5) = 1.
    Aabb both = Aabb::fromMinMax({-1, 0, 0}, {1, 3, 1});

    EXPECT_EQ(BoundsUtility::Encapsulate(a, OptionalAabb()), a);
    EXPECT_EQ(BoundsUtility::Encapsulate(OptionalAabb(), a), a);
    EXPECT_EQ(BoundsUtility::Encapsulate(a, OptionalAabb(b)), both);
    EXPECT_EQ(BoundsUtility::Encapsulate(OptionalAabb(b), a), both);
    EXPECT_FALSE(BoundsUtility::Encapsulate(OptionalAabb(), OptionalAabb()));
    EXPECT_EQ(BoundsUtility::Encapsulate(OptionalAabb(a), OptionalAabb()), OptionalAabb(a));
    EXPECT_EQ(BoundsUtility::Encapsulate(OptionalAabb(), OptionalAabb(b)), OptionalAabb(b));
    EXPECT_EQ(BoundsUtility::Encapsulate(OptionalAabb(a), OptionalAabb(b)), OptionalAabb(both));
}

TEST(BoundsUtility, GetVertsListsCornersInOrderAndReplacesTheList) {
    std::vector<Vec3> corners{{9, 9, 9}};
    BoundsUtility::GetVerts(Aabb::fromMinMax({0, 0, 0}, {1, 2, 3}), corners);
    // x changes fastest, then z, then y: the four corners at y = 0 come before the four at y = 2.
    std::vector<Vec3> expected{{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {1, 0, 3},
                               {0, 2, 0}, {1, 2, 0}, {0, 2, 3}, {1, 2, 3}};
    EXPECT_EQ(corners, expected);

    // A box without size still yields eight corners, so the length of the list does not depend on
    // the box.
    BoundsUtility::GetVerts(Aabb{{1, 2, 3}, {0, 0, 0}}, corners);
    EXPECT_EQ(corners, std::vector<Vec3>(8, Vec3(1, 2, 3)));
}

TEST(BoundsUtility, ListBoundsTakeStrictMinimaAndMaxima) {
    std::vector<Vec3> points{{1, -2, 0}, {-1, 4, 0.5f}, {0, 0, -3}};
    EXPECT_EQ(BoundsUtility::Encapsulate(points), Aabb::fromMinMax({-1, -2, -3}, {1, 4, 0.5f}));
    Mat4 moved = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    EXPECT_EQ(VectorUtility::CalculateBounds(points, moved),
              Aabb::fromMinMax({9, -2, -3}, {11, 4, 0.5f}));
}

TEST(BoundsUtility, EmptyPointListIsAnIndexError) {
    std::vector<Vec3> none;
    EXPECT_THROW(BoundsUtility::Encapsulate(none), std::out_of_range);
    EXPECT_THROW(VectorUtility::CalculateBounds(none, Mat4(1.0f)), std::out_of_range);
}

TEST(VectorUtility, TransformVectorIsTheAffineMapOfTheTopRows) {
    // glm indexes as m[column][row]. For (1, 2, 3) row 0 gives 2 + 6 + 12 + 5 = 25, row 1 gives 2
    // - 3 = -1 and row 2 gives 3 + 7 = 10.
    Mat4 m(1.0f);
    m[0][0] = 2;
    m[1][0] = 3;
    m[2][0] = 4;
    m[3][0] = 5; // row 0: x' = 2x + 3y + 4z + 5
    m[2][1] = -1;
    m[3][2] = 7;
    m[0][3] = 100; // the bottom row is not used: no division
    EXPECT_EQ(VectorUtility::TransformVector({1, 2, 3}, m), Vec3(25, -1, 10));
}

TEST_F(SpacesTest, BoxUnderARotatedChildGrowsToItsCorners) {
    child.setLocalEulerAngles({0, 45, 0});
    Aabb box = BoundsUtility::CalculateBounds(Aabb{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, child, root);
    // After a turn of 45 degrees about y, the half-sizes of 0.5 on x and z reach 0.5 * cos 45 +
    // 0.5 * sin 45 = 0.70711; y is unaffected.
    expectNear(box.extents, {0.70711f, 0.5f, 0.70711f});
    expectNear(box.center, {0, 0, 0});
    EXPECT_TRUE(TempCollections::Vec3s.empty());
}

TEST_F(SpacesTest, TransformMatrixMapsChildSpaceIntoRootSpace) {
    root.setLocalPosition({1, 2, 3});
    root.setLocalEulerAngles({0, 90, 0});
    child.setLocalPosition({0, 0, 2});
    child.setLocalScale({2, 2, 2});
    Mat4 toRoot = MatrixUtility::BuildTransformMatrix(child, root);
    // The child scales x = 1 to 2 and adds its z position of 2. The root's own position and turn
    // drop out, since the target is the root's space.
    expectNear(VectorUtility::TransformVector({1, 0, 0}, toRoot), {2, 0, 2});
    Mat4 back = MatrixUtility::BuildInverseTransformMatrix(child, root);
    Mat4 product = back * toRoot;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
}

TEST(TempCollections, ClearEmptiesEveryListAndGivesBackItsMemory) {
    TempCollections::Vec3s.resize(100);
    TempCollections::Vec2s_2.resize(10);
    TempCollections::Integers.resize(5);
    TempCollections::Materials.resize(3);
    // Clearing a vector keeps its capacity, so a capacity of zero shows that the storage itself
    // was released.
    TempCollections::Clear();
    EXPECT_EQ(TempCollections::Vec3s.capacity(), 0u);
    EXPECT_EQ(TempCollections::Vec2s_2.capacity(), 0u);
    EXPECT_EQ(TempCollections::Integers.capacity(), 0u);
    EXPECT_EQ(TempCollections::Materials.capacity(), 0u);
    EXPECT_TRUE(TempCollections::Colors.empty());
}

TEST_F(SpacesTest, BoxColliderGivesItsOwnBox) {
    auto* collider = child.gameObject().addComponent<BoxCollider>();
    collider->setCenter({1, 2, 3});
    collider->setSize({2, 4, 6});
    // The collider's size is the full edge length: {2, 4, 6} halves to extents {1, 2, 3}.
    EXPECT_EQ(BoundsUtility::AsBounds(*collider), (Aabb{{1, 2, 3}, {1, 2, 3}}));
}
