/*
 * Holds the materials and per-slot property blocks an object is drawn with. The shared materials
 * may be used by others; material() replaces the first one with a private copy, owned by the
 * World, that later calls return again. Property blocks live in a separate list that grows on
 * demand, so its length need not match the materials.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"

#include <cassert>

namespace platform {

const ComponentKind& MeshRenderer::staticKind() {
    static const ComponentKind kind = ComponentKind::define<MeshRenderer>("MeshRenderer")
                                          .field("materials", &MeshRenderer::sharedMaterials_);
    return kind;
}

void MeshRenderer::setSharedMaterials(std::vector<Ref<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    gameObject().markChanged();
}

void MeshRenderer::getSharedMaterials(std::vector<Material*>& out) const {
    // Keeps one entry per slot, so positions in `out` match the material slots.
    out.resize(sharedMaterials_.size());
    for (size_t i = 0; i < sharedMaterials_.size(); ++i)
        out[i] = sharedMaterials_[i].get();
}

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0].get();
}

void MeshRenderer::setSharedMaterial(Material* material) {
    if (sharedMaterials_.empty())
        sharedMaterials_.resize(1);
    sharedMaterials_[0] = material;
    gameObject().markChanged();
}

Material* MeshRenderer::material() {
    Material* shared = sharedMaterial();
    if (!shared || shared == ownMaterial_.get())
        return shared;
    // A new material was set since the last copy: the old copy is no longer shown.
    onDestroy();
    // The copy is made of the first material alone; the other slots go on sharing theirs.
    std::unique_ptr<Material> copy = shared->duplicate();
    copy->setName(shared->name() + " (Instance)");
    ownMaterial_ = World::current().adopt(std::move(copy));
    sharedMaterials_[0] = ownMaterial_;
    gameObject().markChanged();
    return ownMaterial_.get();
}

// Runs from material() as well, when another material has replaced the copy, so having no copy is
// a normal case.
void MeshRenderer::onDestroy() {
    if (Material* own = ownMaterial_.get())
        World::current().destroy(*own);
}

void MeshRenderer::getPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    assert(slot >= 0);
    if (static_cast<size_t>(slot) < propertyBlocks_.size())
        out = propertyBlocks_[static_cast<size_t>(slot)];
    else
        out.clear();
}

void MeshRenderer::setPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    assert(slot >= 0);
    // Slots skipped over get default blocks: setting slot 2 on an empty list makes three entries.
    if (static_cast<size_t>(slot) >= propertyBlocks_.size())
        propertyBlocks_.resize(static_cast<size_t>(slot) + 1);
    propertyBlocks_[static_cast<size_t>(slot)] = block;
}

bool MeshRenderer::hasPropertyBlock(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < propertyBlocks_.size() &&
           !propertyBlocks_[static_cast<size_t>(slot)].isEmpty();
}

// The pointer leads into the list and may dangle once setPropertyBlock() grows it, so use it at
// once. An empty block gives nullptr, just like a missing one.
const MaterialPropertyBlock* MeshRenderer::findPropertyBlock(int slot) const {
    return hasPropertyBlock(slot) ? &propertyBlocks_[static_cast<size_t>(slot)] : nullptr;
}

} // namespace platform
