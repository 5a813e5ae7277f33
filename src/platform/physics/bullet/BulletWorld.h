#pragma once
// Bullet's world as the engine sets it up and tunes it: the collision configuration, dispatcher,
// broadphase, solver and dynamics world, the pair filter, the closed-form collision algorithms
// for spheres, and the global callback that mixes the materials of contacts. The members are
// Bullet's types, reached through this class's accessors by the rest of the backend.

#include "platform/core/Math.h"

#include <cstddef>
#include <memory>

class btCollisionDispatcher;
class btDbvtBroadphase;

namespace platform {

class DynamicsWorld;
class PhysicsBody;

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    DynamicsWorld& dynamics();
    btCollisionDispatcher& dispatcher();
    btDbvtBroadphase& broadphase();

    void setGravity(Vec3 gravity);
    /// Puts `body` into the world in its motion's filter group (unless it stays out of it).
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);
    /// Takes every body out at once (see DynamicsWorld::releaseEveryBody); each body's handle
    /// then goes with freeHandle.
    void releaseEveryBody();
    static void freeHandle(PhysicsBody& body);
    /// Asks for the memory that freeHandle will read, one link per stage (see
    /// DynamicsWorld::prefetchHandle).
    static void prefetchHandle(PhysicsBody& body, int stage);
    /// Brings `body`'s box in the broadphase up to date after it moved or changed shape.
    void updateBounds(PhysicsBody& body);
    /// Brings every body's box up to date, for a query between steps.
    void updateAllBounds();
    /// After `body`'s shape was remade in place: its pairs start again with the new shape.
    void restartPairs(PhysicsBody& body);

    /// Blocks asked for from Bullet's heap since the program started (see BulletMemory).
    static size_t allocations();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace platform
