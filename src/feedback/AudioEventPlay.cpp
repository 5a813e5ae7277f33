/*
 * Registers playTheClip under its name so that authored events can call it, and passes the clip on
 * to the shared AudioManager, which must be awake by then.
 */
#include "feedback/AudioEventPlay.h"

#include "feedback/AudioManager.h"
#include "platform/core/ComponentKind.h"

namespace game {

using namespace platform;

const ComponentKind& AudioEventPlay::staticKind() {
    static const ComponentKind kind = ComponentKind::define<AudioEventPlay>("AudioEventPlay")
                                          .method("playTheClip", &AudioEventPlay::playTheClip);
    return kind;
}

void AudioEventPlay::playTheClip(AudioClip* clip) {
    if (clip)
        AudioManager::instance->fxSource->playOneShot(*clip);
}

} // namespace game
