// Line casts return the nearest collider on a segment with its point, normal and distance;
// shapes follow their objects' scale, moves and enabled state.

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

// Three unit-wide shapes in a row on the X axis, spanning 1.5 to 2.5, 4.5 to 5.5 and 7.5 to 8.5.
// The last is a trigger, which line casts are expected to hit too.
class LinecastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Near", {2, 0, 0}, {1, 1, 1});
        sphere("Middle", {5, 0, 0}, 0.5f);
        box("Far", {8, 0, 0}, {1, 1, 1}, true);
    }
};

struct CastCase {
    const char* name;
    Vec3 from;
    Vec3 to;
    // Null when the segment should miss; `point` and `normal` are then not looked at.
    const char* hit;
    Vec3 point;
    Vec3 normal;
};

class LinecastCaseTest : public LinecastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(LinecastCaseTest, HitsTheNearestCollider) {
    const CastCase& c = GetParam();
    std::optional<LinecastHit> hit = physics().linecast(c.from, c.to);
    if (!c.hit) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
    EXPECT_NEAR(glm::length(hit->point - c.point), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-3f);
    // Distance is in world units from the start of the segment, not a fraction of it: "backward"
    // gives 10 - 8.5 = 1.5.
    EXPECT_NEAR(hit->distance, glm::length(c.point - c.from), 1e-3f);
}

// "short" stops 0.1 before the near face of the first box, and "above" passes over shapes that
// reach only y = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Segments, LinecastCaseTest,
    ::testing::Values(CastCase{"forward", {0, 0, 0}, {10, 0, 0}, "Near", {1.5f, 0, 0}, {-1, 0, 0}},
                      CastCase{"backward", {10, 0, 0}, {0, 0, 0}, "Far", {8.5f, 0, 0}, {1, 0, 0}},
                      CastCase{"down", {5, 3, 0}, {5, -3, 0}, "Middle", {5, 0.5f, 0}, {0, 1, 0}},
                      CastCase{"short", {0, 0, 0}, {1.4f, 0, 0}, nullptr, {}, {}},
                      CastCase{"above", {0, 2, 0}, {10, 2, 0}, nullptr, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// No step is simulated between the changes and the casts, so each change has to reach the queries
// by itself.
TEST_F(LinecastTest, ShapesFollowScaleMovesAndEnabledState) {
    GameObject* near = engine().world().find("Near");
    near->transform().setLocalScale({3, 1, 1});
    std::optional<LinecastHit> hit = physics().linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    // Scaled by 3 about its centre at x = 2, the box now begins at 2 - 1.5 = 0.5.
    EXPECT_NEAR(hit->point.x, 0.5f, 1e-3f);

    near->transform().setPosition({2, 5, 0});
    hit = physics().linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Middle");

    engine().world().find("Middle")->getComponent<SphereCollider>()->setEnabled(false);
    hit = physics().linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Far");

    // The last shape on the line goes by deactivating its object rather than its collider, leaving
    // nothing to hit.
    engine().world().find("Far")->setActive(false);
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {10, 0, 0}));
}

// Both boxes share one object and one body, so the hit has to be traced to the single collider at
// x = 2. The segment also ends inside "Near", which must lose to the closer box.
TEST_F(LinecastTest, NamesTheColliderHitOnAnObjectWithSeveral) {
    GameObject* pair = engine().world().createObject("Pair");
    pair->transform().setPosition({0, 10, 0});
    pair->addComponent<BoxCollider>()->setCenter({-2, 0, 0});
    auto* right = pair->addComponent<BoxCollider>();
    right->setCenter({2, 0, 0});
    body(pair, true);

    std::optional<LinecastHit> hit = physics().linecast({2, 20, 0}, {2, 0, 0});

    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    EXPECT_NEAR(hit->point.y, 10.5f, 1e-3f);
}

} // namespace
