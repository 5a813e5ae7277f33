/*
 * Casts a segment through Bullet's world and turns the closest accepted hit into a LinecastHit,
 * using the part number its callback kept to pick the collider.
 */
#include "platform/physics/bullet/RayQuery.h"

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

namespace platform {

namespace {

// The nearest hit, skipping bodies whose object or colliders are gone but not yet removed.
class NearestLiveHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;

    // Refusing a body before its shape is tested keeps a dying one from hiding a live collider
    // behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return PhysicsBody::of(object).object() && ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        // Parts of a compound report their child index with no part number.
        const auto* info = result.m_localShapeInfo;
        // Child 2 of a compound arrives as part -1, index 2 and gives 2; a mesh triangle has a
        // real part number and a lone convex shape no info, so both give -1. Each nearer hit
        // overwrites the last.
        part = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int part = -1;
};

} // namespace

std::optional<LinecastHit> nearestHit(BulletWorld& world, Vec3 from, Vec3 to) {
    NearestLiveHit hit(toBullet(from), toBullet(to));
    world.dynamics().rayTest(toBullet(from), toBullet(to), hit);
    if (!hit.hasHit())
        return std::nullopt;
    const PhysicsBody& body = PhysicsBody::of(hit.m_collisionObject);
    Vec3 point = toVec3(hit.m_hitPointWorld);
    // The distance is a world length from `from`, not Bullet's 0 to 1 fraction.
    return LinecastHit{body.collider(hit.part), point, glm::normalize(toVec3(hit.m_hitNormalWorld)),
                       glm::length(point - from)};
}

} // namespace platform
