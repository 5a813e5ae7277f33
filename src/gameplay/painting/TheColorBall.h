#pragma once
// A colour ball on a loop. When the blade cuts it, it leaves its loop, shows its trail and flies
// in a straight line to the spot the picture's fill indicator marks; on arrival it counts its
// landing, bursts in its own colour and goes.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace game {

class TheColorBall : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Looks up rb.
    void start() override;

    /// Cuts the ball free, once: detached from its loop, trail on, flying over flySpeed seconds
    /// to (its X clamped to [-3, 3], the indicator's Y and Z).
    void onFalling();
    /// The landing, once: counted, the burst shown in myColor for 1 s, the ball destroyed.
    void onFallingOnPicture();
    void StoreTheColor(platform::Rgba c) { myColor = c; }

    platform::Ref<platform::RigidBody> rb;
    bool falling = false;
    bool fallenOnPicture = false;
    platform::Rgba myColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Inactive child holding the landing burst.
    platform::Ref<platform::GameObject> vfx;
    /// Inactive child shown while the ball flies.
    platform::Ref<platform::GameObject> trail;
    /// The flight's duration in seconds.
    float flySpeed = 1.0f;

private:
    void burst();
};

} // namespace game
