#pragma once
// A camera rig that keeps the offset it starts with from a target: every frame it moves
// towards the target's position minus that offset, at most speedFollow units per second.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class CameraFollow : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The CameraFollow of the loaded scene; set on its first frame.
    static inline platform::Ref<CameraFollow> instance;

    /// Sets instance and takes the offset.
    void start() override;
    void update() override;

    /// Turns following on; the argument is not used.
    void MoveCameraTONewPos(platform::Vec2 toNew);

    float speedFollow = 0.0f;
    platform::Ref<platform::Transform> target;
    /// The target's position minus this rig's, taken on the first frame.
    platform::Vec3 offset{0.0f};
    bool canFollow = true;
};

} // namespace game
