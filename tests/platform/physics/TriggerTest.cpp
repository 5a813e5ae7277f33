// Trigger colliders report an overlap once when it begins, to both objects, including kinematic
// bodies carried through a static trigger by moving parents, and follow run-time resizes.

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

using TriggerTest = PhysicsFixture;

TEST_F(TriggerTest, KinematicSphereOnMovingSpinningParentEntersStaticTriggerOnce) {
    GameObject* gate = box("Gate", {0, 0, 0}, {0.5f, 6, 0.5f}, true);
    GameObject* carrier = engine().createObject("Carrier");
    carrier->transform().setPosition({-5, 0, 0});
    auto* mover = carrier->addComponent<Mover>();
    mover->velocity = {2, 0, 0};
    mover->spinDegrees = {0, 0, 90};
    GameObject* ball = sphere("Ball", {0, 1.5f, 0}, 0.25f, &carrier->transform());
    body(ball, true);

    simulate(5.0f);

    ASSERT_GT(ball->transform().position().x, 2.0f);
    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Gate"});
    EXPECT_TRUE(log(gate).collisions.empty());
}

TEST_F(TriggerTest, StaticTriggerIgnoresStaticCollidersAndSolidKinematicPairsCollideNot) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject* ball = sphere("Ball", {-3, 0, 0}, 0.25f);
    body(ball, true);
    ball->addComponent<Mover>()->velocity = {2, 0, 0};

    simulate(3.0f);

    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    EXPECT_TRUE(log(ball).collisions.empty());
}

struct ResizeCase {
    const char* name;
    Vec3 size;
    Vec3 center;
    int enters;
};

class TriggerResizeTest : public PhysicsFixture,
                          public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(TriggerResizeTest, ResizedTriggerCatchesWhatItsOldSizeMissed) {
    const ResizeCase& c = GetParam();
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* ball = sphere("Ball", {-5, 0, 2}, 0.25f);
    body(ball, true);
    ball->addComponent<Mover>()->velocity = {4, 0, 0};
    simulate(0.5f);

    auto* collider = gate->getComponent<BoxCollider>();
    collider->setSize(c.size);
    collider->setCenter(c.center);
    simulate(2.5f);

    EXPECT_EQ(static_cast<int>(log(gate).triggers.size()), c.enters);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TriggerResizeTest,
                         ::testing::Values(ResizeCase{"unchanged", {1, 1, 1}, {0, 0, 0}, 0},
                                           ResizeCase{"widened", {1, 1, 6}, {0, 0, 0}, 1},
                                           ResizeCase{"moved", {1, 1, 1}, {0, 0, 2}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, ScaledTriggerFollowsItsObjectsScale) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* ball = sphere("Ball", {-5, 0, 2}, 0.25f);
    body(ball, true);
    ball->addComponent<Mover>()->velocity = {4, 0, 0};
    simulate(0.5f);

    gate->transform().setLocalScale({1, 1, 6});
    simulate(2.5f);

    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
}

TEST_F(TriggerTest, DisabledTriggerSeesNothingUntilEnabledAgain) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    gate->getComponent<BoxCollider>()->setEnabled(false);
    GameObject* ball = sphere("Ball", {-3, 0, 0}, 0.25f);
    body(ball, true);
    auto* mover = ball->addComponent<Mover>();
    mover->velocity = {4, 0, 0};
    simulate(1.5f);
    EXPECT_TRUE(log(gate).triggers.empty());

    gate->getComponent<BoxCollider>()->setEnabled(true);
    mover->velocity = {-4, 0, 0};
    simulate(1.5f);

    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
}

TEST_F(TriggerTest, DynamicBodyFallsThroughATriggerAndReportsIt) {
    GameObject* gate = box("Gate", {0, 0, 0}, {4, 0.5f, 4}, true);
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.25f);
    body(ball);

    simulate(1.5f);

    EXPECT_LT(ball->transform().position().y, -1.0f);
    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Gate"});
}

} // namespace
