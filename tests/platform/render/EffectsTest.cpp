// Particle bursts and trails simulate without a renderer: a burst flies out from where it was
// played, falls, fades and ends; a trail lays points as its object moves and lets old ones go.

#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

using Effects = EngineFixture;

TEST_F(Effects, ABurstFliesOutFallsFadesAndEnds) {
    GameObject* object = engine().world().createObject("Burst");
    // Kept inactive while it is set up, so that the burst, which plays on activation, uses these
    // settings.
    object->setActive(false);
    object->transform().setPosition({1, 2, 3});
    auto* burst = object->addComponent<ParticleSystem>();
    burst->burstCount = 30;
    burst->startSpeed = 2.0f;
    burst->startLifetime = 0.5f;
    burst->setStartColor({0, 1, 0, 1});
    object->setActive(true);
    ASSERT_EQ(burst->particles().size(), 30u);
    // Half of the 0.5 second lifetime.
    simulate(0.25f);
    Vec3 centre(0.0f);
    for (const Particle& p : burst->particles()) {
        // Gravity acts on y alone, so the speed across must equal the distance across from (1, 3)
        // divided by the 0.25 seconds flown.
        EXPECT_NEAR(glm::length(Vec3(p.velocity.x, 0, p.velocity.z)),
                    glm::length(Vec3(p.position.x - 1, 0, p.position.z - 3)) / 0.25f, 0.05f)
            << "straight out across";
        // The stored colour is still the start colour at half life, so the fade is not kept here.
        EXPECT_EQ(p.color, (Rgba{0, 1, 0, 1}));
        // What is left is a fraction of the lifetime, not seconds: 0.25 of 0.5 gives 0.5.
        EXPECT_NEAR(burst->lifeLeft(p), 0.5f, 0.05f);
        centre += p.position / 30.0f;
    }
    EXPECT_LT(centre.y, 2.0f) << "gravity pulls the burst down";
    // Brings the total to 0.55 seconds, past the lifetime.
    simulate(0.3f);
    EXPECT_TRUE(burst->particles().empty());
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(Effects, ConfettiTakesItsColoursFromTheGradient) {
    GameObject* object = engine().world().createObject("Confetti");
    object->setActive(false);
    auto* confetti = object->addComponent<ParticleSystem>();
    // Red falls from 1 to 0 as blue rises from 0 to 1, so at any place between the keys the two
    // add up to 1.
    confetti->colorGradient.setKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {});
    object->setActive(true);
    float reddest = 0.0f;
    float bluest = 0.0f;
    for (const Particle& p : confetti->particles()) {
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f) << "a colour between the keys";
        reddest = std::max(reddest, p.color.r);
        bluest = std::max(bluest, p.color.b);
    }
    // One shared colour could not pass both checks, as red and blue add up to 1; the particles
    // must differ.
    EXPECT_GT(reddest, 0.7f);
    EXPECT_GT(bluest, 0.7f);
}

TEST_F(Effects, ATrailLaysPointsAsItMovesAndForgetsOldOnes) {
    GameObject* object = engine().world().createObject("Ball");
    auto* trail = object->addComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    simulate(0.5f);
    EXPECT_EQ(trail->points().size(), 2u) << "standing still: one point and the head";
    for (int i = 1; i <= 10; ++i) {
        // Steps of a quarter unit, half the minimum distance, so only every second step lays a
        // point.
        object->transform().setPosition({i * 0.25f, 0, 0});
        engine().step(frame);
    }
    const std::vector<TrailPoint>& points = trail->points();
    EXPECT_EQ(points.back().position, Vec3(2.5f, 0, 0)) << "the head follows the object";
    // Points at 0, 0.5, 1, 1.5, 2 and 2.5 make six, and the head is the seventh.
    EXPECT_EQ(points.size(), 7u) << "a point every 0.5 units of the 2.5 travelled, and the head";
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_LE(points[i].age, points[i - 1].age) << "oldest first";
    // Standing still for longer than the trail's time brings it back to one point and the head.
    simulate(5.1f);
    ASSERT_EQ(trail->points().size(), 2u) << "older than its time: gone";
    EXPECT_EQ(trail->points()[0].position, Vec3(2.5f, 0, 0));
}

} // namespace
