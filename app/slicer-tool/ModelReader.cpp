/*
 * Copies an imported assimp scene into a Model, which holds no pointers into assimp's data once
 * the import is gone. Materials and images are read in assimp's order, because nodes name
 * materials by index and materials name images as "*N". The node tree is then read recursively,
 * and a tree without a mesh on any node is refused.
 */
#include "ModelReader.h"

#include "platform/core/SceneError.h"
#include "platform/render/MeshAssembly.h"
#include "platform/render/ModelImport.h"

#include <assimp/scene.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

platform::WrapMode wrapMode(int mapMode) {
    switch (mapMode) {
    case aiTextureMapMode_Clamp:
    case aiTextureMapMode_Decal:
        return platform::WrapMode::Clamp;
    case aiTextureMapMode_Mirror:
        return platform::WrapMode::Mirror;
    default:
        return platform::WrapMode::Repeat;
    }
}

// glTF files name their main texture the base colour, the others diffuse. A texture held in
// the file, whether named "*N" or by the name of the file it came from, becomes "*N".
ModelMaterial readMaterial(const aiScene& scene, const aiMaterial& material) {
    ModelMaterial out;
    out.name = material.GetName().C_Str();
    aiColor4D color;
    // Diffuse is asked for only when there is no base colour; with neither, the colour stays
    // ModelMaterial's white.
    if (material.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS ||
        material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
        out.color = {color.r, color.g, color.b, color.a};
    // The first type that has a texture wins, so a material with both takes its path and wrap
    // modes from the base colour.
    for (aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}) {
        aiString path;
        if (material.GetTexture(type, 0, &path) != AI_SUCCESS)
            continue;
        // The index is -1 when the path names no image in the scene; an image at index 2 gives
        // "*2".
        int image = scene.GetEmbeddedTextureAndIndex(path.C_Str()).second;
        out.mainTexture = image >= 0 ? fmt::format("*{}", image) : std::string(path.C_Str());
        // Get leaves its argument as it was when the property is absent, so an axis without a mode
        // repeats.
        int u = aiTextureMapMode_Wrap;
        int v = aiTextureMapMode_Wrap;
        material.Get(AI_MATKEY_MAPPINGMODE_U(type, 0), u);
        material.Get(AI_MATKEY_MAPPINGMODE_V(type, 0), v);
        out.wrapModeU = wrapMode(u);
        out.wrapModeV = wrapMode(v);
        break;
    }
    return out;
}

ModelNode readNode(const aiScene& scene, const aiNode& node) {
    ModelNode out;
    out.name = node.mName.C_Str();
    aiVector3D scale;
    aiQuaternion rotation;
    aiVector3D position;
    // Splits the matrix into the three parts a ModelNode keeps; platform::Quat takes w first, as
    // assimp's quaternion does.
    node.mTransformation.Decompose(scale, rotation, position);
    out.position = {position.x, position.y, position.z};
    out.rotation = platform::Quat(rotation.w, rotation.x, rotation.y, rotation.z);
    out.scale = {scale.x, scale.y, scale.z};
    std::vector<platform::PlacedMesh> placed;
    // Placed by the identity, so the vertices stay in the node's own frame; its pose is kept apart
    // and would otherwise be applied twice.
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        placed.push_back({scene.mMeshes[node.mMeshes[i]], platform::Mat4(1.0f)});
    if (!placed.empty()) {
        // The same list orders the submeshes and fills out.materials, which keeps entry i the
        // material of submesh i.
        std::vector<unsigned> materials = platform::MeshAssembly::materialsInOrder(placed);
        out.mesh = platform::MeshAssembly::assemble(placed, materials);
        out.mesh->setName(out.name);
        out.materials.assign(materials.begin(), materials.end());
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        out.children.push_back(readNode(scene, *node.mChildren[i]));
    return out;
}

// A compressed image (its mHeight 0) is the bytes of its file, mWidth of them.
ModelImage readImage(const aiTexture& texture) {
    ModelImage out;
    // Raw texels give an empty image that still takes its place in the list, so that the "*N" of
    // later images stays right.
    if (texture.mHeight != 0)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(texture.pcData);
    out.bytes.assign(bytes, bytes + texture.mWidth);
    // The hint is a fixed array, so the length is bounded in case no terminator is found in it.
    out.extension.assign(texture.achFormatHint, strnlen(texture.achFormatHint, HINTMAXTEXTURELEN));
    return out;
}

bool hasTriangles(const ModelNode& node) {
    return node.mesh || std::ranges::any_of(node.children, hasTriangles);
}

} // namespace

Model ModelReader::read(const std::filesystem::path& file) {
    platform::ModelImport import(file, maxModelBytes);
    const aiScene& scene = import.scene();
    Model model;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i)
        model.materials.push_back(readMaterial(scene, *scene.mMaterials[i]));
    for (unsigned i = 0; i < scene.mNumTextures; ++i)
        model.images.push_back(readImage(*scene.mTextures[i]));
    model.root = readNode(scene, *scene.mRootNode);
    if (!hasTriangles(model.root))
        throw platform::SceneError(fmt::format("{}: no triangles", file.string()));
    model.files = import.files();
    model.missingFiles = import.missingFiles();
    return model;
}
