#pragma once
// A component that plays sounds: its own clip (play, which restarts it, and isPlaying), and any
// number of overlapping one-shot clips. Its sounds stop when it is disabled or destroyed.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {

class AudioSource : public Component {
public:
    DECLARE_COMPONENT()

    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

    /// Plays `clip` from its start, stopping what the source's clip played before. Nothing
    /// happens without a clip.
    void play();
    /// Plays `clip` once at volume × `volumeScale`, over whatever the source plays already.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Whether the clip started by play() is still sounding.
    bool isPlaying() const;

    Ref<AudioClip> clip;
    /// Speed of playback: 2 is an octave up and lasts half as long.
    float pitch = 1.0f;
    /// In [0, 1].
    float volume = 1.0f;

private:
    Audio::Voice voice_ = 0;
    std::vector<Audio::Voice> oneShots_;
};

} // namespace platform
