/*
 * Converts points between screen and world and keeps the shared list from which the main camera is
 * picked. Enabling appends a camera and disabling removes it, so the list stays in order of
 * enabling and its first live entry is the main one. screenPointToRay() works straight from the
 * fields while worldToScreenPoint() goes through the view and projection matrices, so a change to
 * the projection has to be made in both for them to stay inverses.
 */
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

const ComponentKind& Camera::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Camera>("Camera")
                                          .field("fieldOfView", &Camera::fieldOfView)
                                          .field("nearClipPlane", &Camera::nearClipPlane)
                                          .field("farClipPlane", &Camera::farClipPlane)
                                          .field("orthographic", &Camera::orthographic)
                                          .field("orthographicSize", &Camera::orthographicSize)
                                          .field("backgroundColor", &Camera::backgroundColor);
    return kind;
}

std::vector<Ref<Camera>>& Camera::enabledCameras() {
    // Never destroyed: an engine kept in a static (as a test harness may) still disables its
    // cameras at exit, after other statics are gone.
    static auto* cameras = new std::vector<Ref<Camera>>();
    return *cameras;
}

Camera* Camera::main() {
    for (const Ref<Camera>& camera : enabledCameras()) {
        if (camera)
            return camera.get();
    }
    return nullptr;
}

void Camera::onEnable() {
    enabledCameras().push_back(Ref<Camera>(this));
}

void Camera::onDisable() {
    // Entries whose camera is gone are dropped along with this one, so they do not pile up.
    std::erase_if(enabledCameras(),
                  [this](const Ref<Camera>& camera) { return !camera || camera.get() == this; });
}

Ray Camera::screenPointToRay(Vec2 screenPoint) const {
    Vec2 screen = screenSize_;
    // Maps pixels to -1...1 on each axis: on a 1080 x 1920 screen (540, 1440) becomes (0, 0.5).
    // Both sides of the screen must be non-zero.
    Vec2 ndc = screenPoint / screen * 2.0f - 1.0f;
    float aspect = screen.x / screen.y;
    Quat rotation = transform().rotation();
    if (orthographic) {
        Vec3 offset(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, nearClipPlane);
        return {transform().position() + rotation * offset, rotation * Vec3(0.0f, 0.0f, 1.0f)};
    }
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point of the plane one unit ahead of the camera that the screen point shows.
    Vec3 ahead(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    // `ahead` has z = 1, so scaling it by the near distance lands exactly on the near plane; the
    // normalised direction would fall short of it away from the centre.
    return {transform().position() + rotation * (ahead * nearClipPlane),
            glm::normalize(rotation * ahead)};
}

Vec3 Camera::worldToScreenPoint(Vec3 point) const {
    Vec2 screen = screenSize_;
    Vec4 view = worldToCameraMatrix() * Vec4(point, 1.0f);
    Vec4 clip = projectionMatrix(screen.x / screen.y) * view;
    // In perspective w equals view.z, so a point behind the camera comes out mirrored and only its
    // negative z tells it apart; in orthographic w is 1.
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc + 1.0f) * 0.5f * screen, view.z};
}

Mat4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone, the pose can be inverted even when the object's
    // scale is zero.
    Mat4 pose =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

// Left-handed projections: camera space looks along +z.
Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        float halfWidth = orthographicSize * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

} // namespace platform
