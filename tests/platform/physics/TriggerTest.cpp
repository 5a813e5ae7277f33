// Trigger colliders report an overlap once when it begins, to both objects, including kinematic
// bodies carried through a static trigger by moving parents and kinematic trigger balls passing a
// blade again and again, and follow run-time resizes.

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

using TriggerTest = PhysicsFixture;

// The carrier goes from x = -5 to 5 in 5 seconds while the ball circles it at 1.5 units. The gate
// reaches y = 3 and -3, so the ball, never beyond 1.75 with its radius, cannot pass over or under
// it.
TEST_F(TriggerTest, KinematicSphereOnMovingSpinningParentEntersStaticTriggerOnce) {
    GameObject* gate = box("Gate", {0, 0, 0}, {0.5f, 6, 0.5f}, true);
    GameObject* carrier = engine().world().createObject("Carrier");
    carrier->transform().setPosition({-5, 0, 0});
    auto* mover = carrier->addComponent<Mover>();
    mover->velocity = {2, 0, 0};
    mover->spinDegrees = {0, 0, 90};
    GameObject* ball = sphere("Ball", {0, 1.5f, 0}, 0.25f, &carrier->transform());
    body(ball, true);

    simulate(5.0f);

    // Makes sure the ball has really passed the gate: after 450 degrees it trails the carrier by
    // 1.5, at about x = 3.5.
    ASSERT_GT(ball->transform().position().x, 2.0f);
    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Gate"});
    EXPECT_TRUE(log(gate).collisions.empty());
}

// Gate and wall fill the same space and have no bodies, while the ball crosses both from x = -3 to
// 3.
TEST_F(TriggerTest, StaticTriggerIgnoresStaticCollidersAndSolidKinematicPairsCollideNot) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject* ball = sphere("Ball", {-3, 0, 0}, 0.25f);
    body(ball, true);
    ball->addComponent<Mover>()->velocity = {2, 0, 0};

    simulate(3.0f);

    // The wall overlaps the gate from the start, so its name would appear here if two static
    // colliders reported each other.
    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    // The ball and the wall are both solid, yet a kinematic body passes through a static collider
    // without a collision hook.
    EXPECT_TRUE(log(ball).collisions.empty());
}

// A size and centre given to the gate while the ball is on its way, and the number of entries the
// gate should log by the end.
struct ResizeCase {
    const char* name;
    Vec3 size;
    Vec3 center;
    int enters;
};

class TriggerResizeTest : public PhysicsFixture,
                          public ::testing::WithParamInterface<ResizeCase> {};

// The ball flies along z = 2, so its near edge at 1.75 misses the original gate, which ends at z =
// 0.5. Widening to 6 extends the gate to z = 3, and moving its centre to 2 makes it span 1.5 to
// 2.5, so both put it in the ball's path.
TEST_P(TriggerResizeTest, ResizedTriggerCatchesWhatItsOldSizeMissed) {
    const ResizeCase& c = GetParam();
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* ball = sphere("Ball", {-5, 0, 2}, 0.25f);
    body(ball, true);
    ball->addComponent<Mover>()->velocity = {4, 0, 0};
    // Brings the ball to x = -3, still clear of the gate, so a later entry comes from the crossing
    // and not from the resize itself.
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

// Same flight as in the resize test, but the collider's own size stays 1 and the object's scale of
// 6 stretches it to z = 3.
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

TEST_F(TriggerTest, AKinematicBallGrowingStepByStepReachesATriggerAndEntersItOnce) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* ball = sphere("Ball", {2, 0, 0}, 0.25f);
    body(ball, true);
    simulate(0.2f);
    // Rules out an overlap at the start: the ball's edge is at x = 1.75 and the gate's face at
    // 0.5.
    ASSERT_TRUE(log(gate).triggers.empty());

    for (int i = 1; i <= 40; ++i) {
        // The scale multiplies the collider's radius of 0.25: step 20 gives scale 6 and radius
        // 1.5, which closes the gap, and step 40 gives 2.75, which encloses the whole gate. An
        // overlap begun anew by any of these size changes would add a second entry.
        ball->transform().setLocalScale(Vec3(1.0f + 0.25f * static_cast<float>(i)));
        engine().step(frame);
    }

    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"})
        << "it reaches the gate at a radius of 1.5 and keeps touching while it grows on";
}

