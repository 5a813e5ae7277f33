#pragma once
// A mesh collider's copy of its mesh's triangles and the Bullet triangle tree over them, shared
// by the shapes made from it, which may outlive the collider.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace platform {

class Mesh;
class RefittableTriangleMesh;

class MeshGeometry {
public:
    MeshGeometry();
    ~MeshGeometry();
    MeshGeometry(const MeshGeometry&) = delete;
    MeshGeometry& operator=(const MeshGeometry&) = delete;

    bool sameAs(const MeshGeometry& other) const {
        return vertices == other.vertices && triangles == other.triangles;
    }
    /// Builds the triangle tree over vertices and triangles.
    void buildTree();
    /// Copies `mesh`'s positions (as many as there are already) and refits the tree to them.
    void refitTo(const Mesh& mesh);
    /// A shape of `geometry`'s triangles at `scale` that keeps the geometry alive, or, when
    /// `convex`, the convex hull of its vertices.
    static std::unique_ptr<btCollisionShape>
    makeShape(const std::shared_ptr<MeshGeometry>& geometry, Vec3 scale, bool convex);

    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    Aabb bounds;
    // What the geometry was read from.
    ObjectId sourceMesh;
    uint64_t version = 0;
    uint64_t indexVersion = 0;

private:
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<RefittableTriangleMesh> tree_;
};

} // namespace platform
