#pragma once
// Reads a mesh from a model file (glTF 2, OBJ, FBX) through a ModelImport: positions, normals,
// tangents, colours and two texture channels, one submesh per material.

#include "platform/mesh/Mesh.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ModelFile {
public:
    static constexpr std::uintmax_t maxFileBytes = 64u << 20;
    /// Compared without regard to case.
    static constexpr std::array<std::string_view, 4> extensions{".gltf", ".glb", ".obj", ".fbx"};

    /// The meshes of the node `nodeName` (an object's name in the modelling tool) and of the
    /// nodes below it, in that node's own frame; with an empty name every mesh of the file, in
    /// the file's frame. Triangles only; one submesh per material, in the order the materials are
    /// first used. A channel that some of the merged meshes lack reads 0 there (colours white).
    /// Throws SceneError naming the file when it is refused or unreadable, or when it has no
    /// such node (listing the nodes that hold meshes) or no triangles there.
    static std::unique_ptr<Mesh> readMesh(const std::filesystem::path& file,
                                          const std::string& nodeName);
};

} // namespace platform
