// Gravity per body: switched off a body hangs still (also past the time Bullet would put it to
// sleep) and falls once it is switched on; a continuous extra force adds to it as predicted.

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

using GravityTest = PhysicsFixture;

/// The extra gravity of the marble track: every physics step, while the body uses gravity, the
/// force up × g_y × (factor − 1) × step length.
class ExtraGravity : public Component {
public:
    DECLARE_COMPONENT()

    void fixedUpdate() override {
        ++steps;
        auto* body = getComponent<RigidBody>();
        if (!body->useGravity())
            return;
        float gy = Engine::current().physics().gravity().y;
        body->addForce(Vec3(0, 1, 0) * gy * (factor - 1.0f) * Time::fixedStep);
    }

    float factor = 50.0f;
    int steps = 0;
};

const ComponentKind& ExtraGravity::staticKind() {
    static const ComponentKind kind = ComponentKind::define<ExtraGravity>("ExtraGravity");
    return kind;
}

TEST_F(GravityTest, BodyWithGravityOffHangsStillAndFallsOnceSwitchedOn) {
    GameObject* piece = sphere("Piece", {0, 10, 0}, 0.5f);
    RigidBody* rigidBody = body(piece);
    rigidBody->setUseGravity(false);

    simulate(3.0f);
    EXPECT_EQ(piece->transform().position(), Vec3(0, 10, 0));
    EXPECT_EQ(rigidBody->velocity(), Vec3(0.0f));

    rigidBody->setUseGravity(true);
    simulate(1.0f);

    EXPECT_LT(piece->transform().position().y, 6.0f);
    EXPECT_LT(rigidBody->velocity().y, -9.0f);
}

struct ExtraGravityCase {
    const char* name;
    float factor;
    float mass;
    bool useGravity;
    /// Acceleration along Y the body should see.
    float acceleration;
};

class ExtraGravityTest : public PhysicsFixture,
                         public ::testing::WithParamInterface<ExtraGravityCase> {};

// With the force of factor 50 over a 0.02 s step, (0, -9.61, 0) acts as a force: a body of mass
// m gains 9.61 / m on top of gravity. The step is semi-implicit Euler, so after n steps from rest
// the drop is a dt² n (n + 1) / 2; the result must match to 0.5 %.
TEST_P(ExtraGravityTest, ContinuousForceMakesABodyFallAsPredicted) {
    const ExtraGravityCase& c = GetParam();
    GameObject* marble = sphere("Marble", {0, 100, 0}, 0.5f);
    RigidBody* rigidBody = body(marble);
    rigidBody->setMass(c.mass);
    rigidBody->setUseGravity(c.useGravity);
    auto* extra = marble->addComponent<ExtraGravity>();
    extra->factor = c.factor;

    simulate(1.0f);

    ASSERT_GE(extra->steps, 49);
    float n = static_cast<float>(extra->steps);
    float dt = Time::fixedStep;
    float drop = -c.acceleration * dt * dt * n * (n + 1.0f) / 2.0f;
    float fallen = 100.0f - marble->transform().position().y;
    EXPECT_NEAR(fallen, drop, std::abs(drop) * 0.005f + 1e-4f);
    EXPECT_NEAR(rigidBody->velocity().y, c.acceleration * dt * n,
                std::abs(c.acceleration * dt * n) * 0.005f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ExtraGravityTest,
    ::testing::Values(ExtraGravityCase{"factor50", 50.0f, 1.0f, true, -9.81f - 9.6138f},
                      ExtraGravityCase{"factor50mass2", 50.0f, 2.0f, true, -9.81f - 4.8069f},
                      ExtraGravityCase{"factor1", 1.0f, 1.0f, true, -9.81f},
                      ExtraGravityCase{"gravityOff", 50.0f, 1.0f, false, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GravityTest, WorldGravityChangeReachesBodies) {
    GameObject* piece = sphere("Piece", {0, 0, 0}, 0.5f);
    RigidBody* rigidBody = body(piece);
    physics().setGravity({0, 9.81f, 0});

    simulate(1.0f);

    EXPECT_GT(rigidBody->velocity().y, 9.0f);
}

} // namespace
