#pragma once
// Contacts of a sphere with a triangle mesh (plain or scaled), found in closed form for each
// triangle the mesh's tree finds near the sphere, into one persistent manifold.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace platform {

/// Bullet's convex-concave algorithm makes a triangle shape and asks the dispatcher for an
/// algorithm for every triangle near a convex body; for a sphere this one meets each triangle
/// directly and gives the same point: the triangle's nearest to the centre, within the sphere's
/// radius and the manifold's contact-breaking threshold. It lives in the dispatcher's pool of
/// algorithms, whose slots are no larger than Bullet's own algorithms, so it holds little.
class SphereMeshCollision : public btActivatingCollisionAlgorithm {
public:
    /// `swapped` when the mesh is the pair's first body.
    SphereMeshCollision(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereMeshCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Registered for sphere and mesh, and with m_swapped for mesh and sphere.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm*
        CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_ = false;
};

} // namespace platform
