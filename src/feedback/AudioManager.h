#pragma once
// The player of the game's sound effects. The first one created survives scene loads and serves
// every later scene (copies in later scenes remove their own object). It applies the sound
// switch to the listener volume and keeps a short cool-down gate, so that many
// pitch-randomised one-shots do not start at once.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace game {

class AudioManager : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The surviving instance; empty until the first one is created.
    static inline platform::Ref<AudioManager> instance;

    void awake() override;

    /// Plays `clip` once on fxSource, over whatever it plays already. Not gated.
    void playMyClip(const platform::AudioClip& clip);
    /// Closes the gate for coolDown seconds; while it is closed, does nothing.
    void justPlayedLoopingSound();
    bool canPlayLoopingSound() const { return readyAftercoolDown; }
    /// Listener volume 1 when the stored "SOUND" is exactly 1, else 0.
    void updateAudioListner();

    platform::Ref<platform::AudioSource> fxSource;
    /// Seconds the gate stays closed.
    float coolDown = 0.05f;
    bool readyAftercoolDown = true;

private:
    platform::Sequence reopenAfterCoolDown();
};

} // namespace game
