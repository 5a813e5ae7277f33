#pragma once
// Plays a clip through the AudioManager a set time after its object is enabled, each time it is.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace game {

class PlayAudioClip : public platform::Component {
public:
    DECLARE_COMPONENT()

    void onEnable() override;

    /// Plays audioClip on the AudioManager; nothing when there is no clip.
    void playTheClip();

    /// May be empty.
    platform::Ref<platform::AudioClip> audioClip;
    /// Seconds between the enable and the sound.
    float delay = 0.0f;

private:
    platform::Sequence playAfterDelay();
};

} // namespace game
