#pragma once
// A point of view on the scene. It looks along its object's forward (+z) with its up (+y) up the
// screen and its right (+x) to the right, through a vertical field of view, from its near clip
// plane out. The main camera is the enabled camera (on an active object) enabled first.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {

/// A half-line from `origin` along `direction` (of unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    DECLARE_COMPONENT()

    /// The main camera, or nullptr when no camera is enabled.
    static Camera* main();

    /// The ray from the near clip plane through `screenPoint`, in pixels from the bottom left of
    /// the input's screen, whose shape gives the aspect ratio.
    Ray screenPointToRay(Vec2 screenPoint) const;

    /// Vertical, in degrees; usually 60.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<Ref<Camera>>& enabledCameras();
};

} // namespace platform
