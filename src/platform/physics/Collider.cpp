#include "platform/physics/Collider.h"
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace platform {

const ComponentKind& Collider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::defineAbstract<Collider>("Collider")
            .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    return kind;
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const {
    RigidBody* body = getComponent<RigidBody>();
    return body && body->isSimulated() ? body : nullptr;
}

void Collider::onEnable() {
    simulated_ = true;
    shapeChanged();
}

void Collider::onDisable() {
    simulated_ = false;
    shapeChanged();
}

void Collider::shapeChanged() {
    Physics::current().objectChanged(gameObject());
}

} // namespace platform
