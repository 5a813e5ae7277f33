#pragma once
// Shows the mesh of the object's MeshFilter with one material per submesh (slot). Each slot can
// carry a property block that overrides material properties for this renderer alone, and
// material() gives the renderer a private copy of its first material.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace platform {

class MeshRenderer : public Component {
public:
    DECLARE_COMPONENT()

    const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void setSharedMaterials(std::vector<Ref<Material>> materials);
    /// Replaces the content of `out` with the materials by slot (nullptr for an empty slot).
    void getSharedMaterials(std::vector<Material*>& out) const;
    /// The material of slot 0, or nullptr when there is none.
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* material);

    /// This renderer's own copy of its slot 0 material, made on first access and then used in
    /// slot 0; it belongs to the scene and goes with this renderer. nullptr when slot 0 is empty.
    Material* material();

    void onDestroy() override;

    /// Replaces `out` with the overrides of `slot` (empty when none were set).
    void getPropertyBlock(MaterialPropertyBlock& out, int slot) const;
    void setPropertyBlock(const MaterialPropertyBlock& block, int slot);
    bool hasPropertyBlock(int slot) const;
    /// The overrides of `slot` without copying them; nullptr when none were set.
    const MaterialPropertyBlock* findPropertyBlock(int slot) const;

private:
    std::vector<Ref<Material>> sharedMaterials_;
    Ref<Material> ownMaterial_;
    std::vector<MaterialPropertyBlock> propertyBlocks_;
};

} // namespace platform
