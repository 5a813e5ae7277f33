#include "platform/physics/bullet/SphereMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace platform {

namespace {

// The squared distance from `p` to the segment `from`-`to`, and the nearest point on it.
btScalar segmentDistance2(const btVector3& from, const btVector3& to, const btVector3& p,
                          btVector3& nearest) {
    btVector3 diff = p - from;
    btVector3 along = to - from;
    btScalar t = along.dot(diff);
    if (t > 0) {
        btScalar length2 = along.dot(along);
        if (t < length2) {
            t /= length2;
            diff -= t * along;
        } else {
            t = 1;
            diff -= along;
        }
    } else {
        t = 0;
    }
    nearest = from + t * along;
    return diff.dot(diff);
}

// One pass over the triangles near a sphere, in the mesh's space: adds each triangle's point
// nearest the centre to the result. The arithmetic is that of Bullet's sphere-triangle test, so
// that the points are the ones its convex-concave algorithm found.
class NearestPoints : public btTriangleCallback {
public:
    NearestPoints(btManifoldResult& result, const btCollisionObjectWrapper& sphere,
                  const btCollisionObjectWrapper& mesh, btScalar threshold)
        : result_(result), meshPose_(mesh.getWorldTransform()),
          meshFirst_(result.getBody0Internal() == mesh.getCollisionObject()) {
        const auto* shape = static_cast<const btSphereShape*>(sphere.getCollisionShape());
        const btTransform& spherePose = sphere.getWorldTransform();
        // The box asked of the tree: the sphere's, grown by the mesh's margin.
        shape->getAabb(meshPose_.inverse() * spherePose, low_, high_);
        btScalar margin =
            mesh.getCollisionShape()->getMargin() + result.m_closestPointDistanceThreshold;
        low_ -= btVector3(margin, margin, margin);
        high_ += btVector3(margin, margin, margin);
        centre_ = meshPose_.inverseTimes(spherePose).getOrigin();
        radius_ = shape->getRadius();
        reach_ = radius_ + threshold + result.m_closestPointDistanceThreshold;
    }

    const btVector3& low() const { return low_; }
    const btVector3& high() const { return high_; }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (!TestTriangleAgainstAabb2(triangle, low_, high_))
            return;
        if (meshFirst_)
            result_.setShapeIdentifiersA(partId, triangleIndex);
        else
            result_.setShapeIdentifiersB(partId, triangleIndex);
        btVector3 point;
        btVector3 normal;
        btScalar depth = 0;
        if (touch(triangle, point, normal, depth))
            result_.addContactPoint(meshPose_.getBasis() * normal, meshPose_ * point, depth);
    }

private:
    // The point of `triangle` nearest the centre, if within reach; the normal points from it to
    // the centre and the depth is negative when the sphere sinks in.
    bool touch(const btVector3* triangle, btVector3& point, btVector3& normal,
               btScalar& depth) const {
        btVector3 face = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        btScalar area2 = face.length2();
        if (area2 < SIMD_EPSILON * SIMD_EPSILON)
            return false;
        face /= btSqrt(area2);
        btScalar height = (centre_ - triangle[0]).dot(face);
        // Either side of a triangle is its front.
        if (height < btScalar(0)) {
            height *= btScalar(-1);
            face *= btScalar(-1);
        }
        if (height >= reach_)
            return false;
        btVector3 nearest;
        if (aboveFace(triangle, face))
            nearest = centre_ - face * height;
        else if (!nearestOnEdges(triangle, nearest))
            return false;
        btVector3 out = centre_ - nearest;
        btScalar distance2 = out.length2();
        if (distance2 >= reach_ * reach_)
            return false;
        point = nearest;
        if (distance2 > SIMD_EPSILON) {
            btScalar distance = btSqrt(distance2);
            normal = out;
            normal.normalize();
            depth = -(radius_ - distance);
        } else {
            // The centre on the triangle: out along the face.
            normal = face;
            depth = -radius_;
        }
        return true;
    }

    // Whether the centre lies straight above the triangle (inside all three edges' planes).
    bool aboveFace(const btVector3* triangle, const btVector3& face) const {
        btScalar r1 = (triangle[1] - triangle[0]).cross(face).dot(centre_ - triangle[0]);
        btScalar r2 = (triangle[2] - triangle[1]).cross(face).dot(centre_ - triangle[1]);
        btScalar r3 = (triangle[0] - triangle[2]).cross(face).dot(centre_ - triangle[2]);
        return (r1 > 0 && r2 > 0 && r3 > 0) || (r1 <= 0 && r2 <= 0 && r3 <= 0);
    }

    // The point of the triangle's edges nearest the centre, if nearer than the reach.
    bool nearestOnEdges(const btVector3* triangle, btVector3& nearest) const {
        btScalar best = reach_ * reach_;
        bool found = false;
        for (int i = 0; i < 3; ++i) {
            btVector3 onEdge;
            btScalar distance2 =
                segmentDistance2(triangle[i], triangle[(i + 1) % 3], centre_, onEdge);
            if (distance2 < best) {
                best = distance2;
                nearest = onEdge;
                found = true;
            }
        }
        return found;
    }

    btManifoldResult& result_;
    const btTransform& meshPose_;
    bool meshFirst_;
    btVector3 low_;
    btVector3 high_;
    btVector3 centre_;
    btScalar radius_ = 0;
    btScalar reach_ = 0;
};

} // namespace

SphereMeshCollision::SphereMeshCollision(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    const btCollisionObjectWrapper* sphere = swapped ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped ? body0 : body1;
    // Sphere first, as Bullet's convex-concave algorithm keeps its manifold.
    manifold_ =
        m_dispatcher->getNewManifold(sphere->getCollisionObject(), mesh->getCollisionObject());
}

SphereMeshCollision::~SphereMeshCollision() {
    m_dispatcher->clearManifold(manifold_);
    m_dispatcher->releaseManifold(manifold_);
}

void SphereMeshCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& /*info*/,
                                           btManifoldResult* result) {
    const btCollisionObjectWrapper* sphere = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
    result->setPersistentManifold(manifold_);
    manifold_->setBodies(sphere->getCollisionObject(), mesh->getCollisionObject());
    NearestPoints points(*result, *sphere, *mesh, manifold_->getContactBreakingThreshold());
    const auto* shape = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    shape->processAllTriangles(&points, points.low(), points.high());
    result->refreshContactPoints();
}

btScalar SphereMeshCollision::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                    btCollisionObject* /*body1*/,
                                                    const btDispatcherInfo& /*info*/,
                                                    btManifoldResult* /*result*/) {
    // The dynamics world sweeps fast bodies through the world's own queries, not this.
    return btScalar(1);
}

void SphereMeshCollision::getAllContactManifolds(btManifoldArray& manifolds) {
    manifolds.push_back(manifold_);
}

btCollisionAlgorithm* SphereMeshCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereMeshCollision));
    return new (memory) SphereMeshCollision(info, body0, body1, m_swapped);
}

} // namespace platform
