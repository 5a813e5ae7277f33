#pragma once
// Plays the game's one haptic pattern, a medium impact, at most once per cool-down and only
// while the vibration switch is on. One per scene.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace game {

class HapticManager : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The HapticManager of the loaded scene; set on creation.
    static inline platform::Ref<HapticManager> instance;

    void awake() override { instance = this; }

    /// While the gate is open: closes it for coolDown seconds, then plays the medium impact if
    /// the stored "VIBRATION" is exactly 1. The gate closes even when vibration is off.
    void playTheLightHaptics();

    /// Minimum seconds between two honoured requests.
    float coolDown = 0.1f;
    bool readyAftercoolDown = true;

private:
    platform::Sequence reopenAfterCoolDown();
};

} // namespace game
