#include "platform/physics/bullet/PhysicsBody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ColliderShapes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Scales and relative poses closer than this count as equal, so that round-off never rebuilds a
// body or moves a compound child.
constexpr float tolerance = 1e-5f;

bool near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tolerance)));
}

bool near(Quat a, Quat b) {
    return near(Vec3(a.x, a.y, a.z), Vec3(b.x, b.y, b.z)) && std::abs(a.w - b.w) <= tolerance;
}

PhysicsBody::Motion motionOf(PhysicsBody::Role role, const RigidBody* rigidBody) {
    switch (role) {
    case PhysicsBody::Role::Static:
        return PhysicsBody::Motion::Static;
    case PhysicsBody::Role::Attached:
        return PhysicsBody::Motion::Kinematic;
    case PhysicsBody::Role::Body:
        break;
    }
    return rigidBody->isKinematic() ? PhysicsBody::Motion::Kinematic : PhysicsBody::Motion::Dynamic;
}

// The pose of `object` in the frame of a body at `bodyPosition`, `bodyRotation` (unscaled).
void relativePose(Vec3 bodyPosition, Quat bodyRotation, const Transform& object, Vec3& position,
                  Quat& rotation) {
    Quat inverse = glm::inverse(bodyRotation);
    position = inverse * (object.position() - bodyPosition);
    rotation = inverse * object.rotation();
}

} // namespace

PhysicsBody::PhysicsBody(Role role, GameObject& object, RigidBody* rigidBody,
                         const std::vector<Collider*>& colliders)
    : role_(role), object_(&object), objectId_(object.objectId()),
      home_(rigidBody ? rigidBody->gameObject().objectId() : object.objectId()),
      rigidBody_(rigidBody), motion_(motionOf(role, rigidBody)),
      lastPosition_(object.transform().position()), lastRotation_(object.transform().rotation()),
      stepPosition_(lastPosition_), stepRotation_(lastRotation_) {
    assert((role == Role::Static) == (rigidBody == nullptr));
    assert(role == Role::Body || colliders.size() == 1);
    btCollisionShape* shape = buildShape(colliders);
    float mass = motion_ == Motion::Dynamic ? rigidBody->mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && !pieces_.empty())
        (pieces_.size() == 1 ? pieces_.front().shape.get() : shape)
            ->calculateLocalInertia(mass, inertia);
    else if (mass > 0.0f)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = worldPose();
    // A body of several colliders mixes their materials per contact (see Physics).
    platform::PhysicsMaterial surface =
        pieces_.empty() ? platform::PhysicsMaterial{} : pieces_.front().material;
    info.m_friction = surface.friction;
    info.m_restitution = surface.bounciness;
    body_.emplace(info);
    body_->setUserPointer(this);
    int flags = body_->getCollisionFlags();
    // A moving trigger takes no part in the dynamics: Bullet holds it as a static object that
    // stays awake (Physics), so that its bounds follow it but the world never derives a velocity
    // for it.
    if (motion_ == Motion::Kinematic)
        flags |= hasTrigger_ ? btCollisionObject::CF_STATIC_OBJECT
                             : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (hasTrigger_ || pieces_.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (pieces_.size() > 1)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body_->setCollisionFlags(flags);
    if (motion_ == Motion::Dynamic && rigidBody->continuousCollision())
        sweepFastMotion();
    // Gravity is set per body, so that a body's switch survives a change of world gravity.
    int bodyFlags = body_->getFlags() | BT_DISABLE_WORLD_GRAVITY;
    // A sphere's inertia is the same about every axis, so it has no gyroscopic torque: skip
    // Bullet's implicit solve for it, which costs a few per cent of a step full of balls.
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body_->setFlags(bodyFlags);
}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::sweepFastMotion() {
    // Bullet sweeps a sphere along any step longer than the threshold; both follow the
    // body's thinnest half size, the sphere a little inside the shape so that it meets
    // obstacles only where the shape itself would have.
    btVector3 min;
    btVector3 max;
    btTransform identity;
    identity.setIdentity();
    body_->getCollisionShape()->getAabb(identity, min, max);
    btVector3 half = (max - min) * btScalar(0.5);
    btScalar inner = half[half.minAxis()];
    body_->setCcdMotionThreshold(inner);
    body_->setCcdSweptSphereRadius(btScalar(0.9) * inner);
}

