#include "platform/physics/Collider.h"
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace platform {

const ComponentKind& Collider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::defineAbstract<Collider>("Collider")
            .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .property("material", &Collider::material, &Collider::setMaterial);
    return kind;
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setMaterial(const platform::PhysicsMaterial& material) {
    if (material_ == material)
        return;
    material_ = material;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    return RigidBody::carrying(gameObject());
}

void Collider::onEnable() {
    // Set before the notice goes out, so a rebuild made at once already counts this collider in.
    simulated_ = true;
    shapeChanged();
}

void Collider::onDisable() {
    // The notice is still needed after switching off, so that the body is rebuilt without this
    // shape.
    simulated_ = false;
    shapeChanged();
}

void Collider::onTransformParentChanged() {
    // Another body above may take this collider now.
    if (simulated_)
        shapeChanged();
}

void Collider::shapeChanged() {
    // Without a physics world there is no body to rebuild; one made later reads the colliders.
    if (Physics::exists())
        Physics::current().objectChanged(gameObject());
}

} // namespace platform
