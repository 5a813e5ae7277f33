#pragma once
// A collider shaped like a mesh's triangles. Static and kinematic bodies collide with the
// triangles themselves; a dynamic body carries the convex hull of the vertices. The collider
// keeps its own copy of the geometry, rebuilt only when the assigned mesh's content differs;
// when only the positions of the same mesh moved (a sliced copy rewritten), the triangle tree
// is refitted in place instead of built again.

#include "platform/core/Ref.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace platform {

class MeshGeometry;

class MeshCollider : public Collider {
public:
    DECLARE_COMPONENT()

    ~MeshCollider() override;

    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    /// Takes the mesh's current triangles; assigning the same mesh again picks up changes made
    /// to it since. Rebuilds the shape at once when the geometry differs, or refits it when
    /// only the positions moved.
    void setSharedMesh(Mesh* mesh);
    Aabb bounds() const override;
    bool isConvex() const override { return false; }
    /// The copy of the mesh's triangles that the shapes are made from; null without a readable
    /// mesh of triangles.
    const std::shared_ptr<MeshGeometry>& geometry() const { return geometry_; }

private:
    std::shared_ptr<MeshGeometry> readGeometry(const Mesh* mesh) const;
    /// Takes the new positions of the mesh the geometry was read from and refits the tree,
    /// when nothing but positions changed and the shape is a triangle mesh that no step is
    /// using; false when the shape must be built again.
    bool refit(const Mesh& mesh);

    Ref<Mesh> sharedMesh_;
    std::shared_ptr<MeshGeometry> geometry_;
};

} // namespace platform
