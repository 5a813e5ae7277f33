/*
 * Builds the materials and their textures first, then walks the node tree depth first, making each
 * object before its children so that they have a parent to hang on. Nodes refer to materials by
 * index, so the list of made materials keeps the model's order. Meshes are moved out of the model
 * on the way, which leaves its nodes without them: a second build from the same model would give
 * objects with no mesh.
 */
#include "ModelObjects.h"

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace {

// Textures are named by their path and shared by the materials that name the same path.
platform::Texture* texture(platform::World& world, const ModelMaterial& material,
                           std::vector<platform::Texture*>& made) {
    for (platform::Texture* texture : made) {
        if (texture->name() == material.mainTexture)
            return texture;
    }
    auto texture = std::make_unique<platform::Texture>();
    // The name is what the search above compares, so it must be set. The wrap modes of a shared
    // texture are those of the first material that names it.
    texture->setName(material.mainTexture);
    texture->setWrapModeU(material.wrapModeU);
    texture->setWrapModeV(material.wrapModeV);
    made.push_back(world.adopt(std::move(texture)));
    return made.back();
}

std::vector<platform::Material*> materials(platform::World& world, const Model& model) {
    // One entry per material of the model, at the same index, without merging equal ones:
    // ModelNode::materials counts on these positions.
    std::vector<platform::Material*> out;
    std::vector<platform::Texture*> textures;
    for (const ModelMaterial& read : model.materials) {
        auto material = std::make_unique<platform::Material>();
        material->setName(read.name);
        material->setColor(read.color);
        if (!read.mainTexture.empty())
            material->setMainTexture(texture(world, read, textures));
        out.push_back(world.adopt(std::move(material)));
    }
    return out;
}

platform::GameObject* node(platform::World& world, ModelNode& read,
                           const std::vector<platform::Material*>& materials,
                           platform::Transform* parent) {
    platform::GameObject* object = world.createObject(read.name, parent);
    platform::Transform& transform = object->transform();
    transform.setLocalPosition(read.position);
    transform.setLocalRotation(read.rotation);
    transform.setLocalScale(read.scale);
    if (read.mesh) {
        auto* filter = object->addComponent<platform::MeshFilter>();
        filter->setSharedMesh(world.adopt(std::move(read.mesh)));
        std::vector<platform::Ref<platform::Material>> slots;
        // Slot i belongs to submesh i. An index outside the list throws std::out_of_range instead
        // of reading past its end.
        for (int index : read.materials)
            slots.emplace_back(materials.at(static_cast<size_t>(index)));
        object->addComponent<platform::MeshRenderer>()->setSharedMaterials(std::move(slots));
    }
    for (ModelNode& child : read.children)
        node(world, child, materials, &transform);
    return object;
}

} // namespace

platform::GameObject* ModelObjects::build(platform::World& world, Model& model,
                                          platform::Transform* parent) {
    return node(world, model.root, materials(world, model), parent);
}