btCollisionShape* PhysicsBody::buildShape(const std::vector<Collider*>& colliders) {
    bool convex = motion_ == Motion::Dynamic;
    for (Collider* collider : colliders) {
        GameObject& owner = collider->gameObject();
        Vec3 scale = owner.transform().lossyScale();
        std::unique_ptr<btCollisionShape> shape = makeShape(*collider, scale, convex);
        if (!shape)
            continue;
        Piece piece{
            collider,   &owner,           std::move(shape),    scale, collider->center() * scale,
            Vec3(0.0f), Quat(1, 0, 0, 0), collider->material()};
        if (&owner != object_)
            relativePose(lastPosition_, lastRotation_, owner.transform(), piece.position,
                         piece.rotation);
        hasTrigger_ = hasTrigger_ || collider->isTrigger();
        pieces_.push_back(std::move(piece));
    }
    if (pieces_.empty()) {
        empty_ = std::make_unique<btEmptyShape>();
        return empty_.get();
    }
    const Piece& first = pieces_.front();
    if (pieces_.size() == 1 && first.object == object_ && first.center == Vec3(0.0f))
        return first.shape.get();
    compound_ = std::make_unique<btCompoundShape>(pieces_.size() > 1);
    if (motion_ == Motion::Dynamic)
        centerOfMass_ = weightedCenter();
    for (const Piece& piece : pieces_)
        compound_->addChildShape(childTransform(piece), piece.shape.get());
    return compound_.get();
}

Vec3 PhysicsBody::weightedCenter() const {
    // Each piece weighs as much as its box holds: exact for boxes, close enough for the rest.
    // Called while the centre is still zero, so children sit in the object's frame.
    Vec3 sum(0.0f);
    float total = 0.0f;
    for (const Piece& piece : pieces_) {
        btVector3 low, high;
        piece.shape->getAabb(childTransform(piece), low, high);
        Vec3 size = glm::max(toVec3(high - low), Vec3(1e-6f));
        float volume = size.x * size.y * size.z;
        sum += volume * toVec3((low + high) * 0.5f);
        total += volume;
    }
    return sum / total;
}

btTransform PhysicsBody::childTransform(const Piece& piece) const {
    Vec3 origin = piece.position + piece.rotation * piece.center - centerOfMass_;
    return toBullet(origin, piece.rotation);
}

btTransform PhysicsBody::worldPose() const {
    return toBullet(lastPosition_ + lastRotation_ * centerOfMass_, lastRotation_);
}

GameObject* PhysicsBody::object() const {
    if (!ObjectTable::find(objectId_))
        return nullptr;
    for (const Piece& piece : pieces_) {
        if (!piece.collider)
            return nullptr;
    }
    return object_;
}

const PhysicsBody::Piece* PhysicsBody::piece(int index) const {
    if (pieces_.empty())
        return nullptr;
    // Only a compound's parts are numbered; a triangle mesh numbers its triangles instead.
    bool isChild = compound_ && index >= 0 && index < static_cast<int>(pieces_.size());
    return &pieces_[isChild ? static_cast<size_t>(index) : 0];
}

Collider* PhysicsBody::collider(int index) const {
    return colliderRef(index).get();
}

Ref<Collider> PhysicsBody::colliderRef(int index) const {
    const Piece* found = piece(index);
    return found ? found->collider : Ref<Collider>();
}

platform::PhysicsMaterial PhysicsBody::material(int index) const {
    const Piece* found = piece(index);
    return found ? found->material : platform::PhysicsMaterial{};
}

bool PhysicsBody::mayTouch(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.pieces_.empty() || b.pieces_.empty() || a.home_ == b.home_)
        return false;
    if (a.motion_ == Motion::Dynamic || b.motion_ == Motion::Dynamic)
        return true;
    if (a.motion_ == Motion::Static && b.motion_ == Motion::Static)
        return false;
    return a.hasTrigger_ || b.hasTrigger_;
}

void PhysicsBody::heldObjects(std::vector<GameObject*>& out) const {
    if (ObjectTable::find(objectId_))
        out.push_back(object_);
    for (const Piece& piece : pieces_) {
        if (piece.collider)
            out.push_back(piece.object);
    }
}

