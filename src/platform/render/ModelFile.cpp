/*
 * Turns a model file into a single Mesh. The extension is checked before the import starts, the
 * node tree of the imported scene is flattened into a list of meshes with transforms, and
 * MeshAssembly merges that list. The list holds plain pointers into the scene, so the import stays
 * alive until the mesh is assembled.
 */
#include "platform/render/ModelFile.h"

#include "platform/core/SceneError.h"
#include "platform/render/MeshAssembly.h"
#include "platform/render/ModelImport.h"

#include <assimp/scene.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

void checkExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The character is taken as unsigned because std::tolower is undefined for the negative values
    // that a plain char may hold.
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::ranges::find(ModelFile::extensions, extension) == ModelFile::extensions.end())
        throw SceneError(fmt::format("{}: model files must end in {}", file.string(),
                                     fmt::join(ModelFile::extensions, ", ")));
}

Mat4 toMat4(const aiMatrix4x4& m) {
    // assimp stores rows one after the other, glm columns.
    return glm::transpose(glm::make_mat4(&m.a1));
}

// `transform` already includes that of `node`; only the children's are multiplied in here, with
// the parent on the left so that a vertex goes through the child's transform first. A mesh that
// several nodes refer to is added once for each.
void collect(const aiScene& scene, const aiNode& node, const Mat4& transform,
             std::vector<PlacedMesh>& out) {
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        out.push_back({scene.mMeshes[node.mMeshes[i]], transform});
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        const aiNode& child = *node.mChildren[i];
        collect(scene, child, transform * toMat4(child.mTransformation), out);
    }
}

// Searches depth first, a node before its children, so the first match wins when several nodes
// share a name. The comparison is case-sensitive.
const aiNode* findNode(const aiNode& node, const std::string& name) {
    if (name == node.mName.C_Str())
        return &node;
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        if (const aiNode* found = findNode(*node.mChildren[i], name))
            return found;
    }
    return nullptr;
}

void meshNodeNames(const aiNode& node, std::vector<std::string>& out) {
    if (node.mNumMeshes > 0)
        out.emplace_back(node.mName.C_Str());
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        meshNodeNames(*node.mChildren[i], out);
}

std::vector<PlacedMesh> placedMeshes(const aiScene& scene, const std::filesystem::path& file,
                                     const std::string& nodeName) {
    std::vector<PlacedMesh> placed;
    if (nodeName.empty()) {
        // The root's own transform is passed in because collect() applies only those of the nodes
        // below its starting point.
        collect(scene, *scene.mRootNode, toMat4(scene.mRootNode->mTransformation), placed);
        return placed;
    }
    const aiNode* node = findNode(*scene.mRootNode, nodeName);
    if (!node) {
        std::vector<std::string> names;
        meshNodeNames(*scene.mRootNode, names);
        throw SceneError(fmt::format("{}: no mesh named \"{}\"; the file has: {}", file.string(),
                                     nodeName, fmt::join(names, ", ")));
    }
    // Starting from the identity leaves out the transforms of the node and its parents, so the
    // mesh does not depend on where the node is placed in the file.
    collect(scene, *node, Mat4(1.0f), placed);
    return placed;
}

} // namespace

std::unique_ptr<Mesh> ModelFile::readMesh(const std::filesystem::path& file,
                                          const std::string& nodeName) {
    checkExtension(file);
    ModelImport import(file, maxFileBytes);
    std::vector<PlacedMesh> placed = placedMeshes(import.scene(), file, nodeName);
    // Also reached when the named node exists but neither it nor its descendants hold a mesh.
    if (placed.empty())
        throw SceneError(fmt::format("{}: no triangles{}", file.string(),
                                     nodeName.empty() ? "" : " in \"" + nodeName + "\""));
    std::unique_ptr<Mesh> mesh =
        MeshAssembly::assemble(placed, MeshAssembly::materialsInOrder(placed));
    // Without a node name the mesh is called after the file: "crate.obj" gives "crate".
    mesh->setName(nodeName.empty() ? file.stem().string() : nodeName);
    return mesh;
}

} // namespace platform
