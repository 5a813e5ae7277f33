/*
 * Keeps a body's world pose from construction and writes it back on Reset, looking the body up
 * through its Ref each time because it may be gone by then.
 */
#include "demo/TrackedPhysicsObject.h"

#include "platform/core/Transform.h"

namespace slicer {

using namespace platform;

TrackedPhysicsObject::TrackedPhysicsObject(RigidBody& body)
    : Body(&body), Position(body.transform().position()), Rotation(body.transform().rotation()) {}

void TrackedPhysicsObject::Reset() {
    RigidBody* body = Body.get();
    if (!body)
        return;
    body->setVelocity(Vec3(0.0f));
    body->setAngularVelocity(Vec3(0.0f));
    body->setPosition(Position);
    body->setRotation(Rotation);
}

} // namespace slicer
