/*
 * Ties one Bullet body to a scene object. The constructor builds the shapes at the object's world
 * scale and the body around them; syncFromTransform then carries the object's pose into Bullet,
 * and writeToTransform carries a dynamic body's pose back. Both record the last pose the object
 * held, and only a difference from it counts as an outside move. A changed scale is reported
 * instead of applied, because the shapes are made for the old one.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

namespace platform {

namespace {

// Scales closer than this count as equal, so that round-off never rebuilds a body.
constexpr float scaleTolerance = 1e-5f;

PhysicsBody::Motion motionOf(const RigidBody* rigidBody) {
    if (!rigidBody)
        return PhysicsBody::Motion::Static;
    return rigidBody->isKinematic() ? PhysicsBody::Motion::Kinematic : PhysicsBody::Motion::Dynamic;
}

} // namespace

PhysicsBody::PhysicsBody(GameObject& object, RigidBody* rigidBody,
                         const std::vector<Collider*>& colliders)
    : object_(&object), objectId_(object.objectId()), rigidBody_(rigidBody),
      motion_(motionOf(rigidBody)), scale_(object.transform().lossyScale()),
      lastPosition_(object.transform().position()), lastRotation_(object.transform().rotation()) {
    // Comes first because it fills shapes_ and colliders_, which the steps below read; it needs
    // motion_ and scale_ from the initialisers.
    btCollisionShape* shape = buildShape(colliders);
    float mass = motion_ == Motion::Dynamic ? rigidBody->mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    // A sole shape gives its own inertia even when a compound wraps it for its offset. With no
    // shape the inertia follows from the mass alone: mass 2 gives 0.2 on each axis.
    if (mass > 0.0f && !shapes_.empty())
        (shapes_.size() == 1 ? shapes_.front().get() : shape)->calculateLocalInertia(mass, inertia);
    else if (mass > 0.0f)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = toBullet(lastPosition_, lastRotation_);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    int flags = body_->getCollisionFlags();
    if (motion_ == Motion::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setActivationState(DISABLE_DEACTIVATION);
    }
    bool allTriggers = !shapes_.empty();
    for (const Ref<Collider>& collider : colliders_)
        allTriggers = allTriggers && collider->isTrigger();
    // One solid collider is enough to keep the contact response on for the whole body.
    if (allTriggers || shapes_.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    // Gravity is set per body, so that a body's switch survives a change of world gravity.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

// Defined here, where the Bullet types are complete. body_ is declared after the shapes and so is
// destroyed before them, as it holds plain pointers to them.
PhysicsBody::~PhysicsBody() = default;

btCollisionShape* PhysicsBody::buildShape(const std::vector<Collider*>& colliders) {
    bool convex = motion_ == Motion::Dynamic;
    std::vector<Vec3> centers;
    for (Collider* collider : colliders) {
        std::unique_ptr<btCollisionShape> shape = collider->makeShape(scale_, convex);
        if (!shape)
            continue;
        // Grows in step with shapes_, skipping colliders that give no shape, so that a compound
        // child's index also names its collider.
        colliders_.emplace_back(collider);
        centers.push_back(collider->center() * scale_);
        shapes_.push_back(std::move(shape));
        hasTrigger_ = hasTrigger_ || collider->isTrigger();
    }
    if (shapes_.empty()) {
        empty_ = std::make_unique<btEmptyShape>();
        return empty_.get();
    }
    // compound_ stays null here, and collider() then answers with the first collider for every
    // index.
    if (shapes_.size() == 1 && centers.front() == Vec3(0.0f))
        return shapes_.front().get();
    // The flag turns on Bullet's tree over the children, which a single offset child does not
    // need.
    compound_ = std::make_unique<btCompoundShape>(shapes_.size() > 1);
    for (size_t i = 0; i < shapes_.size(); ++i)
        compound_->addChildShape(toBullet(centers[i], Quat(1, 0, 0, 0)), shapes_[i].get());
    return compound_.get();
}

GameObject* PhysicsBody::object() const {
    // object_ is a plain pointer, so the id is looked up before it is handed out.
    if (!ObjectTable::find(objectId_))
        return nullptr;
    for (const Ref<Collider>& collider : colliders_) {
        if (!collider)
            return nullptr;
    }
    return object_;
}

Collider* PhysicsBody::collider(int index) const {
    if (colliders_.empty())
        return nullptr;
    bool isPart = compound_ && index >= 0 && index < static_cast<int>(colliders_.size());
    return colliders_[isPart ? static_cast<size_t>(index) : 0].get();
}

bool PhysicsBody::mayTouch(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.motion_ == Motion::Dynamic || b.motion_ == Motion::Dynamic)
        return true;
    if (a.motion_ == Motion::Static && b.motion_ == Motion::Static)
        return false;
    return a.hasTrigger_ || b.hasTrigger_;
}

PhysicsBody::Sync PhysicsBody::syncFromTransform() {
    const Transform& transform = object_->transform();
    Vec3 scale = transform.lossyScale();
    // With scale_ at 1, a new scale of 1.000005 passes as equal and 1.001 asks for a rebuild. This
    // return leaves the recorded pose and velocity untouched.
    if (glm::any(glm::greaterThan(glm::abs(scale - scale_), Vec3(scaleTolerance))))
        return Sync::Rescaled;
    velocityBeforeStep_ = toVec3(body_->getLinearVelocity());
    Vec3 position = transform.position();
    Quat rotation = transform.rotation();
    // An exact comparison works because writeToTransform records what the transform returns, not
    // what Bullet computed.
    if (position == lastPosition_ && rotation == lastRotation_)
        return Sync::Unchanged;
    lastPosition_ = position;
    lastRotation_ = rotation;
    btTransform pose = toBullet(position, rotation);
    body_->setWorldTransform(pose);
    // A kinematic body keeps its previous pose here: the step derives its velocity from both.
    if (motion_ != Motion::Kinematic)
        body_->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise stay frozen at its new pose, even in mid-air.
    if (motion_ == Motion::Dynamic)
        body_->activate(true);
    return Sync::Moved;
}

void PhysicsBody::writeToTransform() {
    if (motion_ != Motion::Dynamic || !body_->isActive())
        return;
    Transform& transform = object_->transform();
    const btTransform& pose = body_->getWorldTransform();
    transform.setPosition(toVec3(pose.getOrigin()));
    transform.setRotation(toQuat(pose.getRotation()));
    // Read back what the transform holds, so that round-off is not taken for a move.
    lastPosition_ = transform.position();
    lastRotation_ = transform.rotation();
}

} // namespace platform