TEST_F(TriggerTest, DisabledTriggerSeesNothingUntilEnabledAgain) {
    GameObject* gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    gate->getComponent<BoxCollider>()->setEnabled(false);
    GameObject* ball = sphere("Ball", {-3, 0, 0}, 0.25f);
    body(ball, true);
    auto* mover = ball->addComponent<Mover>();
    mover->velocity = {4, 0, 0};
    // Carries the ball right through the disabled gate, from x = -3 to 3.
    simulate(1.5f);
    EXPECT_TRUE(log(gate).triggers.empty());

    // Enabled while the ball is outside at x = 3, so the single entry expected below belongs to
    // the return flight.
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

    // A solid gate would hold the ball's centre near y = 0.5, so a height below -1 shows that the
    // trigger did not stop it.
    EXPECT_LT(ball->transform().position().y, -1.0f);
    EXPECT_EQ(log(gate).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Gate"});
}

// A ball as the painting conveyor carries it: a trigger sphere on a kinematic body, on a moving,
// spinning parent, past a blade of each kind.
struct BladeCase {
    const char* name;
    // When false the blade is solid, and trigger hooks are still expected because the ball itself
    // is a trigger.
    bool bladeIsTrigger;
    bool bladeHasKinematicBody;
};

class KinematicTriggerBallTest : public PhysicsFixture,
                                 public ::testing::WithParamInterface<BladeCase> {
protected:
    // A carrier at x = -3 moving towards the blade at x = 0 and spinning its ball around it.
    GameObject* carrierWithBall() {
        GameObject* carrier = engine().world().createObject("Carrier");
        carrier->transform().setPosition({-3, 0, 0});
        auto* mover = carrier->addComponent<Mover>();
        mover->velocity = {3, 0, 0};
        // Spinning about X, the direction of travel, keeps the ball's x equal to the carrier's, so
        // the ball meets the blade once per pass however far it has turned.
        mover->spinDegrees = {90, 0, 0};
        GameObject* ball = sphere("Ball", {0, 0.5f, 0}, 0.25f, &carrier->transform());
        // sphere() makes a solid collider, so the trigger flag is set here.
        ball->getComponent<SphereCollider>()->setTrigger(true);
        body(ball, true);
        return carrier;
    }
};

TEST_P(KinematicTriggerBallTest, EntersTheBladeOncePerPass) {
    const BladeCase& c = GetParam();
    GameObject* blade = box("Blade", {0, 0, 0}, {0.3f, 4, 4}, c.bladeIsTrigger);
    if (c.bladeHasKinematicBody)
        body(blade, true);
    GameObject* carrier = carrierWithBall();
    // The ball is the carrier's only child, which makes index 0 certain.
    GameObject* ball = &carrier->transform().children()[0]->gameObject();

    // Six units of travel take the ball from x = -3 to 3. It touches the blade while its centre is
    // within 0.4 of x = 0, half the blade's thickness plus the radius, so the pass both begins and
    // ends the overlap.
    simulate(2.0f);
    EXPECT_EQ(log(blade).triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log(ball).triggers, std::vector<std::string>{"Blade"});

    // The way back logs a second entry on each side only if the first overlap was closed when the
    // ball left.
    carrier->getComponent<Mover>()->velocity = {-3, 0, 0};
    simulate(2.0f);
    EXPECT_EQ(log(blade).triggers, (std::vector<std::string>{"Ball", "Ball"}));
    EXPECT_EQ(log(ball).triggers, (std::vector<std::string>{"Blade", "Blade"}));
    EXPECT_TRUE(log(blade).collisions.empty());
    EXPECT_TRUE(log(ball).collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(Blades, KinematicTriggerBallTest,
                         ::testing::Values(BladeCase{"staticTrigger", true, false},
                                           BladeCase{"kinematicTrigger", true, true},
                                           BladeCase{"staticSolid", false, false},
                                           BladeCase{"kinematicSolid", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The left ball touches the right one when their centres are 0.5 apart, at x = 1.5, and ends
// beyond it at x = 3, so one overlap begins and ends.
TEST_F(TriggerTest, TwoKinematicTriggerBallsThatMeetEnterEachOther) {
    GameObject* left = sphere("Left", {-2, 0, 0}, 0.25f);
    GameObject* right = sphere("Right", {2, 0, 0}, 0.25f);
    for (GameObject* ball : {left, right}) {
        ball->getComponent<SphereCollider>()->setTrigger(true);
        body(ball, true);
    }
    left->addComponent<Mover>()->velocity = {2, 0, 0};

    simulate(2.5f);

    EXPECT_EQ(log(left).triggers, std::vector<std::string>{"Right"});
    EXPECT_EQ(log(right).triggers, std::vector<std::string>{"Left"});
}

// The Mover changes just the transform and the test never sets a velocity, so the values read from
// the body must come from following its object.
TEST_F(TriggerTest, KinematicBodyWithOnlyTriggersFollowsItsObjectWithItsVelocity) {
    GameObject* ball = sphere("Ball", {0, 0, 0}, 0.25f);
    ball->getComponent<SphereCollider>()->setTrigger(true);
    RigidBody* rigidBody = body(ball, true);
    ball->addComponent<Mover>()->velocity = {2, 0, 1};

    simulate(1.0f);

    EXPECT_NEAR(rigidBody->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rigidBody->velocity().z, 1.0f, 1e-3f);
    // Leaves room for the body to trail its object by one step: at about 2.24 units a second, a
    // step of 0.02 seconds covers some 0.045.
    EXPECT_NEAR(glm::distance(rigidBody->position(), ball->transform().position()), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(rigidBody->angularVelocity()), 0.0f, 1e-3f);
}

} // namespace
