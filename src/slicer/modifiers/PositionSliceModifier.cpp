/*
 * Moves the transform between two remembered local positions, the unsliced one and the last sliced
 * one, as the modifier is switched off and on. While it is off, GatherDetails may take the
 * unsliced position from the transform again; while it is on, Modify computes from the remembered
 * one, so repeated slices do not add up.
 */
#include "slicer/modifiers/PositionSliceModifier.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceUtility.h"

namespace slicer {

using platform::Vec3;

const platform::ComponentKind& PositionSliceModifier::staticKind() {
    // originalPosition is registered with its setter rather than as a plain field, so a value
    // written through the property also sets hasOriginalPosition and awake leaves it alone.
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<PositionSliceModifier>("PositionSliceModifier")
            .base(SliceModifier::staticKind())
            .field("Anchor", &PositionSliceModifier::Anchor)
            .property<PositionSliceModifier>("originalPosition",
                                             &PositionSliceModifier::OriginalPosition,
                                             &PositionSliceModifier::SetOriginalPosition)
            .field("slicedPosition", &PositionSliceModifier::slicedPosition)
            .onePerObject();
    return kind;
}

void PositionSliceModifier::awake() {
    if (!hasOriginalPosition)
        SetOriginalPosition(transform().localPosition());
}

void PositionSliceModifier::SetOriginalPosition(Vec3 position) {
    originalPosition = position;
    hasOriginalPosition = true;
}

SliceHash PositionSliceModifier::GatherDetails() {
    SliceHash hash = HashUtility::CalculateHash(ModifierEnabled, 1);
    HashUtility::AppendHash(anchorHash.Of(Anchor), hash);
    // Captures before hashing, so that a move made while the modifier is off reaches the hash.
    // With the modifier on, the transform holds the sliced position and must not be taken for the
    // unsliced one.
    if (MayCapture())
        SetOriginalPosition(transform().localPosition());
    HashUtility::AppendHash(originalPositionHash.Of(originalPosition), hash);
    return hash;
}

void PositionSliceModifier::Modify(Vec3 size, platform::Transform& /*rootTransform*/,
                                   const platform::Aabb& completeBounds,
                                   const platform::Aabb& slicedBounds) {
    if (!ModifierEnabled)
        return;
    // The local rotation turns the anchor into the axes that localPosition uses; the object's
    // scale is not applied to it.
    Vec3 rotatedAnchor = transform().localRotation() * Anchor;
    Vec3 anchorPoint = originalPosition + rotatedAnchor;
    Vec3 sliced = SliceUtility::SliceVector(anchorPoint, size, completeBounds, slicedBounds);
    // Takes the anchor off again to get the object's own position: from 2 on an axis with a
    // rotated anchor of 1, the point 3 sliced to 5 puts the object at 4.
    slicedPosition = sliced - rotatedAnchor;
    transform().setLocalPosition(slicedPosition);
}

void PositionSliceModifier::EnableModifier() {
    transform().setLocalPosition(slicedPosition);
    ModifierEnabled = true;
}

void PositionSliceModifier::DisableModifier() {
    ModifierEnabled = false;
    transform().setLocalPosition(originalPosition);
}

void PositionSliceModifier::FinalizeSlicing() {
    EnableModifier();
    // The sliced position must become the original before the component is destroyed: onDestroy
    // calls DisableModifier, which writes originalPosition to the transform and would otherwise
    // undo the slice.
    SetOriginalPosition(slicedPosition);
    SlicerController::SafeDestroy(*this);
}

void PositionSliceModifier::SetUnslicedPosition(Vec3 position) {
    SetOriginalPosition(position);
    if (!ModifierEnabled)
        transform().setLocalPosition(position);
}

} // namespace slicer
