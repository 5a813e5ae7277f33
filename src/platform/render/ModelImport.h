#pragma once
// A model file opened with assimp and held open while its scene is read. The file must be a
// regular file of at most `maxBytes`, a binary glTF's announced lengths must fit in it, and
// every file assimp opens for it (the model and the files it refers to) must lie in the model's
// folder or below it and be at most `maxBytes` long. Triangles only, points and lines dropped;
// smooth normals made for meshes without any.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct aiScene;
namespace Assimp {
class Importer;
}

namespace platform {

class ModelImport {
public:
    /// Throws SceneError naming the file when it is refused or unreadable.
    ModelImport(const std::filesystem::path& file, std::uintmax_t maxBytes);
    ~ModelImport();
    ModelImport(const ModelImport&) = delete;
    ModelImport& operator=(const ModelImport&) = delete;

    const aiScene& scene() const { return *scene_; }
    /// The files read for the model, its own first, as assimp named them.
    const std::vector<std::filesystem::path>& files() const { return files_; }
    /// The files the model refers to that are missing: it was read without them.
    const std::vector<std::filesystem::path>& missingFiles() const { return missingFiles_; }

private:
    std::unique_ptr<Assimp::Importer> importer_;
    const aiScene* scene_ = nullptr;
    std::vector<std::filesystem::path> files_;
    std::vector<std::filesystem::path> missingFiles_;
};

} // namespace platform
