#pragma once
// One Bullet rigid body and the shapes it owns, for Physics: a rigid body component's, shaped by
// the colliders on its object, or a static collider's. Every body owns its shapes (built at its
// object's world scale), so rescaling one never rescales another.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace platform {

class GameObject;

class PhysicsBody {
public:
    enum class Motion { Static, Kinematic, Dynamic };
    enum class Sync { Unchanged, Moved, Rescaled };

    /// `rigidBody` null makes a static body; `colliders` give the shape (none: an empty one).
    PhysicsBody(GameObject& object, RigidBody* rigidBody, const std::vector<Collider*>& colliders);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    btRigidBody& body() { return *body_; }
    Motion motion() const { return motion_; }
    ObjectId objectId() const { return objectId_; }
    /// Null once the object or a collider of this body is gone (the body awaits removal).
    GameObject* object() const;
    RigidBody* rigidBody() const { return rigidBody_.get(); }
    bool hasTrigger() const { return hasTrigger_; }
    /// The collider behind shape part `index` (a compound child); the first one otherwise.
    Collider* collider(int index) const;
    /// Whether Bullet should look at a pair of bodies: static bodies never meet each other, and
    /// static or kinematic ones meet another static or kinematic one only through a trigger.
    static bool mayTouch(const PhysicsBody& a, const PhysicsBody& b);

    /// Brings the Bullet body to its object's world pose. Rescaled means the shapes no longer
    /// fit and the body must be rebuilt. Also notes the velocity before the step.
    Sync syncFromTransform();
    /// A dynamic, awake body writes its pose to its object's transform.
    void writeToTransform();
    Vec3 velocityBeforeStep() const { return velocityBeforeStep_; }

private:
    btCollisionShape* buildShape(const std::vector<Collider*>& colliders);

    GameObject* object_;
    ObjectId objectId_;
    Ref<RigidBody> rigidBody_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::unique_ptr<btRigidBody> body_;
    Motion motion_;
    bool hasTrigger_ = false;
    Vec3 scale_;
    Vec3 lastPosition_;
    Quat lastRotation_;
    Vec3 velocityBeforeStep_{0.0f};
};

} // namespace platform
