#pragma once
// A point of view on the scene. It looks along its object's forward (+z) with its up (+y) up the
// screen and its right (+x) to the right, through a vertical field of view (or, orthographic,
// a view of fixed half height), from its near clip plane out to its far one, over a background
// of its clear colour. The main camera is the enabled camera (on an active object) enabled first.
// Cameras show on one screen, whose size in pixels whoever owns the window gives them.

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

    /// The size in pixels of the screen cameras show on (at first 1080 x 1920); the engine sets
    /// it from its input's at the start of each frame.
    static Vec2 screenSize() { return screenSize_; }
    static void setScreenSize(Vec2 size) { screenSize_ = size; }

    /// The ray from the near clip plane through `screenPoint`, in pixels from the bottom left of
    /// the screen, whose shape gives the aspect ratio.
    Ray screenPointToRay(Vec2 screenPoint) const;
    /// Where a world point shows on the screen, in pixels from the bottom left; z is its
    /// distance ahead of the camera.
    Vec3 worldToScreenPoint(Vec3 point) const;

    /// World to camera space: x right, y up, z ahead (scale ignored).
    Mat4 worldToCameraMatrix() const;
    /// Camera space to clip space, for a screen `aspect` of width / height; depth maps the near
    /// plane to -1 and the far plane to 1.
    Mat4 projectionMatrix(float aspect) const;

    /// Vertical, in degrees; usually 60.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

protected:
    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<Ref<Camera>>& enabledCameras();

    static inline Vec2 screenSize_{1080.0f, 1920.0f};
};

} // namespace platform
