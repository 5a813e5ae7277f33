#pragma once
// A model file read whole (see ModelReader): its node tree with names, local poses and meshes,
// and the materials the meshes use. What the tool rewrites.

#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct ModelMaterial {
    std::string name;
    platform::Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The main (diffuse or base colour) texture's path as the file gives it, or "*N" for the
    /// file's own image Model::images[N]; empty for none.
    std::string mainTexture;
    platform::WrapMode wrapModeU = platform::WrapMode::Repeat;
    platform::WrapMode wrapModeV = platform::WrapMode::Repeat;
};

struct ModelNode {
    std::string name;
    platform::Vec3 position{0.0f};
    platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec3 scale{1.0f};
    /// The node's own triangles, one submesh per material; null for a node without any.
    std::unique_ptr<platform::Mesh> mesh;
    /// Per submesh of `mesh`, the index of its material in Model::materials.
    std::vector<int> materials;
    std::vector<ModelNode> children;
};

/// An image held inside the model file (as a GLB holds its textures): the bytes of its own file
/// format and that format's extension ("png", "jpg", ...). Both are empty for an image given as
/// raw texels, which no model format the tools write can hold.
struct ModelImage {
    std::vector<unsigned char> bytes;
    std::string extension;
};

struct Model {
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    ModelNode root;
    /// The files read for the model: its own and those it refers to (as an OBJ's material
    /// library or a glTF's buffer), as assimp named them.
    std::vector<std::filesystem::path> files;
    /// The files the model refers to that are missing: it was read without them.
    std::vector<std::filesystem::path> missingFiles;
};
