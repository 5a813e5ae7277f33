#pragma once
// A burst of particles: playing emits burstCount particles at the object's position, flying out
// in random directions at the start speed, pulled down by gravity, fading out over their
// lifetime, in the start colour (or, when the colour gradient has keys, each in a colour picked
// from it at random: confetti). Playing starts whenever its object is activated (when
// "playOnAwake" is set) and stops, clearing the particles, when it is deactivated; it ends by
// itself once the last particle has faded. Particles live in world space on scaled time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Gradient.h"

#include <vector>

namespace platform {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Rgba color;
    float age = 0.0f;
};

class ParticleSystem : public Component {
public:
    DECLARE_COMPONENT()

    Rgba startColor() const { return startColor_; }
    void setStartColor(Rgba color) { startColor_ = color; }
    bool playOnAwake() const { return playOnAwake_; }

    /// Emits a new burst (keeping the particles of an earlier one).
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    const std::vector<Particle>& particles() const { return particles_; }
    /// The share of a particle's life left, 1 when new and 0 when gone.
    float lifeLeft(const Particle& particle) const;

    void update() override;
    void onEnable() override;
    void onDisable() override { stop(); }

    int burstCount = 24;
    /// Seconds a particle lives.
    float startLifetime = 1.0f;
    /// Units per second.
    float startSpeed = 3.0f;
    /// Side of a particle's square, in units.
    float startSize = 0.15f;
    /// 1 pulls as hard as the physics gravity of 9.81 units per second squared.
    float gravityModifier = 1.0f;
    Gradient colorGradient;

private:
    Rgba startColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool playOnAwake_ = true;
    bool playing_ = false;
    std::vector<Particle> particles_;
};

} // namespace platform
