#pragma once
// Private copies of meshes for slicing (the slicer never changes a mesh asset), restoring a
// copy's texture coordinates from its source, and a mesh's box in a slicer's root space. All
// data moves through the TempCollections scratch lists.

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

#include <memory>

namespace slicer {

class MeshUtility {
public:
    /// A full duplicate of `origMesh`, named "NAME Runtime Sliced" while playing ("NAME Editor
    /// Sliced" while editing) and marked dynamic; nullptr for a null `origMesh`. The caller owns
    /// it.
    static std::unique_ptr<Mesh> CopyMesh(const Mesh* origMesh);
    /// Overwrites `destMesh` with the positions, normals, texture channels 0 to 6, colours,
    /// tangents and submeshes of `sourceMesh` (indices with their base vertex added, base vertex
    /// 0). Throws ArgumentMissingError naming "sourceMesh", else "destMesh", when one is null.
    static void CopyMesh(const Mesh* sourceMesh, Mesh* destMesh);
    /// Copies texture channels 0 to 6 of dimension 2 to 4 from `sourceMesh` to `destMesh`;
    /// other channels of `destMesh` stay as they are.
    static void ResetUV(const Mesh& sourceMesh, Mesh& destMesh) { CopyUVs(sourceMesh, destMesh); }
    /// The root-space box around the positions of `mesh`, shown by `childTransform`. Throws
    /// std::out_of_range for a mesh without vertices.
    static Aabb CalculateBounds(const Mesh& mesh, const Transform& childTransform,
                                const Transform& rootTransform);

private:
    static void CopyUVs(const Mesh& sourceMesh, Mesh& destMesh);
};

} // namespace slicer
