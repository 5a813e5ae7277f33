#pragma once
// One Bullet rigid body and the shapes it owns, for Physics, in one of three roles:
// - a rigid body component's own body: the convex solid colliders on its object and below it
//   (down to objects with a body of their own) as one compound, each child placed by its
//   object's pose relative to the body's object;
// - an attached collider of such a body, its own collision object that follows its object and
//   never meets the rest of its body: a trigger (Bullet answers contacts per collision object,
//   so a trigger inside the compound would push), or a triangle mesh of a kinematic body;
// - a static collider, with no rigid body above it.
// Every body owns its shapes (built at their objects' world scale), so rescaling one never
// rescales another.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletAllocator.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;

namespace platform {

class GameObject;

class PhysicsBody {
public:
    // Bodies live on Bullet's heap (see BulletMemory), beside their Bullet blocks.
    BT_DECLARE_ALIGNED_ALLOCATOR();

    enum class Role { Body, Attached, Static };
    enum class Motion { Static, Kinematic, Dynamic };
    /// What syncFromTransform found: Reshaped means the shape was remade in place at a new scale
    /// (its pairs must start again), Rescaled that the body must be rebuilt.
    enum class Sync { Unchanged, Moved, Reshaped, Rescaled };

    /// Role::Body: the body of `rigidBody`, on `object`, shaped by `colliders` on it or below it
    /// (none: an empty shape). Role::Attached: one collider of `rigidBody`, on `object`.
    /// Role::Static: one collider on `object`, `rigidBody` null.
    PhysicsBody(Role role, GameObject& object, RigidBody* rigidBody,
                const std::vector<Collider*>& colliders);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    btRigidBody& body() { return *body_; }
    /// The body behind one of Bullet's collision objects (all of them are bodies of this kind).
    static const PhysicsBody& of(const btCollisionObject* object);
    Role role() const { return role_; }
    Motion motion() const { return motion_; }
    /// The object whose rebuild remakes this body: the rigid body's object, or the static
    /// collider's.
    ObjectId home() const { return home_; }
    /// Null once the object or a collider of this body is gone (the body awaits removal).
    GameObject* object() const;
    /// The rigid body this body is or belongs to; null for a static one.
    RigidBody* rigidBody() const { return rigidBody_.get(); }
    /// Where the Bullet body's origin sits in its object's frame: the centre of a dynamic
    /// compound's pieces, else zero.
    Vec3 centerOfMass() const { return centerOfMass_; }
    /// The collider behind compound child `index`; the only one of a body of one collider.
    Collider* collider(int index) const;
    /// The handle behind collider(): its id names the collider without reading it.
    Ref<Collider> colliderRef(int index) const;
    /// Whether contact points name the part they touch (a compound's child); else every point
    /// of the body is of its one collider.
    bool numbersParts() const { return compound_ != nullptr; }
    /// The material of compound child `index`, as collider() picks it.
    platform::PhysicsMaterial material(int index) const;
    /// False for a kinematic body without shapes (a body whose colliders are all triggers): it
    /// meets nothing, so it stays out of Bullet's world, and Physics keeps its velocity.
    bool inWorld() const { return motion_ != Motion::Kinematic || !pieces_.empty(); }
    /// Whether Bullet should look at a pair of bodies: never two parts of one rigid body, nor two
    /// static ones, and static or kinematic ones meet another static or kinematic one only
    /// through a trigger.
    static bool mayTouch(const PhysicsBody& a, const PhysicsBody& b);

    /// Appends the live objects whose colliders this body holds, and its own object.
    void heldObjects(std::vector<GameObject*>& out) const;

    /// The world matrix, rotation (and its inverse) and scale of the parent read last, shared by
    /// the bodies of its children (the balls of a loop); valid while no transform changes.
    struct PoseCache {
        const Transform* parent = nullptr;
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    /// Brings the Bullet body to its object's world pose and its compound children to their
    /// objects', and the shape of a body of one collider on its own object to its object's scale
    /// where it can (see rescaleInPlace). Rescaled means the shapes no longer fit and the body must
    /// be rebuilt. Also notes the velocity before the step.
    Sync syncFromTransform(PoseCache& cache);
    /// A kinematic body takes the velocity of its move since the last step, as Bullet's world
    /// would (Physics does it instead of the world).
    void saveKinematicState(float step);
    /// A dynamic, awake body writes its pose to its object's transform and reads it back through
    /// `cache`, which it empties when the written object is the cached parent or above it.
    void writeToTransform(PoseCache& cache);
    Vec3 velocityBeforeStep() const { return velocityBeforeStep_; }

    // The motion of the Bullet body, as its rigid-body component reads and pushes it.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    /// The force gathered for the coming step.
    Vec3 totalForce() const;
    void applyForce(Vec3 force);
    void applyImpulse(Vec3 impulse);
    /// Where the body puts its object's origin, and the object's rotation.
    Vec3 objectPosition() const;
    Quat rotation() const;
    void setDamping(float linear, float angular);
    void setGravity(Vec3 gravity);
    /// Wakes the body, so that a sleeping one feels what was done to it.
    void activate();

private:
    /// A collider as the body holds it: its shape, the shape's scale, and its pose relative to
    /// the body's object.
    struct Piece {
        Ref<Collider> collider;
        GameObject* object = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        Vec3 scale{1.0f};
        /// The collider's centre at that scale, in its object's frame.
        Vec3 center{0.0f};
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        platform::PhysicsMaterial material;
    };

    btCollisionShape* buildShape(const std::vector<Collider*>& colliders);
    /// Remakes the shape at `scale` in the same Bullet body when the body is nothing but that
    /// shape (a dynamic one only when convex and centred on its object; its mass properties
    /// follow); false when the body must be rebuilt instead.
    bool rescaleInPlace(Vec3 scale);
    /// Turns on Bullet's continuous collision detection for the body's size.
    void sweepFastMotion();
    const Piece* piece(int index) const;
    Vec3 weightedCenter() const;
    btTransform childTransform(const Piece& piece) const;
    btTransform worldPose() const;
    /// Fills `cache` with `parent`'s world pose unless it holds it already.
    static void cacheParent(PoseCache& cache, const Transform& parent);
    /// The world pose and scale of this body's object, through `cache`; writeToTransform reads
    /// back the same way, so that a body at rest is not taken for moved.
    void readPose(PoseCache& cache, Vec3& position, Quat& rotation, Vec3& scale) const;
    /// Moves compound children whose objects moved relative to the body's object (a dynamic body
    /// keeps the centre of mass it was built with).
    bool followPieces(Vec3 bodyPosition, Quat bodyRotation);
    /// True when lastPosition_ and lastRotation_ were read from the transforms and neither this
    /// body's object nor one above it has changed since (their change stamps).
    bool poseStillRead() const;

    Role role_;
    GameObject* object_;
    ObjectId objectId_;
    ObjectId home_;
    Ref<RigidBody> rigidBody_;
    Motion motion_;
    std::vector<Piece, BulletAllocator<Piece>> pieces_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    /// Held in place rather than on its own on the heap: one block less to make and free.
    std::optional<btRigidBody> body_;
    bool hasTrigger_ = false;
    Vec3 centerOfMass_{0.0f};
    Vec3 lastPosition_;
    Quat lastRotation_;
    /// The engine's change count when lastPosition_ and lastRotation_ were last read from the
    /// transforms (readPose); 0 while they were not.
    uint64_t poseReadAt_ = 0;
    // A kinematic body's pose at the last step.
    Vec3 stepPosition_;
    Quat stepRotation_;
    Vec3 velocityBeforeStep_{0.0f};
};

} // namespace platform
