#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <fmt/format.h>

namespace platform {

struct MeshCollider::Geometry {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    Aabb bounds;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;

    bool sameAs(const Geometry& other) const {
        return vertices == other.vertices && triangles == other.triangles;
    }

    void buildTree() {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(triangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
        part.m_triangleIndexStride = 3 * sizeof(int32_t);
        part.m_numVertices = static_cast<int>(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        arrays = std::make_unique<btTriangleIndexVertexArray>();
        arrays->addIndexedMesh(part, PHY_INTEGER);
        bvh = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    }
};

namespace {

// The scaled view of a triangle mesh keeps its geometry alive: scaling the BVH shape itself
// would rebuild the tree, so every body gets its own scaled wrapper around the shared one.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    ScaledMeshShape(std::shared_ptr<MeshCollider::Geometry> geometry, Vec3 scale)
        : btScaledBvhTriangleMeshShape(geometry->bvh.get(), toBullet(scale)),
          geometry_(std::move(geometry)) {}

private:
    std::shared_ptr<MeshCollider::Geometry> geometry_;
};

} // namespace

const ComponentKind& MeshCollider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<MeshCollider>("MeshCollider")
            .base(Collider::staticKind())
            .property<MeshCollider>(
                "sharedMesh", [](const MeshCollider& c) { return Ref<Mesh>(c.sharedMesh()); },
                [](MeshCollider& c, Ref<Mesh> mesh) { c.setSharedMesh(mesh.get()); });
    return kind;
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::setSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    std::shared_ptr<Geometry> geometry = readGeometry(mesh);
    bool same = geometry && geometry_ ? geometry->sameAs(*geometry_) : geometry == geometry_;
    if (same)
        return;
    if (geometry)
        geometry->buildTree();
    geometry_ = std::move(geometry);
    shapeChanged();
}

std::shared_ptr<MeshCollider::Geometry> MeshCollider::readGeometry(const Mesh* mesh) const {
    if (!mesh)
        return nullptr;
    if (!mesh->isReadable()) {
        World::current().log().error(
            fmt::format("mesh collider of \"{}\": mesh \"{}\" is not readable; it has no shape",
                        gameObject().name(), mesh->name()));
        return nullptr;
    }
    auto geometry = std::make_shared<Geometry>();
    geometry->vertices = mesh->vertices();
    std::vector<int32_t> indices;
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
        if (mesh->topology(i) != Topology::Triangles)
            continue;
        mesh->getIndices(i, indices);
        geometry->triangles.insert(geometry->triangles.end(), indices.begin(), indices.end());
    }
    if (geometry->triangles.empty() || geometry->vertices.empty())
        return nullptr;
    geometry->bounds = mesh->bounds();
    return geometry;
}

Aabb MeshCollider::bounds() const {
    if (!geometry_)
        return {transform().position(), Vec3(0.0f)};
    Mat4 toWorld = transform().localToWorld();
    Vec3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vec3(toWorld[axis])) * geometry_->bounds.extents[axis];
    return {Vec3(toWorld * Vec4(geometry_->bounds.center, 1.0f)), extents};
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale, bool convex) const {
    if (!geometry_)
        return nullptr;
    if (!convex)
        return std::make_unique<ScaledMeshShape>(geometry_, scale);
    auto hull = std::make_unique<btConvexHullShape>(&geometry_->vertices[0].x,
                                                    static_cast<int>(geometry_->vertices.size()),
                                                    static_cast<int>(sizeof(Vec3)));
    hull->setLocalScaling(toBullet(scale));
    return hull;
}

} // namespace platform
