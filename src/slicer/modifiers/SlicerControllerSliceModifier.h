#pragma once
// Sits on the object of a nested slicer controller and resizes that controller with the outer
// slice: it slices the corners of the nested controller's unsliced box in the outer
// controller's space and writes the nested controller's Size and Offset so that its model
// stretches and moves as the outer slice demands. Driven by the next controller above.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "slicer/Vec3HashMemo.h"
#include "slicer/modifiers/SliceModifier.h"

namespace slicer {

class SlicerControllerSliceModifier : public SliceModifier {
public:
    DECLARE_COMPONENT()

    platform::Vec3 OriginalSize() const { return originalSize; }
    platform::Vec3 OriginalOffset() const { return originalOffset; }
    platform::Vec3 SlicedSize() const { return slicedSize; }
    platform::Vec3 SlicedOffset() const { return slicedOffset; }

    /// The base hash, then the nested controller's unsliced Size and Offset (recaptured first
    /// when the modifier is off and may update).
    SliceHash GatherDetails() override;
    void Modify(platform::Vec3 size, platform::Transform& rootTransform,
                const platform::Aabb& completeBounds, const platform::Aabb& slicedBounds) override;
    void EnableModifier() override;
    void DisableModifier() override;
    void FinalizeSlicing() override;
    /// Replaces the remembered unsliced Size; applied at once while the modifier is off.
    void SetUnslicedSize(platform::Vec3 size);

    /// Finds the controller on this object and, unless the scene gave them, takes its Size and
    /// Offset as the unsliced ones.
    void awake() override;
    void onDestroy() override { DisableModifier(); }

private:
    /// Writes `size` and `offset` into the nested controller, when there is one.
    void Write(platform::Vec3 size, platform::Vec3 offset) const;
    void SetOriginalSize(platform::Vec3 size);
    void SetOriginalOffset(platform::Vec3 offset);

    platform::Vec3 originalSize{1.0f};
    platform::Vec3 originalOffset{0.0f};
    platform::Vec3 slicedSize{0.0f};
    platform::Vec3 slicedOffset{0.0f};
    platform::Ref<SlicerController> slicerController;
    bool hasOriginals = false;
    Vec3HashMemo originalSizeHash;
    Vec3HashMemo originalOffsetHash;
};

} // namespace slicer
