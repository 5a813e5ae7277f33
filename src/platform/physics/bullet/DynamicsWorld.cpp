#include "platform/physics/bullet/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// Asks for every pair to be removed.
class RemoveEveryPair : public btOverlapCallback {
public:
    bool processOverlap(btBroadphasePair& /*pair*/) override { return true; }
};

} // namespace

void DynamicsWorld::releaseEveryBody(btDbvtBroadphase& broadphase) {
    RemoveEveryPair removeEveryPair;
    getPairCache()->processAllOverlappingPairs(&removeEveryPair, getDispatcher());
    m_collisionObjects.clear();
    m_nonStaticRigidBodies.clear();
    // The trees' nodes go with the handles; clearing frees the node each keeps for reuse.
    for (btDbvt& tree : broadphase.m_sets) {
        tree.m_root = nullptr;
        tree.clear();
    }
    std::fill(std::begin(broadphase.m_stageRoots), std::end(broadphase.m_stageRoots), nullptr);
}

// Taken body by body, in the order the bodies are destroyed, the nodes go about in the order
// they were made, each near its body, rather than in the tree's order, scattered in memory.
void DynamicsWorld::freeHandle(btCollisionObject& object) {
    // The handle is what the broadphase made for the body (btDbvtBroadphase::createProxy).
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy)
        return;
    for (btDbvtNode* node = proxy->leaf; node;) {
        btDbvtNode* parent = node->parent;
        btAlignedFree(node);
        if (!parent)
            break;
        parent->childs[parent->childs[0] == node ? 0 : 1] = nullptr;
        if (parent->childs[0] || parent->childs[1])
            break;
        node = parent;
    }
    btAlignedFree(proxy);
    object.setBroadphaseHandle(nullptr);
}

void DynamicsWorld::prefetchHandle(const btCollisionObject& object, int stage) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy)
        return;
    if (stage == 0) {
        __builtin_prefetch(proxy);
        return;
    }
    const btDbvtNode* node = proxy->leaf;
    for (int up = 1; up < stage && node; ++up)
        node = node->parent;
    if (node)
        __builtin_prefetch(node);
}

// The foreseen pose serves only for the bounds of the step's sweep (the step itself integrates
// again), and a sphere's bounds are the same however it turns: it is only moved.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        applyDamping(*body, timeStep);
        btTransform& foreseen = body->getInterpolationWorldTransform();
        if (body->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
            body->predictIntegratedTransform(timeStep, foreseen);
            continue;
        }
        const btTransform& pose = body->getWorldTransform();
        foreseen.setBasis(pose.getBasis());
        foreseen.setOrigin(pose.getOrigin() + body->getLinearVelocity() * timeStep);
    }
}

btScalar DynamicsWorld::KeptShare::of(btScalar bodyDamping, btScalar timeStep) {
    if (bodyDamping != damping || timeStep != step) {
        damping = bodyDamping;
        step = timeStep;
        share = btPow(btScalar(1) - bodyDamping, timeStep);
    }
    return share;
}

void DynamicsWorld::applyDamping(btRigidBody& body, btScalar timeStep) {
    body.setLinearVelocity(body.getLinearVelocity() *
                           linearShare_.of(body.getLinearDamping(), timeStep));
    body.setAngularVelocity(body.getAngularVelocity() *
                            angularShare_.of(body.getAngularDamping(), timeStep));
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    gatherFastBodies(timeStep);
    if (fast_.size() > 0)
        createPredictiveContactsInternal(&fast_[0], fast_.size(), timeStep);
}

void DynamicsWorld::gatherFastBodies(btScalar timeStep) {
    fast_.resize(0);
    bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        btScalar threshold = body->getCcdSquareMotionThreshold();
        if (!continuous || threshold == 0.0f || !body->isActive() ||
            body->isStaticOrKinematicObject())
            continue;
        // The same sum as Bullet's predicted position, so that exactly its bodies pass.
        const btVector3& origin = body->getWorldTransform().getOrigin();
        btVector3 predicted = origin + body->getLinearVelocity() * timeStep;
        if (threshold < (predicted - origin).length2())
            fast_.push_back(body);
    }
}