void PhysicsBody::cacheParent(PoseCache& cache, const Transform& parent) {
    if (cache.parent != &parent) {
        Quat rotation = parent.rotation();
        cache = {&parent, parent.localToWorld(), rotation, glm::inverse(rotation),
                 parent.lossyScale()};
    }
}

void PhysicsBody::readPose(PoseCache& cache, Vec3& position, Quat& rotation, Vec3& scale) const {
    const Transform& transform = object_->transform();
    const Transform* parent = transform.parent();
    if (!parent) {
        position = transform.localPosition();
        rotation = transform.localRotation();
        scale = transform.localScale();
        return;
    }
    cacheParent(cache, *parent);
    position = Vec3(cache.matrix * Vec4(transform.localPosition(), 1.0f));
    rotation = cache.rotation * transform.localRotation();
    scale = cache.scale * transform.localScale();
}

bool PhysicsBody::poseStillRead() const {
    if (poseReadAt_ == 0)
        return false;
    for (const Transform* t = &object_->transform(); t; t = t->parent()) {
        if (t->gameObject().changeStamp() > poseReadAt_)
            return false;
    }
    return true;
}

PhysicsBody::Sync PhysicsBody::syncFromTransform(PoseCache& cache) {
    // A body of its own object's one collider (no compound) depends on nothing but the
    // transforms of its object and those above it: while none of them changed since they were
    // read, reading them again would give what was read, and scale checks what they checked.
    if (!compound_ && poseStillRead()) {
        velocityBeforeStep_ = toVec3(body_->getLinearVelocity());
        return Sync::Unchanged;
    }
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    readPose(cache, position, rotation, scale);
    bool rescaled = false;
    for (const Piece& piece : pieces_) {
        Vec3 pieceScale = piece.object == object_ ? scale : piece.object->transform().lossyScale();
        rescaled = rescaled || !near(pieceScale, piece.scale);
    }
    if (rescaled && !rescaleInPlace(scale))
        return Sync::Rescaled;
    velocityBeforeStep_ = toVec3(body_->getLinearVelocity());
    bool reshaped = compound_ && followPieces(position, rotation);
    poseReadAt_ = Object::changeCount();
    if (!reshaped && !rescaled && position == lastPosition_ && rotation == lastRotation_)
        return Sync::Unchanged;
    lastPosition_ = position;
    lastRotation_ = rotation;
    btTransform pose = worldPose();
    body_->setWorldTransform(pose);
    // A kinematic body keeps its previous pose here: the step derives its velocity from both.
    if (motion_ != Motion::Kinematic)
        body_->setInterpolationWorldTransform(pose);
    if (motion_ == Motion::Dynamic)
        body_->activate(true);
    return rescaled ? Sync::Reshaped : Sync::Moved;
}

bool PhysicsBody::rescaleInPlace(Vec3 scale) {
    if (compound_ || pieces_.size() != 1)
        return false;
    Piece& piece = pieces_.front();
    if (piece.object != object_ || !piece.collider)
        return false;
    bool dynamic = motion_ == Motion::Dynamic;
    // A dynamic body turns about its centre of mass, which stays on its object only for a
    // convex shape centred there.
    if (dynamic && (!piece.collider->isConvex() || piece.collider->center() * scale != Vec3(0.0f)))
        return false;
    std::unique_ptr<btCollisionShape> shape = makeShape(*piece.collider, scale, dynamic);
    if (!shape)
        return false;
    body_->setCollisionShape(shape.get());
    piece.shape = std::move(shape);
    piece.scale = scale;
    piece.center = piece.collider->center() * scale;
    if (dynamic) {
        float mass = rigidBody_->mass();
        btVector3 inertia(0, 0, 0);
        piece.shape->calculateLocalInertia(mass, inertia);
        body_->setMassProps(mass, inertia);
        body_->updateInertiaTensor();
        if (rigidBody_->continuousCollision())
            sweepFastMotion();
    }
    return true;
}

