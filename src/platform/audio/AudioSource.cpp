/*
 * Starts and stops voices on the current Audio and remembers their handles. The clip's own voice
 * is kept apart from the one-shots, so play replaces the former and leaves the latter sounding.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include "platform/audio/Audio.h"
#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& AudioSource::staticKind() {
    static const ComponentKind kind = ComponentKind::define<AudioSource>("AudioSource")
                                          .field("clip", &AudioSource::clip)
                                          .field("pitch", &AudioSource::pitch)
                                          .field("volume", &AudioSource::volume);
    return kind;
}

void AudioSource::play() {
    Audio& audio = Audio::current();
    audio.stop(voice_);
    // Cleared before the clip is looked up, so that isPlaying answers false when there is none.
    voice_ = 0;
    if (const AudioClip* own = clip.get())
        voice_ = audio.play(*own, pitch, volume);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    Audio& audio = Audio::current();
    // Finished voices are dropped here, or the list would grow with each one-shot until stop.
    std::erase_if(oneShots_, [&](Audio::Voice v) { return !audio.isPlaying(v); });
    oneShots_.push_back(audio.play(oneShot, pitch, volume * volumeScale));
}

void AudioSource::stop() {
    Audio& audio = Audio::current();
    audio.stop(voice_);
    voice_ = 0;
    for (Audio::Voice v : oneShots_)
        audio.stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && Audio::current().isPlaying(voice_);
}

} // namespace platform
