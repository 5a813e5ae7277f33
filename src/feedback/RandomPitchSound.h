#pragma once
// Plays its object's own sound once, on the first frame, at a randomly lowered or raised pitch,
// unless the AudioManager's cool-down gate is closed; then optionally removes the object when
// the sound has had time to end.

#include "platform/core/Component.h"

namespace game {

class RandomPitchSound : public platform::Component {
public:
    DECLARE_COMPONENT()

    void start() override;

    /// Destroy the object after the clip's length at its new pitch.
    bool destroyWhenDone = true;
    /// The largest factor the pitch is raised by, or lowered by as its inverse (0.01 to 10);
    /// 1 leaves the pitch alone.
    float pitchRandomMultiplier = 1.0f;
};

} // namespace game
