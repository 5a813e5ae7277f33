#pragma once
// The Bullet bodies of the colliders and rigid bodies in play, and their rebuilding: changed
// objects are queued, and one pass over the bodies remakes every body that holds anything of
// them (or anything gone), with every body of the objects they and those now belong to.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"

#include <memory>
#include <vector>

namespace platform {

class BulletWorld;
class GameObject;
class PhysicsBody;
class RigidBody;
class Transform;

class BodySet {
public:
    explicit BodySet(BulletWorld& world) : world_(world) {}
    /// The rigid bodies let go of their Bullet bodies, which go with the set.
    ~BodySet();
    BodySet(const BodySet&) = delete;
    BodySet& operator=(const BodySet&) = delete;

    const std::vector<std::unique_ptr<PhysicsBody>>& bodies() const { return bodies_; }
    /// Queues `id` for the next rebuild pass.
    void queue(ObjectId id) { changed_.push_back(id); }
    bool hasChanges() const { return !changed_.empty(); }
    /// One rebuild pass for the queued changes.
    void rebuildChanged();
    /// Builds the bodies of the colliders and rigid bodies already in the current world.
    void buildExisting();
    /// Removes every body at once, in time linear in their number; forgets the queue.
    void removeEveryBody();
    /// The bounds of the static bodies of `object`'s colliders after a shape changed in place.
    void shapeRefitted(GameObject& object);
    /// The rigid bodies take up the world's new gravity.
    void gravityChanged();
    long rebuildPasses() const { return rebuildPasses_; }

private:
    /// Adds the ids of the objects at or below `transform` that carry a collider or a rigid body.
    static void collectSimulated(const Transform& transform, std::vector<ObjectId>& ids);
    void rebuild(const std::vector<ObjectId>& changed);
    /// Makes the bodies of `home`: its rigid body's, or its static colliders'.
    void build(GameObject& home);
    void buildRigidBody(GameObject& object, RigidBody& rigidBody);
    void addBody(std::unique_ptr<PhysicsBody> body);
    void removeBody(PhysicsBody& body);
    /// Lets the body's rigid-body component go of it, so that it keeps no pointer into Bullet.
    static void releaseRigidBody(PhysicsBody& body);

    BulletWorld& world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<ObjectId> changed_;
    long rebuildPasses_ = 0;
};

} // namespace platform
