/*
 * Emits, moves and expires particles held in one list. play() appends a burst to it, update() ages
 * and moves what is there, and stop() empties it. playing_ links them: update() does nothing until
 * play() sets it, and clears it once the list runs empty.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <cmath>

namespace platform {

namespace {

constexpr float gravity = 9.81f;

// A direction of unit length, uniform over the sphere.
Vec3 randomDirection(Random& random) {
    // Equal steps in z cut equal areas from a sphere, so a uniform z and angle do not crowd the
    // poles. A z of 0.6 leaves a circle of radius 0.8.
    float z = random.range(-1.0f, 1.0f);
    float angle = random.range(0.0f, 6.2831853f);
    float r = std::sqrt(1.0f - z * z);
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace

const ComponentKind& ParticleSystem::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<ParticleSystem>("ParticleSystem")
            .field("startColor", &ParticleSystem::startColor_)
            .field("playOnAwake", &ParticleSystem::playOnAwake_)
            .field("burstCount", &ParticleSystem::burstCount)
            .field("startLifetime", &ParticleSystem::startLifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("gravityModifier", &ParticleSystem::gravityModifier)
            .field("colorGradient", &ParticleSystem::colorGradient);
    return kind;
}

void ParticleSystem::play() {
    playing_ = true;
    Random& random = World::current().random();
    bool fromGradient = !colorGradient.colorKeys().empty();
    Vec3 origin = transform().position();
    for (int i = 0; i < burstCount; ++i) {
        Rgba color = fromGradient ? colorGradient.evaluate(random.value()) : startColor_;
        particles_.push_back({origin, randomDirection(random) * startSpeed, color, 0.0f});
    }
}

void ParticleSystem::stop() {
    playing_ = false;
    particles_.clear();
}

float ParticleSystem::lifeLeft(const Particle& particle) const {
    // With a lifetime of 2, age 0.5 gives 0.75. The test keeps a lifetime of 0 from dividing by
    // zero.
    return startLifetime > 0.0f ? std::max(0.0f, 1.0f - particle.age / startLifetime) : 0.0f;
}

void ParticleSystem::update() {
    if (!playing_)
        return;
    float dt = World::current().time().deltaTime();
    // A change of velocity for this frame: at dt 0.02 and modifier 1 it is -0.1962 in y.
    Vec3 pull(0.0f, -gravity * gravityModifier * dt, 0.0f);
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += pull;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= startLifetime; });
    // This also ends a play() with a burstCount of 0, which emitted nothing.
    playing_ = !particles_.empty();
}

void ParticleSystem::onEnable() {
    if (playOnAwake_)
        play();
}

} // namespace platform
