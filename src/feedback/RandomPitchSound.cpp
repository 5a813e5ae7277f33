/*
 * Varies the pitch, schedules the object's removal and asks the AudioManager's gate, in that
 * order. The removal time depends on the new pitch, and the removal is arranged even when the gate
 * then keeps the sound silent.
 */
#include "feedback/RandomPitchSound.h"

#include "feedback/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace game {

using namespace platform;

namespace {

// Uniform between two bounds, whichever is larger.
float between(Random& random, float a, float b) {
    // Sorting the bounds lets a multiplier below 1 work: 0.5 gives the pair 2 and 1, drawn as 1 to
    // 2.
    return random.range(std::min(a, b), std::max(a, b));
}

} // namespace

const ComponentKind& RandomPitchSound::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<RandomPitchSound>("RandomPitchSound")
            .field("destroyWhenDone", &RandomPitchSound::destroyWhenDone)
            .field("pitchRandomMultiplier", &RandomPitchSound::pitchRandomMultiplier);
    return kind;
}

void RandomPitchSound::start() {
    World& world = World::current();
    AudioSource* source = getComponent<AudioSource>();
    float m = pitchRandomMultiplier;
    if (m != 1.0f) {
        Random& random = world.random();
        bool lower = random.value() < 0.5f;
        // Lowering and raising are equally likely. A multiplier of 1.25 scales the authored pitch
        // by 0.8 to 1 or by 1 to 1.25.
        source->pitch *= lower ? between(random, 1.0f / m, 1.0f) : between(random, 1.0f, m);
    }
    if (destroyWhenDone) {
        float length = source->clip ? source->clip->length() : 0.0f;
        // A 2 s clip at pitch 1.25 ends after 1.6 s. Without a clip the delay is 0.
        world.destroy(gameObject(), length / source->pitch);
    }
    AudioManager& audio = *AudioManager::instance;
    if (!audio.canPlayLoopingSound())
        return;
    audio.justPlayedLoopingSound();
    source->play();
}

} // namespace game
