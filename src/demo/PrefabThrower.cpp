/*
 * Turns a pointer press into a thrown copy of the template object. The camera is looked up once in
 * awake; update checks the press each frame and hands over to Throw, which places, activates and
 * launches the copy and schedules its destruction.
 */
#include "demo/PrefabThrower.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiHitTest.h"

namespace slicer {

using namespace platform;

const ComponentKind& PrefabThrower::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PrefabThrower>("PrefabThrower")
                                          .field("PrefabToThrow", &PrefabThrower::PrefabToThrow)
                                          .field("Speed", &PrefabThrower::Speed);
    return kind;
}

void PrefabThrower::awake() {
    mainCamera = Camera::main();
}

void PrefabThrower::update() {
    const Camera* camera = mainCamera.get();
    if (!camera || !PrefabToThrow || !Input::current().pointerDown() ||
        UiHitTest::isPointerOverUi())
        return;
    Throw(*camera);
}

void PrefabThrower::Throw(const Camera& camera) {
    Ray ray = camera.screenPointToRay(Input::current().pointerPosition());
    // Starts a little ahead of the ray's origin: from (0, 0, 0) along (0, 0, 1), the copy appears
    // at (0, 0, 0.25).
    GameObject* copy =
        Scenes::current().instantiate(*PrefabToThrow, ray.origin + 0.25f * ray.direction,
                                      Quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    copy->setActive(true);
    // A copy without a body is still made, but gets no velocity.
    if (auto* body = copy->getComponent<RigidBody>())
        body->setVelocity(ray.direction * Speed);
    World::current().destroy(*copy, lifetime);
}

} // namespace slicer
