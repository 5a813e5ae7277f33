// Colliders on child objects without a body of their own shape the nearest body above them: they
// move with it, a dynamic body made of several turns about their centre, contacts name the child
// collider (to its object and to the body's), triggers among them do not push, and removing or
// re-parenting a child reshapes the body at once.

#include "platform/physics/PhysicsFixture.h"

#include <algorithm>

namespace {

/// How far `object` leans: 0 while upright.
float tilt(const GameObject* object) {
    return 1.0f - object->transform().up().y;
}

using CompoundTest = PhysicsFixture;

struct CarryCase {
    const char* name;
    /// The edge is made a child of the blade after the start rather than created as one.
    bool reparented;
};

class CarriedTriggerTest : public PhysicsFixture,
                           public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarriedTriggerTest, KinematicParentCarriesItsChildTriggerIntoABallOnce) {
    GameObject* blade = engine().world().createObject("Blade");
    blade->transform().setPosition({-6, 0, 0});
    blade->addComponent<ContactLog>();
    body(blade, true);
    blade->addComponent<Mover>()->velocity = {3, 0, 0};
    GameObject* edge = GetParam().reparented
                           ? box("Edge", {-6, 1, 0}, {0.4f, 0.4f, 2}, true)
                           : box("Edge", {0, 1, 0}, {0.4f, 0.4f, 2}, true, &blade->transform());
    simulate(0.2f);
    if (GetParam().reparented)
        edge->transform().setParent(&blade->transform());
    GameObject* ball = sphere("Ball", {0, 1, 0}, 0.3f);

    simulate(4.0f);

    ASSERT_GT(edge->transform().position().x, 3.0f);
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Edge"});
    EXPECT_EQ(log(edge).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(blade).triggers, std::vector<std::string>{"Ball"});
    EXPECT_TRUE(log(ball).collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(Children, CarriedTriggerTest,
                         ::testing::Values(CarryCase{"fromTheStart", false},
                                           CarryCase{"reparented", true}),
                         [](const auto& param) { return std::string(param.param.name); });

/// A dynamic crate of two unit boxes, both to one side of the crate object's origin, so that it
/// rests flat only if it turns about the boxes' centre (x = 1.5) rather than its origin.
class CrateTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floor = box("Floor", {5, 0, 0}, {10, 1, 4});
        crate = engine().world().createObject("Crate");
        crate->transform().setPosition({0, 3, 0});
        crate->addComponent<ContactLog>();
        left = box("Left", {1, 0, 0}, {1, 1, 1}, false, &crate->transform());
        right = box("Right", {2, 0, 0}, {1, 1, 1}, false, &crate->transform());
        body(crate);
    }

    GameObject* floor = nullptr;
    GameObject* crate = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(CrateTest, DynamicBodyOfTwoChildBoxesFallsAndRestsFlatAsOnePiece) {
    simulate(3.0f);

    EXPECT_NEAR(glm::distance(left->transform().position(), Vec3(1, 1, 0)), 0.0f, 0.02f);
    EXPECT_NEAR(glm::distance(right->transform().position(), Vec3(2, 1, 0)), 0.0f, 0.02f);
    EXPECT_LT(tilt(crate), 1e-4f);
    EXPECT_EQ(log(crate).collisions, (std::vector<std::string>{"Floor", "Floor"}));
    EXPECT_EQ(log(left).collisions, std::vector<std::string>{"Floor"});
    std::vector<std::string> hitters = log(floor).collisions;
    std::sort(hitters.begin(), hitters.end());
    EXPECT_EQ(hitters, (std::vector<std::string>{"Left", "Right"}));
    std::optional<LinecastHit> hit = physics().linecast({2, 5, 0}, {2, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right->getComponent<Collider>());
}

struct RemovalCase {
    const char* name;
    void (*remove)(Engine& engine, GameObject& piece);
    /// The piece stays where it was as a static collider of its own.
    bool staysStatic;
};

class CrateRemovalTest : public CrateTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(CrateRemovalTest, ChildColliderTakenAwayLeavesTheBodyWorking) {
    const RemovalCase& c = GetParam();
    simulate(2.0f);

    c.remove(engine(), *right);
    simulate(1.0f);

    // The crate rests on its remaining box, still flat.
    EXPECT_NEAR(glm::distance(left->transform().position(), Vec3(1, 1, 0)), 0.0f, 0.02f);
    EXPECT_LT(tilt(crate), 1e-4f);
    std::optional<LinecastHit> hit = physics().linecast({2, 5, 0}, {2, 0.6f, 0});
    EXPECT_EQ(hit.has_value(), c.staysStatic);

    engine().world().destroy(*floor);
    simulate(1.0f);

    EXPECT_LT(left->transform().position().y, -1.0f);
    if (c.staysStatic) {
        EXPECT_NEAR(right->transform().position().y, 1.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Removals, CrateRemovalTest,
    ::testing::Values(
        RemovalCase{"objectDestroyed",
                    [](Engine& e, GameObject& piece) { e.world().destroy(piece); }, false},
        RemovalCase{"colliderDestroyed",
                    [](Engine& e, GameObject& piece) {
                        e.world().destroy(*piece.getComponent<Collider>());
                    },
                    false},
        RemovalCase{
            "colliderDisabled",
            [](Engine&, GameObject& piece) { piece.getComponent<Collider>()->setEnabled(false); },
            false},
        RemovalCase{"reparentedToTheRoot",
                    [](Engine&, GameObject& piece) { piece.transform().setParent(nullptr); },
                    true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CompoundTest, TriggerChildOfADynamicBodyReportsWithoutPushing) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* probe = engine().world().createObject("Probe");
    probe->transform().setPosition({0, 3, 0});
    probe->addComponent<ContactLog>();
    GameObject* foot = box("Foot", {0, 0, 0}, {1, 1, 1}, false, &probe->transform());
    GameObject* sensor = box("Sensor", {0, 0, 0}, {3, 3, 3}, true, &probe->transform());
    body(probe);

    simulate(3.0f);

    EXPECT_NEAR(probe->transform().position().y, 1.0f, 0.02f);
    EXPECT_EQ(log(sensor).triggers, std::vector<std::string>{"Floor"});
    EXPECT_EQ(log(floor).triggers, std::vector<std::string>{"Sensor"});
    EXPECT_EQ(log(probe).triggers, std::vector<std::string>{"Floor"});
    EXPECT_TRUE(log(foot).triggers.empty());
    EXPECT_EQ(log(foot).collisions, std::vector<std::string>{"Floor"});
}

TEST_F(CompoundTest, ChildMovedWithinItsBodyMovesItsShape) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* platform = engine().world().createObject("Platform");
    body(platform, true);
    GameObject* deck = box("Deck", {0, -20, 0}, {4, 0.5f, 4}, false, &platform->transform());
    GameObject* ball = sphere("Ball", {0, 4, 0}, 0.5f);
    body(ball);
    simulate(0.1f);

    deck->transform().setLocalPosition({0, 2, 0});
    simulate(2.0f);

    EXPECT_NEAR(ball->transform().position().y, 2.75f, 0.02f);
    EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Deck"});
}

} // namespace
