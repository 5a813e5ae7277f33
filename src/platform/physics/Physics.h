#pragma once
// The physics world of the engine, over Bullet: gravity, one fixed step of 0.02 s per engine
// fixed step, contact hooks after the step, and line casts. Colliders and rigid bodies register
// themselves; changes to them are applied at once, except while the world steps (contact hooks
// included), when they wait until the step is over, and inside a change batch, when they wait
// until it closes (a line cast or a step applies them first, so that it sees the world as is).

#include "platform/core/ChangeBatch.h"
#include "platform/core/Current.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <memory>
#include <optional>
#include <vector>

class btPersistentManifold;

namespace platform {

class Collider;
class Component;
class GameObject;
class PhysicsBody;
class RigidBody;
class Transform;

/// The nearest collider a line cast met; the pointer is valid for the calling code only.
struct LinecastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    /// The surface normal at the hit, facing the start of the line.
    Vec3 normal{0.0f};
    /// Distance from the start of the line to the hit.
    float distance = 0.0f;
};

class Physics : public Current<Physics>, private ChangeBatch::Listener {
public:
    static constexpr const char* serviceName = "Physics";

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Usually (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    /// The nearest collider (triggers included) on the segment from `from` to `to`.
    std::optional<LinecastHit> linecast(Vec3 from, Vec3 to);

    /// Advances the world by one fixed step and delivers the contact hooks it produced: trigger
    /// enter and collision begin, once per new contact of two colliders, to the components of
    /// each collider's object and of its rigid body's object. Allocates nothing once warm.
    void step();
    /// True while a step (with its contact hooks) is under way.
    bool isStepping() const { return locked_; }

    /// Rebuilds the bodies that `object`'s colliders and rigid body shape, or shaped, at once,
    /// after the step under way, or when the change batch under way closes. Called by the
    /// components themselves.
    void objectChanged(GameObject& object);
    /// Applies the changes waiting for the change batch under way, so that what follows sees
    /// the world as it is; nothing while the world steps. Queries call it themselves.
    void applyChanges();
    /// Brings the bounds of the static bodies of `object`'s colliders up to date after a shape
    /// changed in place (a refitted triangle mesh); moving bodies update theirs every step.
    void shapeRefitted(GameObject& object);

    /// Removes every body at once, for when every object is gone (the engine ends): in time
    /// linear in their number, without looking at what changed.
    void removeEveryBody();

    /// How many rebuild passes over the bodies ran so far, each counting once however many
    /// objects it remade (for benchmarks and tests).
    long rebuildPasses() const { return rebuildPasses_; }

private:
    struct World;
    struct Contact;
    struct Touch;

    void changeBatchClosed() override { flush(); }
    /// Applies the pending changes unless the step or a change batch is under way.
    void flush();
    /// Builds the bodies of the colliders and rigid bodies already in the current world.
    void buildExisting();
    /// Adds the ids of the objects at or below `transform` that carry a collider or a rigid body.
    static void collectSimulated(const Transform& transform, std::vector<ObjectId>& ids);
    /// Remakes the bodies holding anything of the objects `changed` or below them (or anything
    /// gone), and every body of the objects they and those now belong to.
    void rebuild(const std::vector<ObjectId>& changed);
    /// Makes the bodies of `home`: its rigid body's, or its static colliders'.
    void build(GameObject& home);
    void buildRigidBody(GameObject& object, RigidBody& rigidBody);
    void addBody(std::unique_ptr<PhysicsBody> body);
    void removeBody(PhysicsBody& body);
    /// Lets the body's rigid-body component go of it, so that it keeps no pointer into Bullet.
    void releaseRigidBody(PhysicsBody& body);
    void syncTransforms();
    /// After `body`'s shape was remade in place at a new scale.
    void reshaped(PhysicsBody& body);
    /// Every pair of colliders with contact points after the step, sorted, one entry per pair.
    void gatherTouches();
    /// Appends the touch of one point, or of a manifold's closest, of the two bodies' parts.
    void addTouch(const btPersistentManifold& manifold, const PhysicsBody& bodyA, int partA,
                  const PhysicsBody& bodyB, int partB, float separation);
    void begin(const Touch& touch);
    void collectContacts();
    void dispatchContacts();
    /// Calls `hook(component, other)` on the components of `self`'s object and of its body's.
    template <class Hook>
    void deliver(const Ref<Collider>& self, const Ref<RigidBody>& selfBody,
                 const Ref<Collider>& other, Hook hook);
    /// The collision `contact` is for one side, `other` being the other side's collider.
    const Collision& collisionWith(const Contact& contact, Collider& other, RigidBody* otherBody,
                                   Vec3 relativeVelocity, float normalSign);

    std::unique_ptr<World> world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<ObjectId> changed_;
    long rebuildPasses_ = 0;
    // Kept between steps so that a warm step allocates nothing.
    std::vector<GameObject*> rescaled_;
    std::vector<Touch> touching_;
    std::vector<Touch> found_;
    std::vector<Contact> contacts_;
    /// The contact points of contacts_, each contact holding a range of them.
    std::vector<ContactPoint> points_;
    std::vector<Ref<Component>> recipients_;
    Collision collision_;
    bool locked_ = false;
};

} // namespace platform
