#pragma once
// Taps on the scene itself (not on the UI) speed the whole game up: each pulls the global time
// scale towards 2, hides the tutorial hint and plays the light haptic. Once no tap has come for
// tapCoolDown seconds of game time the time scale is pulled back towards 1.

#include "platform/core/Component.h"

namespace game {

class TapInput : public platform::Component {
public:
    DECLARE_COMPONENT()

    void update() override;

    /// False only when the pointer that went down this frame is to be taken by the scene: a
    /// mouse press outside the UI on a desktop, or a touch that begins outside the UI.
    bool checkIfOverMouse() const;

    /// Seconds of game time after the last tap before the scale relaxes.
    float tapCoolDown = 2.0f;
    /// The time scale in force, written every frame.
    float currentTimeScale = 0.0f;
    /// Game time of the last accepted tap.
    float lastTime = 0.0f;

private:
    void acceptTap(float t);
};

} // namespace game