// Islands decide only which bodies fall asleep and which sleeping ones wake. While every
// moving body is awake and none is ready to sleep (marbles pushed every step), neither can
// happen this step, and the islands are not worked out at all.
void DynamicsWorld::calculateSimulationIslands() {
    islandsSkipped_ = getNumConstraints() == 0 && !anyBodyMaySleep();
    if (!islandsSkipped_)
        btDiscreteDynamicsWorld::calculateSimulationIslands();
}

bool DynamicsWorld::anyBodyMaySleep() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        int state = body->getActivationState();
        if (!body->isStaticOrKinematicObject() && state != ACTIVE_TAG &&
            state != DISABLE_DEACTIVATION)
            return true;
    }
    return false;
}

// Islands share no body, so solving them one after another or all in one pass gives each body
// the same impulses; the pass saves sorting the contacts by island every step. Islands still
// decide which bodies sleep and wake. Joints keep Bullet's own solve by island.
void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (getNumConstraints() > 0) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    if (islandsSkipped_) {
        gatherAll();
    } else {
        m_islandManager->buildIslands(m_dispatcher1, this);
        gatherAwake();
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    if (awakeBodies_.size() > 0)
        m_constraintSolver->solveGroup(&awakeBodies_[0], awakeBodies_.size(),
                                       awakeManifolds_.size() > 0 ? &awakeManifolds_[0] : nullptr,
                                       awakeManifolds_.size(), nullptr, 0, solverInfo,
                                       m_debugDrawer, m_dispatcher1);
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void DynamicsWorld::gatherAwake() {
    // An island is awake when one of its bodies is: a kinematic body's touch wakes a single body
    // of a sleeping island, and the whole island moves then.
    awakeIslands_.assign(static_cast<size_t>(m_islandManager->getUnionFind().getNumElements()),
                         false);
    // Only the world's moving bodies are looked at: the static ones (most of a track's
    // pieces) belong to no island.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && body->isActive())
            awakeIslands_[static_cast<size_t>(body->getIslandTag())] = true;
    }
    awakeBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && islandAwake(body->getIslandTag()))
            awakeBodies_.push_back(body);
    }
    awakeManifolds_.resize(0);
    for (int m = 0; m < m_dispatcher1->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(m);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        int island = a->getIslandTag() >= 0 ? a->getIslandTag() : b->getIslandTag();
        if (islandAwake(island) && m_dispatcher1->needsResponse(a, b))
            awakeManifolds_.push_back(manifold);
    }
}

// A kinematic body wakes what it touches, as the islands' pass does: a body carried or pushed
// by one does not fall asleep.
void DynamicsWorld::wakeTouchedByKinematic(btPersistentManifold& manifold) {
    auto* a = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* b = const_cast<btCollisionObject*>(manifold.getBody1());
    auto wakes = [](const btCollisionObject& body) {
        return body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING &&
               body.hasContactResponse();
    };
    if (wakes(*a))
        b->activate();
    if (wakes(*b))
        a->activate();
}

// Every moving body is awake: all of them, and every contact that has one of them and pushes
// back, in the order gatherAwake() lists them.
void DynamicsWorld::gatherAll() {
    awakeBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject())
            awakeBodies_.push_back(body);
    }
    awakeManifolds_.resize(0);
    for (int m = 0; m < m_dispatcher1->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(m);
        if (!getDispatchInfo().m_deterministicOverlappingPairs || manifold->getNumContacts() > 0)
            wakeTouchedByKinematic(*manifold);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        bool moving = !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
        if (moving && m_dispatcher1->needsResponse(a, b))
            awakeManifolds_.push_back(manifold);
    }
}

bool DynamicsWorld::islandAwake(int island) const {
    return island >= 0 && static_cast<size_t>(island) < awakeIslands_.size() &&
           awakeIslands_[static_cast<size_t>(island)];
}

} // namespace platform