bool PhysicsBody::followPieces(Vec3 bodyPosition, Quat bodyRotation) {
    bool moved = false;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& piece = pieces_[i];
        if (piece.object == object_)
            continue;
        Vec3 position;
        Quat rotation;
        relativePose(bodyPosition, bodyRotation, piece.object->transform(), position, rotation);
        if (near(position, piece.position) && near(rotation, piece.rotation))
            continue;
        piece.position = position;
        piece.rotation = rotation;
        compound_->updateChildTransform(static_cast<int>(i), childTransform(piece), false);
        moved = true;
    }
    if (moved)
        compound_->recalculateLocalAabb();
    return moved;
}

void PhysicsBody::saveKinematicState(float step) {
    // A moving trigger is held as a static object and keeps no velocity (see the constructor).
    if (!body_->isKinematicObject())
        return;
    Vec3 linear(0.0f);
    Vec3 angular(0.0f);
    if (lastPosition_ != stepPosition_ || lastRotation_ != stepRotation_) {
        linear = (lastPosition_ - stepPosition_) / step;
        // The turn since the last step, the short way round, as axis times angle.
        Quat turn = lastRotation_ * glm::conjugate(stepRotation_);
        if (turn.w < 0.0f)
            turn = -turn;
        Vec3 axis(turn.x, turn.y, turn.z);
        float sine = glm::length(axis);
        if (sine > 1e-7f)
            angular = axis * (2.0f * std::atan2(sine, turn.w) / (sine * step));
        stepPosition_ = lastPosition_;
        stepRotation_ = lastRotation_;
    }
    body_->setLinearVelocity(toBullet(linear));
    body_->setAngularVelocity(toBullet(angular));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
}

void PhysicsBody::writeToTransform(PoseCache& cache) {
    if (motion_ != Motion::Dynamic || !body_->isActive())
        return;
    Transform& transform = object_->transform();
    const btTransform& pose = body_->getWorldTransform();
    Quat rotation = toQuat(pose.getRotation());
    transform.setPosition(toVec3(pose.getOrigin()) - rotation * centerOfMass_);
    // The parent's turn as the cache holds it, rather than walking up to it again.
    if (const Transform* parent = transform.parent()) {
        cacheParent(cache, *parent);
        transform.setLocalRotation(cache.inverseRotation * rotation);
    } else {
        transform.setLocalRotation(rotation);
    }
    // Writing stales the cached parent pose only when it moved that parent (it is the parent
    // or above it); a ball below a holder leaves the holder's pose for the next ball.
    if (cache.parent && cache.parent->isChildOf(transform))
        cache = PoseCache{};
    // Read back what the transform holds, so that round-off is not taken for a move.
    Vec3 scale;
    readPose(cache, lastPosition_, lastRotation_, scale);
    poseReadAt_ = Object::changeCount();
}

const PhysicsBody& PhysicsBody::of(const btCollisionObject* object) {
    return *static_cast<const PhysicsBody*>(object->getUserPointer());
}

Vec3 PhysicsBody::velocity() const {
    return toVec3(body_->getLinearVelocity());
}

void PhysicsBody::setVelocity(Vec3 velocity) {
    body_->setLinearVelocity(toBullet(velocity));
}

Vec3 PhysicsBody::angularVelocity() const {
    return toVec3(body_->getAngularVelocity());
}

void PhysicsBody::setAngularVelocity(Vec3 velocity) {
    body_->setAngularVelocity(toBullet(velocity));
}

Vec3 PhysicsBody::totalForce() const {
    return toVec3(body_->getTotalForce());
}

void PhysicsBody::applyForce(Vec3 force) {
    body_->applyCentralForce(toBullet(force));
}

void PhysicsBody::applyImpulse(Vec3 impulse) {
    body_->applyCentralImpulse(toBullet(impulse));
}

Vec3 PhysicsBody::objectPosition() const {
    const btTransform& pose = body_->getWorldTransform();
    return toVec3(pose.getOrigin() - pose.getBasis() * toBullet(centerOfMass_));
}

Quat PhysicsBody::rotation() const {
    return toQuat(body_->getWorldTransform().getRotation());
}

void PhysicsBody::setDamping(float linear, float angular) {
    body_->setDamping(linear, angular);
}

void PhysicsBody::setGravity(Vec3 gravity) {
    body_->setGravity(toBullet(gravity));
}

void PhysicsBody::activate() {
    body_->activate();
}

} // namespace platform
