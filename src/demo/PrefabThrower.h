#pragma once
// Throws a copy of an authored object from the camera towards the point clicked, so that the
// user can watch it bounce off sliced colliders. A click over a UI element throws nothing. The
// template usually waits inactive in the scene; each copy is made active, flies at Speed and
// is destroyed 10 s later. The camera must come before the thrower in the scene.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace slicer {

class PrefabThrower : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The object to copy; it must carry a rigid body.
    platform::Ref<platform::GameObject> PrefabToThrow;
    /// Launch speed in units per second.
    float Speed = 10.0f;

    /// Seconds a thrown copy lives.
    static constexpr float lifetime = 10.0f;

    void awake() override;
    void update() override;

private:
    void Throw(const platform::Camera& camera);

    platform::Ref<platform::Camera> mainCamera;
};

} // namespace slicer
