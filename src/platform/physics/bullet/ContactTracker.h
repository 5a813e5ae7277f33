#pragma once
// Tracks which pairs of colliders touch from one step to the next, from Bullet's contact
// manifolds, and lists the contacts that began in the last step with their points.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace platform {

class Collider;
class PhysicsBody;
class RigidBody;

/// A contact that began in the last step, kept by handles while the hooks run.
struct BegunContact {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<RigidBody> bodyA;
    Ref<RigidBody> bodyB;
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
    bool trigger = false;
    /// The range in ContactTracker::points(); normals point from b towards a.
    size_t firstPoint = 0;
    size_t pointCount = 0;
};

class ContactTracker {
public:
    explicit ContactTracker(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    /// After a step: finds the pairs in touch and lists those that were not before.
    void collect();
    const std::vector<BegunContact>& begun() const { return contacts_; }
    const std::vector<ContactPoint>& points() const { return points_; }
    /// Forgets the begun contacts once their hooks ran.
    void clearBegun() { contacts_.clear(); }

private:
    /// Two colliders in touch after a step.
    struct Touch {
        uint64_t a = 0;
        uint64_t b = 0;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        const PhysicsBody* bodyA = nullptr;
        const PhysicsBody* bodyB = nullptr;
        const btPersistentManifold* manifold = nullptr;
        float separation = 0.0f;

        bool operator<(const Touch& other) const {
            return a != other.a ? a < other.a : b < other.b;
        }
        bool samePair(const Touch& other) const { return a == other.a && b == other.b; }
    };

    /// Every pair of colliders with contact points after the step, sorted, one entry per pair.
    void gatherTouches();
    /// Appends the touch of one point, or of a manifold's closest, of the two bodies' parts.
    void addTouch(const btPersistentManifold& manifold, const PhysicsBody& bodyA, int partA,
                  const PhysicsBody& bodyB, int partB, float separation);
    void begin(const Touch& touch);

    btCollisionDispatcher& dispatcher_;
    // Kept between steps so that a warm step allocates nothing.
    std::vector<Touch> touching_;
    std::vector<Touch> found_;
    std::vector<BegunContact> contacts_;
    /// The contact points of contacts_, each contact holding a range of them.
    std::vector<ContactPoint> points_;
};

} // namespace platform
