/*
 * Measures the force that FakeGravity adds by letting a free body fall for a second and reading
 * its speed. The bodies are made far from the track, so nothing but gravity and that force acts on
 * them. Where gravity itself is changed, the engine is restarted for each case.
 */
#include "gameplay/marble/FakeGravity.h"
#include "gameplay/GameplayFixture.h"

#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace game;

namespace {

class FakeGravityTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        open("track");
    }
    /// A free body far from the track, with a FakeGravity of `factor` unless it is 0.
    RigidBody& body(float mass, float factor) {
        GameObject* object = engine().world().createObject("Free");
        object->transform().setPosition({100, 100, 0});
        object->addComponent<SphereCollider>();
        auto* rigidBody = object->addComponent<RigidBody>();
        rigidBody->setMass(mass);
        if (factor != 0.0f)
            object->addComponent<FakeGravity>()->fakeGravity = factor;
        return *rigidBody;
    }
    /// The body's downward acceleration over one second from rest.
    float fallAcceleration(RigidBody& rigidBody) {
        // Only a body that starts at rest gives a true result: after exactly one second its speed
        // equals its mean acceleration.
        simulate(1.0f);
        return -rigidBody.velocity().y;
    }
};

TEST_F(FakeGravityTest, TheExtraForceIsGravityTimesTheFactorLessOneTimesTheStep) {
    struct Case {
        float gravityY;
        float mass;
        float factor;
        float acceleration;
    };
    // A force, not an acceleration: a heavier body gains less from the same force.
    for (const Case& c : {Case{-9.81f, 1, 50, 9.81f + 9.61f}, Case{-9.81f, 2, 50, 9.81f + 4.805f},
                          Case{-9.81f, 1, 1, 9.81f}, Case{-5.0f, 1, 50, 5.0f + 4.9f},
                          Case{-9.81f, 1, 0.5f, 9.81f - 0.0981f}}) {
        restartEngine();
        open("track");
        Physics::current().setGravity({0, c.gravityY, 0});
        RigidBody& rigidBody = body(c.mass, c.factor);
        // In the last case 1% is about 0.097, just under the 0.0981 the force takes away; a wider
        // tolerance would let a missing force pass.
        EXPECT_NEAR(fallAcceleration(rigidBody), c.acceleration, 0.01f * c.acceleration)
            << "gravity " << c.gravityY << ", mass " << c.mass << ", factor " << c.factor;
    }
}

TEST_F(FakeGravityTest, AtFactorOneTheBodyFallsLikeOneWithout) {
    RigidBody& with = body(1, 1);
    RigidBody& without = body(1, 0);
    // Both bodies are made at the same point, so one is moved aside to keep them from colliding.
    // The height stays equal for the comparison.
    without.transform().setPosition({110, 100, 0});
    simulate(1.0f);
    EXPECT_FLOAT_EQ(with.velocity().y, without.velocity().y);
    EXPECT_FLOAT_EQ(with.transform().position().y, without.transform().position().y);
}

TEST_F(FakeGravityTest, ABodyWithoutGravityGetsNoExtraForce) {
    RigidBody& rigidBody = body(1, 50);
    rigidBody.setUseGravity(false);
    simulate(1.0f);
    EXPECT_EQ(rigidBody.velocity(), Vec3(0.0f));
    EXPECT_EQ(rigidBody.transform().position(), Vec3(100, 100, 0));
}

TEST_F(FakeGravityTest, TakesItsBodyAndACopyOfTheFactorOnCreation) {
    RigidBody& rigidBody = body(1, 20);
    auto* fake = rigidBody.gameObject().getComponent<FakeGravity>();
    EXPECT_EQ(fake->rb.get(), &rigidBody);
    // The copy is made inside addComponent, before body() assigns 20, so it holds the component's
    // initial 50.
    EXPECT_EQ(fake->startingGravity, 50.0f);
}

} // namespace
