/*
 * Holds a rigid body's settings and motion so that they outlast the Bullet body behind them, which
 * a rebuild replaces. body_ is borrowed, and null while there is none: detachBody saves velocities
 * and force from the old body, and attachBody gives them to the new one. Mass, the kinematic
 * switch and continuous collision go through a rebuild, while drag, gravity and velocity act on
 * the live body. Reading the motion or pose calls catchUp first, so that a change waiting in a
 * batch is applied before the look.
 */
#include "platform/physics/RigidBody.h"
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>

namespace platform {

const ComponentKind& RigidBody::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<RigidBody>("RigidBody")
            .property("mass", &RigidBody::mass, &RigidBody::setMass)
            .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
            .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
            .property("drag", &RigidBody::drag, &RigidBody::setDrag)
            .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
            .property("continuousCollision", &RigidBody::continuousCollision,
                      &RigidBody::setContinuousCollision)
            .onePerObject();
    return kind;
}

void RigidBody::setMass(float mass) {
    // Bullet takes mass 0 for an immovable body, so 0 and negative values become 1e-7 before the
    // comparison.
    mass = std::max(mass, 1e-7f);
    if (mass_ == mass)
        return;
    mass_ = mass;
    changed();
}

void RigidBody::setKinematic(bool kinematic) {
    if (isKinematic_ == kinematic)
        return;
    isKinematic_ = kinematic;
    changed();
}

void RigidBody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    applyGravity();
}

void RigidBody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // Bullet's damping lies in 0 to 1: a drag of 3 stays 3 in drag_ but is passed on as 1.
    if (body_)
        body_->setDamping(std::min(drag_, 1.0f), std::min(angularDrag_, 1.0f));
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    setDrag(drag_);
}

void RigidBody::setContinuousCollision(bool continuous) {
    if (continuousCollision_ == continuous)
        return;
    continuousCollision_ = continuous;
    changed();
}

Vec3 RigidBody::velocity() const {
    catchUp();
    return body_ ? body_->velocity() : velocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    // Without a body the stored value waits for attachBody.
    if (!body_ || isKinematic_)
        return;
    body_->setVelocity(velocity);
    body_->activate();
}

Vec3 RigidBody::angularVelocity() const {
    catchUp();
    return body_ ? body_->angularVelocity() : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (!body_ || isKinematic_)
        return;
    body_->setAngularVelocity(velocity);
    body_->activate();
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    // Without this, a force on a body just enabled inside a change batch would be dropped below
    // for want of body_.
    catchUp();
    if (!body_ || isKinematic_)
        return;
    switch (mode) {
    case ForceMode::Force:
        body_->applyForce(force);
        break;
    case ForceMode::Acceleration:
        // Multiplied by the mass that Bullet divides by again: an acceleration of 5 at mass 2
        // becomes a force of 10.
        body_->applyForce(force * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyImpulse(force);
        break;
    case ForceMode::VelocityChange:
        body_->setVelocity(body_->velocity() + force);
        break;
    }
    body_->activate();
}

Vec3 RigidBody::position() const {
    catchUp();
    if (!body_)
        return transform().position();
    return body_->objectPosition();
}

void RigidBody::setPosition(Vec3 position) {
    // The next step sees the transform moved and carries the body along.
    transform().setPosition(position);
}

Quat RigidBody::rotation() const {
    catchUp();
    return body_ ? body_->rotation() : transform().rotation();
}

void RigidBody::setRotation(Quat rotation) {
    transform().setRotation(rotation);
}

// Walks from the object up to the root; a rigid body that is not simulated is passed over, so one
// higher up can carry the object.
RigidBody* RigidBody::carrying(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* body = t->gameObject().getComponent<RigidBody>();
        if (body && body->isSimulated())
            return body;
    }
    return nullptr;
}

void RigidBody::onEnable() {
    simulated_ = true;
    changed();
}

void RigidBody::onDisable() {
    simulated_ = false;
    detachBody();
    // Cleared after detachBody, which may just have refilled it: a body enabled again resumes its
    // velocities but not the old force.
    force_ = Vec3(0.0f);
    changed();
}

void RigidBody::detachBody() {
    if (!body_)
        return;
    velocity_ = body_->velocity();
    angularVelocity_ = body_->angularVelocity();
    force_ = body_->totalForce();
    body_ = nullptr;
}

void RigidBody::attachBody(PhysicsBody& body) {
    body_ = &body;
    if (!isKinematic_) {
        body_->setVelocity(velocity_);
        body_->setAngularVelocity(angularVelocity_);
        body_->applyForce(force_);
    }
    force_ = Vec3(0.0f);
    // The new Bullet body has neither this damping nor this gravity yet; setDrag passes on both
    // the linear and the angular value.
    setDrag(drag_);
    applyGravity();
}

void RigidBody::applyGravity() {
    if (!body_ || isKinematic_)
        return;
    Vec3 gravity = useGravity_ ? Physics::current().gravity() : Vec3(0.0f);
    body_->setGravity(gravity);
    body_->activate();
}

void RigidBody::catchUp() const {
    // Only a simulated component without a body can be waiting for one. During a step applyChanges
    // does nothing, so callers still check body_ afterwards.
    if (!body_ && simulated_ && Physics::exists())
        Physics::current().applyChanges();
}

void RigidBody::changed() {
    // Without a physics world there is no body to rebuild; one made later reads the bodies.
    if (Physics::exists())
        Physics::current().objectChanged(gameObject());
}

} // namespace platform
