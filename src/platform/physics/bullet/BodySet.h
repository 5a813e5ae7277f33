#pragma once
// The Bullet bodies of the colliders and rigid bodies in play, and their rebuilding: changed
// objects are queued, and one rebuild remakes every body that holds one of them or an object
// below one (or a dead one), with every body of the objects they and those now belong to. The
// bodies are found through an index of what they hold, so a rebuild costs what it reaches, not
// a pass over every body.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/physics/bullet/BodyIndex.h"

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

    /// Every body, in the order they were made (BodyIndex::forEach).
    BodyIndex& bodies() { return index_; }
    /// Queues `id` for the next rebuild.
    void queue(ObjectId id) { changed_.push_back(id); }
    bool hasChanges() const { return !changed_.empty(); }
    /// One rebuild for the queued changes.
    void rebuildChanged();
    /// Builds the bodies of the colliders and rigid bodies already in the current world.
    void buildExisting();
    /// Removes every body at once, in time linear in their number; forgets the queue.
    void removeEveryBody();
    /// The bounds of the static bodies of `object`'s colliders after a shape changed in place.
    void shapeRefitted(GameObject& object);
    /// The rigid bodies take up the world's new gravity.
    void gravityChanged();
    /// How many rebuilds ran, each counting once however many bodies it remade.
    long rebuilds() const { return rebuilds_; }
    /// How many times every body was built or removed at once (buildExisting, removeEveryBody):
    /// the only passes over every body that change the set.
    long wholeSetPasses() const { return wholeSetPasses_; }

private:
    /// Adds the ids of the objects at or below `transform` that carry a collider or a rigid body.
    static void collectSimulated(const Transform& transform, std::vector<ObjectId>& ids);
    /// Appends the bodies that hold the objects at or below `transform`.
    void collectHolders(const Transform& transform, std::vector<BodyIndex::Position>& out);
    /// The bodies that the changes of `changedIds` reach, in order; appends the live changed
    /// objects and the objects those bodies hold to `held`.
    std::vector<BodyIndex::Position> reached(const std::vector<ObjectId>& changedIds,
                                             std::vector<GameObject*>& held);
    void rebuild(const std::vector<ObjectId>& changedIds);
    /// Makes the bodies of `home`: its rigid body's, or its static colliders'.
    void build(GameObject& home);
    void buildRigidBody(GameObject& object, RigidBody& rigidBody);
    void addBody(std::unique_ptr<PhysicsBody> body);
    void removeBody(PhysicsBody& body);
    /// Lets the body's rigid-body component go of it, so that it keeps no pointer into Bullet.
    static void releaseRigidBody(PhysicsBody& body);

    BulletWorld& world_;
    BodyIndex index_;
    std::vector<ObjectId> changed_;
    long rebuilds_ = 0;
    long wholeSetPasses_ = 0;
};

} // namespace platform
