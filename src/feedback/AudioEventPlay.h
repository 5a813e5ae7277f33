#pragma once
// Plays a clip named by an authored event (a button's click handler, say) on the surviving
// AudioManager's effects source.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace game {

class AudioEventPlay : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Plays `clip` once over whatever the effects source plays; nothing for a missing clip.
    void playTheClip(platform::AudioClip* clip);
};

} // namespace game
