#pragma once
// Bullet's discrete dynamics world with the per-step passes this engine does not need cut
// short: Physics gives kinematic bodies their velocities itself, damping's powers are worked
// out once for the dampings the bodies share, a sphere's pose at the end of
// the step is foreseen without turning it (its bounds do not turn), swept contacts are looked
// for only for the bodies that move far enough to need them, the contacts of all awake
// bodies are solved as one group, and no islands are worked out while every moving body is
// awake and none is ready to sleep.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Takes every body out of the world at once: drops every pair, both trees of bounds of
    /// `broadphase` (this world's) and the lists of bodies. Bullet's removal of one body
    /// searches the pairs and the moving bodies whole and walks a tree, which for all of them
    /// would cost more than linear time. Each body keeps its handle until freeHandle, which must
    /// be called on every one of them before the broadphase is used again.
    void releaseEveryBody(btDbvtBroadphase& broadphase);
    /// Frees the handle that `object` kept through releaseEveryBody (none: nothing), with its
    /// leaf and each tree node above it whose children are both freed by then.
    static void freeHandle(btCollisionObject& object);
    /// Asks the processor for what freeHandle reads of the handle `object` kept, one link of the
    /// chain per stage: the handle (stage 0), its leaf (1), and the tree nodes above it (2, 3).
    /// Those lie scattered in memory; asked for in stages, some bodies ahead, their reads
    /// overlap instead of waiting one after another.
    static void prefetchHandle(const btCollisionObject& object, int stage);

protected:
    void saveKinematicState(btScalar /*timeStep*/) override {}
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    /// The share of a velocity that damping keeps over a step, btPow(1 - damping, step) as
    /// Bullet works it out for every body every step, remembered for the last damping asked.
    struct KeptShare {
        btScalar damping = 0;
        btScalar step = 0;
        btScalar share = 1;

        btScalar of(btScalar bodyDamping, btScalar timeStep);
    };

    /// Bullet's damping of the body's velocities (no body here has its additional damping).
    void applyDamping(btRigidBody& body, btScalar timeStep);
    /// The bodies whose step is longer than their motion threshold (continuous collision).
    void gatherFastBodies(btScalar timeStep);
    /// Whether a moving body is asleep or ready to fall asleep.
    bool anyBodyMaySleep() const;
    /// The awake bodies and the contacts between them (and what they touch) that push back.
    void gatherAwake();
    /// The same when every moving body is awake and no island was worked out.
    void gatherAll();
    static void wakeTouchedByKinematic(btPersistentManifold& manifold);
    bool islandAwake(int island) const;

    // Kept between steps so that a warm step allocates nothing.
    btAlignedObjectArray<btRigidBody*> fast_;
    btAlignedObjectArray<btCollisionObject*> awakeBodies_;
    btAlignedObjectArray<btPersistentManifold*> awakeManifolds_;
    std::vector<bool> awakeIslands_;
    bool islandsSkipped_ = false;
    KeptShare linearShare_;
    KeptShare angularShare_;
};

} // namespace platform
