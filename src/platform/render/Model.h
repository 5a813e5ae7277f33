#pragma once
// A model file read whole: its node tree with names, local poses and meshes, and the materials
// the meshes use. What a tool that rewrites a model works on.

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ModelMaterial {
    std::string name;
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The main (diffuse or base colour) texture's path as the file gives it; empty for none.
    std::string mainTexture;
    WrapMode wrapModeU = WrapMode::Repeat;
    WrapMode wrapModeV = WrapMode::Repeat;
};

struct ModelNode {
    std::string name;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    /// The node's own triangles, one submesh per material; null for a node without any.
    std::unique_ptr<Mesh> mesh;
    /// Per submesh of `mesh`, the index of its material in Model::materials.
    std::vector<int> materials;
    std::vector<ModelNode> children;
};

struct Model {
    std::vector<ModelMaterial> materials;
    ModelNode root;
};

} // namespace platform
