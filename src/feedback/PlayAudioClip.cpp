/*
 * Each enable starts a sequence that waits and then hands the clip to the shared AudioManager.
 */
#include "feedback/PlayAudioClip.h"

#include "feedback/AudioManager.h"
#include "platform/core/ComponentKind.h"

namespace game {

using namespace platform;

const ComponentKind& PlayAudioClip::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PlayAudioClip>("PlayAudioClip")
                                          .field("audioClip", &PlayAudioClip::audioClip)
                                          .field("delay", &PlayAudioClip::delay)
                                          .method("playTheClip", &PlayAudioClip::playTheClip);
    return kind;
}

void PlayAudioClip::onEnable() {
    startSequence(playAfterDelay());
}

Sequence PlayAudioClip::playAfterDelay() {
    // The clip is looked up after this wait, not at the enable, so one assigned during the delay
    // is the one played.
    co_await waitSeconds(delay);
    playTheClip();
}

void PlayAudioClip::playTheClip() {
    // With an empty reference the AudioManager is not touched at all.
    if (const AudioClip* clip = audioClip.get())
        AudioManager::instance->playMyClip(*clip);
}

} // namespace game
