#pragma once
// Builds one Mesh out of meshes of an assimp scene, each placed by a transform into a common
// frame: positions, normals, tangents, colours and two texture channels, one submesh per
// material. A channel that some of the meshes lack reads 0 there (colours white); a mirroring
// transform turns the winding round, so that triangles keep facing along their normals.

#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"

#include <memory>
#include <span>
#include <vector>

struct aiMesh;

namespace platform {

/// A mesh of an assimp scene with the transform from its node to the frame being built.
struct PlacedMesh {
    const aiMesh* mesh;
    Mat4 transform;
};

class MeshAssembly {
public:
    /// The materials of `placed`, in the order they are first used.
    static std::vector<unsigned> materialsInOrder(std::span<const PlacedMesh> placed);
    /// One submesh per material of `materials`, in that order, each with its vertices together.
    static std::unique_ptr<Mesh> assemble(std::span<const PlacedMesh> placed,
                                          std::span<const unsigned> materials);
};

} // namespace platform
