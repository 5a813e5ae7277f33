/*
 * Keeps a private copy of a mesh's triangles as collision geometry and follows the mesh as cheaply
 * as it can. An assignment first tries to refit the copy in place; failing that, it reads a fresh
 * copy and compares it with the old one, and only a difference leads to a body rebuild through
 * shapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/MeshGeometry.h"

#include <fmt/format.h>

namespace platform {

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
    std::shared_ptr<MeshGeometry> geometry = readGeometry(mesh);
    // Two null geometries count as the same, so clearing a collider that has no shape rebuilds
    // nothing; one null against one present differs.
    bool same = geometry && geometry_ ? geometry->sameAs(*geometry_) : geometry == geometry_;
    if (same)
        return;
    // Built only once the copy is known to be kept, since a duplicate has been dropped above.
    if (geometry)
        geometry->buildTree();
    geometry_ = std::move(geometry);
    shapeChanged();
}

bool MeshCollider::refit(const Mesh& mesh) {
    MeshGeometry& geometry = *geometry_;
    if (!mesh.isReadable() || mesh.objectId() != geometry.sourceMesh ||
        mesh.indexVersion() != geometry.indexVersion ||
        static_cast<size_t>(mesh.vertexCount()) != geometry.vertices.size())
        return false;
    if (mesh.version() == geometry.version)
        return true;
    // A dynamic body carries a hull made from the vertices, which only a rebuild remakes.
    const RigidBody* body = attachedRigidBody();
    Physics* physics = Physics::exists() ? &Physics::current() : nullptr;
    // A step under way may be using the tree, so the caller falls back to reading a new copy, and
    // the rebuild it asks for waits until the step is over.
    if ((body && !body->isKinematic()) || (physics && physics->isStepping()))
        return false;
    geometry.refitTo(mesh);
    if (physics)
        physics->shapeRefitted(gameObject());
    return true;
}

std::shared_ptr<MeshGeometry> MeshCollider::readGeometry(const Mesh* mesh) const {
    if (!mesh)
        return nullptr;
    if (!mesh->isReadable()) {
        World::current().log().error(
            fmt::format("mesh collider of \"{}\": mesh \"{}\" is not readable; it has no shape",
                        gameObject().name(), mesh->name()));
        return nullptr;
    }
    auto geometry = std::make_shared<MeshGeometry>();
    geometry->vertices = mesh->vertices();
    std::vector<int32_t> indices;
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
        if (mesh->topology(i) != Topology::Triangles)
            continue;
        mesh->getIndices(i, indices);
        // Sub-meshes share one vertex array, so their indices can be joined without offsets.
        geometry->triangles.insert(geometry->triangles.end(), indices.begin(), indices.end());
    }
    if (geometry->triangles.empty() || geometry->vertices.empty())
        return nullptr;
    geometry->bounds = mesh->bounds();
    // These three stamps let refit tell moved positions from another mesh or changed indices.
    geometry->sourceMesh = mesh->objectId();
    geometry->version = mesh->version();
    geometry->indexVersion = mesh->indexVersion();
    return geometry;
}

Aabb MeshCollider::bounds() const {
    // Without geometry the box shrinks to a point at the object's position.
    if (!geometry_)
        return {transform().position(), Vec3(0.0f)};
    return geometry_->bounds.transformed(transform().localToWorld());
}

} // namespace platform
