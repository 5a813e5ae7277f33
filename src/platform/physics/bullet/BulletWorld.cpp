#include "platform/physics/bullet/BulletWorld.h"

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletMemory.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/FourLaneSolver.h"
#include "platform/physics/bullet/PhysicsBody.h"
#include "platform/physics/bullet/SphereMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

namespace platform {

namespace {

// Bullet's default filter keeps static and kinematic bodies apart; this one lets a trigger see
// them (see PhysicsBody::mayTouch).
class BodyFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return PhysicsBody::mayTouch(
            PhysicsBody::of(static_cast<btCollisionObject*>(a->m_clientObject)),
            PhysicsBody::of(static_cast<btCollisionObject*>(b->m_clientObject)));
    }
};

// Bullet calls this for every new contact point of a body flagged for it (one of several
// colliders), with the compound child on each side, and takes the materials of those children.
// The rule is Bullet's own: the products of both frictions and of both bouncinesses.
bool mixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/,
                  int indexA, const btCollisionObjectWrapper* b, int /*partB*/, int indexB) {
    PhysicsMaterial first = PhysicsBody::of(a->getCollisionObject()).material(indexA);
    PhysicsMaterial second = PhysicsBody::of(b->getCollisionObject()).material(indexB);
    point.m_combinedFriction = first.friction * second.friction;
    point.m_combinedRestitution = first.bounciness * second.bounciness;
    return true;
}

} // namespace

struct BulletWorld::Parts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    FourLaneSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    BodyFilter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    SphereMeshCollision::CreateFunc sphereMesh;
    SphereMeshCollision::CreateFunc meshSphere;
};

// Bullet's heap is installed before the parts are made, so that they too come from it.
BulletWorld::BulletWorld() : parts_((BulletMemory::install(), std::make_unique<Parts>())) {
    Parts& p = *parts_;
    // Four solver passes instead of Bullet's ten: what the scenes hold (balls rolling on
    // tracks and conveyors, loose piles) settles in four, and the passes were a third of a
    // busy step.
    p.world.getSolverInfo().m_numIterations = 4;
    // A sphere on a box is met in closed form rather than by Bullet's general convex search
    // (GJK), which it would use otherwise: balls rolling along box walls and ramps cost a
    // fraction as much.
    p.boxSphere.m_swapped = true;
    p.dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &p.sphereBox);
    p.dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &p.boxSphere);
    // A sphere on a triangle mesh meets the triangles near it directly, without a triangle
    // shape and a dispatched algorithm for each as Bullet's convex-concave algorithm makes.
    p.meshSphere.m_swapped = true;
    for (int mesh : {TRIANGLE_MESH_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE}) {
        p.dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, mesh, &p.sphereMesh);
        p.dispatcher.registerCollisionCreateFunc(mesh, SPHERE_SHAPE_PROXYTYPE, &p.meshSphere);
    }
    p.world.getPairCache()->setOverlapFilterCallback(&p.filter);
    // Static bodies are moved by us, and we update their boxes when we do.
    p.world.setForceUpdateAllAabbs(false);
    // A moving body's box in the tree is stretched ahead of it by half of its size, so
    // that it leaves its box, and is moved in the tree and meets the others there, only every
    // few steps instead of every step; the boxes that did are met one by one, which costs less
    // than meeting the whole trees every step.
    p.broadphase.m_prediction = 1.0f;
    gContactAddedCallback = mixMaterials;
}

BulletWorld::~BulletWorld() = default;

DynamicsWorld& BulletWorld::dynamics() {
    return parts_->world;
}

btCollisionDispatcher& BulletWorld::dispatcher() {
    return parts_->dispatcher;
}

btDbvtBroadphase& BulletWorld::broadphase() {
    return parts_->broadphase;
}

void BulletWorld::setGravity(Vec3 gravity) {
    parts_->world.setGravity(toBullet(gravity));
}

void BulletWorld::add(PhysicsBody& body) {
    static constexpr int groups[] = {btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::DefaultFilter};
    int group = groups[static_cast<int>(body.motion())];
    if (body.inWorld())
        parts_->world.addRigidBody(&body.body(), group, btBroadphaseProxy::AllFilter);
    // After adding: the world puts static objects to sleep, and a sleeping pair never meets.
    if (body.motion() == PhysicsBody::Motion::Kinematic)
        body.body().forceActivationState(DISABLE_DEACTIVATION);
}

void BulletWorld::remove(PhysicsBody& body) {
    if (body.inWorld())
        parts_->world.removeRigidBody(&body.body());
}

void BulletWorld::releaseEveryBody() {
    parts_->world.releaseEveryBody(parts_->broadphase);
}

void BulletWorld::freeHandle(PhysicsBody& body) {
    DynamicsWorld::freeHandle(body.body());
}

void BulletWorld::prefetchHandle(PhysicsBody& body, int stage) {
    DynamicsWorld::prefetchHandle(body.body(), stage);
}

void BulletWorld::updateBounds(PhysicsBody& body) {
    parts_->world.updateSingleAabb(&body.body());
}

void BulletWorld::updateAllBounds() {
    parts_->world.updateAabbs();
}

void BulletWorld::restartPairs(PhysicsBody& body) {
    btBroadphaseProxy* proxy = body.body().getBroadphaseHandle();
    parts_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &parts_->dispatcher);
    parts_->world.updateSingleAabb(&body.body());
}

size_t BulletWorld::allocations() {
    return BulletMemory::requests();
}

} // namespace platform
