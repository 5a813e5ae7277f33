#pragma once
// Reads a whole model file for the tool: its node tree with each node's name, local pose and own
// triangles (one submesh per material, as ModelFile makes them), its materials and the images
// it holds. Any format assimp reads (glTF 2, OBJ, FBX, PLY, STL, ...), through a ModelImport.

#include "Model.h"

#include <cstdint>
#include <filesystem>

class ModelReader {
public:
    /// The limit for each file read, whose files (scans, CAD exports) may hold millions of
    /// vertices.
    static constexpr std::uintmax_t maxModelBytes = std::uintmax_t{2} << 30;

    /// Throws SceneError naming the file when it is refused or unreadable or holds no triangles.
    static Model read(const std::filesystem::path& file);
};
