#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace platform {

const ComponentKind& Camera::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Camera>("Camera")
                                          .field("fieldOfView", &Camera::fieldOfView)
                                          .field("nearClipPlane", &Camera::nearClipPlane)
                                          .field("farClipPlane", &Camera::farClipPlane);
    return kind;
}

std::vector<Ref<Camera>>& Camera::enabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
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
    std::erase_if(enabledCameras(),
                  [this](const Ref<Camera>& camera) { return !camera || camera.get() == this; });
}

Ray Camera::screenPointToRay(Vec2 screenPoint) const {
    Vec2 screen = Input::current().screenSize();
    Vec2 ndc = screenPoint / screen * 2.0f - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point of the plane one unit ahead of the camera that the screen point shows.
    Vec3 ahead(ndc.x * tanHalf * screen.x / screen.y, ndc.y * tanHalf, 1.0f);
    Quat rotation = transform().rotation();
    return {transform().position() + rotation * (ahead * nearClipPlane),
            glm::normalize(rotation * ahead)};
}

} // namespace platform
