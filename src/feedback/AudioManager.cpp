/*
 * Keeps a single player alive across scene loads and limits bursts of sound with a flag. Callers
 * ask canPlayLoopingSound, then report through justPlayedLoopingSound, which shuts the flag until
 * a timed sequence opens it again.
 */
#include "feedback/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/PrefsStore.h"

namespace game {

using namespace platform;

const ComponentKind& AudioManager::staticKind() {
    static const ComponentKind kind = ComponentKind::define<AudioManager>("AudioManager")
                                          .field("fxSource", &AudioManager::fxSource)
                                          .field("coolDown", &AudioManager::coolDown);
    return kind;
}

void AudioManager::awake() {
    World& world = World::current();
    // Returning here leaves instance pointing at the survivor while the duplicate's whole object
    // goes.
    if (instance) {
        world.destroy(gameObject());
        return;
    }
    instance = this;
    world.keepAcrossLoads(gameObject());
}

void AudioManager::playMyClip(const AudioClip& clip) {
    fxSource->playOneShot(clip);
}

void AudioManager::justPlayedLoopingSound() {
    // A report during the cool-down neither restarts nor lengthens it.
    if (!readyAftercoolDown)
        return;
    readyAftercoolDown = false;
    startSequence(reopenAfterCoolDown());
}

Sequence AudioManager::reopenAfterCoolDown() {
    co_await waitSeconds(coolDown);
    readyAftercoolDown = true;
}

void AudioManager::updateAudioListner() {
    // The switch is read only on this call, so a changed setting is heard after the next one.
    bool soundOn = PrefsStore::current().get("SOUND") == 1;
    Audio::current().setListenerVolume(soundOn ? 1.0f : 0.0f);
}

} // namespace game
