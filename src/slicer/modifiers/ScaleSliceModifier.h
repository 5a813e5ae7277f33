#pragma once
// Scales its object by the controller's Size, wherever it lies. Remembers the unsliced and the
// last sliced local scale.

#include "platform/core/Math.h"
#include "slicer/Vec3HashMemo.h"
#include "slicer/modifiers/SliceModifier.h"

namespace slicer {

class ScaleSliceModifier : public SliceModifier {
public:
    DECLARE_COMPONENT()

    platform::Vec3 OriginalScale() const { return originalScale; }
    platform::Vec3 SlicedScale() const { return slicedScale; }

    /// The base hash, then the unsliced scale (recaptured first when the modifier is off and
    /// may update).
    SliceHash GatherDetails() override;
    void Modify(platform::Vec3 size, platform::Transform& rootTransform,
                const platform::Aabb& completeBounds, const platform::Aabb& slicedBounds) override;
    void EnableModifier() override;
    void DisableModifier() override;
    void FinalizeSlicing() override;
    /// Replaces the remembered unsliced scale; applied at once while the modifier is off.
    void SetUnslicedScale(platform::Vec3 scale);

    /// Takes the unsliced scale from the object unless the scene gave one.
    void awake() override;
    void onDestroy() override { DisableModifier(); }

private:
    void SetOriginalScale(platform::Vec3 scale);

    platform::Vec3 originalScale{1.0f};
    platform::Vec3 slicedScale{0.0f};
    bool hasOriginalScale = false;
    Vec3HashMemo originalScaleHash;
};

} // namespace slicer
