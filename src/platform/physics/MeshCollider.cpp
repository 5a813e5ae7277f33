#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <fmt/format.h>

namespace platform {

namespace {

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

} // namespace

struct MeshCollider::Geometry {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    Aabb bounds;
    // What the geometry was read from.
    ObjectId sourceMesh;
    uint64_t version = 0;
    uint64_t indexVersion = 0;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<RefittableTriangleMesh> bvh;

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
        bvh = std::make_unique<RefittableTriangleMesh>(arrays.get());
    }

    /// Copies `mesh`'s positions (as many as there are already) and refits the tree to them.
    void refitTo(const Mesh& mesh) {
        const std::vector<Vec3>& source = mesh.vertices();
        Vec3 low = source[0];
        Vec3 high = source[0];
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = source[i];
            low = glm::min(low, source[i]);
            high = glm::max(high, source[i]);
        }
        bvh->refit(toBullet(low), toBullet(high));
        bounds = mesh.bounds();
        version = mesh.version();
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
    gameObject().markChanged();
    if (mesh && geometry_ && refit(*mesh))
        return;
    std::shared_ptr<Geometry> geometry = readGeometry(mesh);
    bool same = geometry && geometry_ ? geometry->sameAs(*geometry_) : geometry == geometry_;
    if (same)
        return;
    if (geometry)
        geometry->buildTree();
    geometry_ = std::move(geometry);
    shapeChanged();
}

bool MeshCollider::refit(const Mesh& mesh) {
    Geometry& geometry = *geometry_;
    if (!mesh.isReadable() || mesh.objectId() != geometry.sourceMesh ||
        mesh.indexVersion() != geometry.indexVersion ||
        static_cast<size_t>(mesh.vertexCount()) != geometry.vertices.size())
        return false;
    if (mesh.version() == geometry.version)
        return true;
    // A dynamic body carries a hull made from the vertices, which only a rebuild remakes.
    const RigidBody* body = attachedRigidBody();
    Physics* physics = Physics::exists() ? &Physics::current() : nullptr;
    if ((body && !body->isKinematic()) || (physics && physics->isStepping()))
        return false;
    geometry.refitTo(mesh);
    if (physics)
        physics->shapeRefitted(gameObject());
    return true;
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
    geometry->sourceMesh = mesh->objectId();
    geometry->version = mesh->version();
    geometry->indexVersion = mesh->indexVersion();
    return geometry;
}

Aabb MeshCollider::bounds() const {
    if (!geometry_)
        return {transform().position(), Vec3(0.0f)};
    return geometry_->bounds.transformed(transform().localToWorld());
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
