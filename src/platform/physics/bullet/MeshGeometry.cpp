#include "platform/physics/bullet/MeshGeometry.h"

#include "platform/mesh/Mesh.h"
#include "platform/physics/bullet/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace platform {

// A triangle tree that can be refitted to moved vertices without the six passes over every
// triangle that Bullet's refitTree makes to measure the shape's box, which is known here.
class RefittableTriangleMesh : public btBvhTriangleMeshShape {
public:
    explicit RefittableTriangleMesh(btStridingMeshInterface* mesh)
        : btBvhTriangleMeshShape(mesh, true) {}

    /// Refits the tree to the mesh's vertices, which lie within `low` to `high`.
    void refit(const btVector3& low, const btVector3& high) {
        getOptimizedBvh()->refit(m_meshInterface, low, high);
        btVector3 margin(getMargin(), getMargin(), getMargin());
        m_localAabbMin = low - margin;
        m_localAabbMax = high + margin;
    }
};

namespace {

// The scaled view of a triangle mesh keeps its geometry alive: scaling the tree's shape itself
// would rebuild the tree, so every body gets its own scaled wrapper around the shared one.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    ScaledMeshShape(std::shared_ptr<MeshGeometry> geometry, RefittableTriangleMesh& tree,
                    Vec3 scale)
        : btScaledBvhTriangleMeshShape(&tree, toBullet(scale)), geometry_(std::move(geometry)) {}

private:
    std::shared_ptr<MeshGeometry> geometry_;
};

} // namespace

MeshGeometry::MeshGeometry() = default;

MeshGeometry::~MeshGeometry() = default;

void MeshGeometry::buildTree() {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    arrays_->addIndexedMesh(part, PHY_INTEGER);
    tree_ = std::make_unique<RefittableTriangleMesh>(arrays_.get());
}

void MeshGeometry::refitTo(const Mesh& mesh) {
    const std::vector<Vec3>& source = mesh.vertices();
    Vec3 low = source[0];
    Vec3 high = source[0];
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = source[i];
        low = glm::min(low, source[i]);
        high = glm::max(high, source[i]);
    }
    tree_->refit(toBullet(low), toBullet(high));
    bounds = mesh.bounds();
    version = mesh.version();
}

std::unique_ptr<btCollisionShape>
MeshGeometry::makeShape(const std::shared_ptr<MeshGeometry>& geometry, Vec3 scale, bool convex) {
    if (!convex)
        return std::make_unique<ScaledMeshShape>(geometry, *geometry->tree_, scale);
    auto hull = std::make_unique<btConvexHullShape>(&geometry->vertices[0].x,
                                                    static_cast<int>(geometry->vertices.size()),
                                                    static_cast<int>(sizeof(Vec3)));
    hull->setLocalScaling(toBullet(scale));
    return hull;
}

} // namespace platform
