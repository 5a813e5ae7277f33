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
    /// Sliced" while editing) and marked dynamic; nullptr for a null `origMesh`. The copy is
    /// adopted by the world: it goes with the scene, or earlier through World::destroy.
    static Mesh* CopyMesh(const Mesh* origMesh);
    /// Overwrites `destMesh` with the positions, normals, texture channels 0 to 6, colours,
    /// tangents and submeshes of `sourceMesh` (indices with their base vertex added, base vertex
    /// 0); a mesh copied onto itself stays as it is. Throws ArgumentMissingError naming
    /// "sourceMesh", else "destMesh", when one is null, and UnreadableMeshError when
    /// `sourceMesh` is not readable.
    static void CopyMesh(const Mesh* sourceMesh, Mesh* destMesh);
    /// Copies texture channels 0 to 6 of dimension 2 to 4 from `sourceMesh` to `destMesh`;
    /// other channels of `destMesh` stay as they are. Throws UnreadableMeshError when either
    /// mesh is not readable.
    static void ResetUV(const Mesh& sourceMesh, Mesh& destMesh);
    /// The root-space box around the positions of `mesh`, shown by `childTransform`. Throws
    /// std::out_of_range for a mesh without vertices and UnreadableMeshError for one that is not
    /// readable.
    static Aabb CalculateBounds(const Mesh& mesh, const Transform& childTransform,
                                const Transform& rootTransform);

private:
    static void CopyUVs(const Mesh& sourceMesh, Mesh& destMesh);
};

} // namespace slicer
