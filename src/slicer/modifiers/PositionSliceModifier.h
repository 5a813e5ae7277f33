#pragma once
// Moves its object with the slice: an anchor point of the object is mapped through the
// controller's slice and the object is placed so that the anchor lands on the mapped point.
// Remembers the unsliced and the last sliced local position.

#include "platform/core/Math.h"
#include "slicer/Vec3HashMemo.h"
#include "slicer/modifiers/SliceModifier.h"

namespace slicer {

class PositionSliceModifier : public SliceModifier {
public:
    DECLARE_COMPONENT()

    /// The anchor (offset) position to be used by this modifier.
    platform::Vec3 Anchor{0.0f};

    platform::Vec3 OriginalPosition() const { return originalPosition; }
    platform::Vec3 SlicedPosition() const { return slicedPosition; }

    /// The base hash, then the anchor and the unsliced position (recaptured first when the
    /// modifier is off and may update).
    SliceHash GatherDetails() override;
    void Modify(platform::Vec3 size, platform::Transform& rootTransform,
                const platform::Aabb& completeBounds, const platform::Aabb& slicedBounds) override;
    void EnableModifier() override;
    void DisableModifier() override;
    void FinalizeSlicing() override;
    /// Replaces the remembered unsliced position; applied at once while the modifier is off.
    void SetUnslicedPosition(platform::Vec3 position);

    /// Takes the unsliced position from the object unless the scene gave one.
    void awake() override;
    void onDestroy() override { DisableModifier(); }

private:
    void SetOriginalPosition(platform::Vec3 position);

    platform::Vec3 originalPosition{0.0f};
    platform::Vec3 slicedPosition{0.0f};
    bool hasOriginalPosition = false;
    Vec3HashMemo anchorHash;
    Vec3HashMemo originalPositionHash;
};

} // namespace slicer
