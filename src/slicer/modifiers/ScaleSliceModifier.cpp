/*
 * Multiplies the remembered unsliced local scale by the size handed to Modify and puts the product
 * on the transform. Switching the modifier off writes the unsliced scale back, switching it on
 * writes the last product without computing it anew. The transform is read for the unsliced scale
 * only in awake and, while the modifier is off, in GatherDetails.
 */
#include "slicer/modifiers/ScaleSliceModifier.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"

namespace slicer {

using platform::Vec3;

const platform::ComponentKind& ScaleSliceModifier::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<ScaleSliceModifier>("ScaleSliceModifier")
            .base(SliceModifier::staticKind())
            .property<ScaleSliceModifier>("originalScale", &ScaleSliceModifier::OriginalScale,
                                          &ScaleSliceModifier::SetOriginalScale)
            .field("slicedScale", &ScaleSliceModifier::slicedScale)
            .onePerObject();
    return kind;
}

void ScaleSliceModifier::awake() {
    // A scale set earlier through the originalScale property wins over the one the transform has
    // now.
    if (!hasOriginalScale)
        SetOriginalScale(transform().localScale());
}

void ScaleSliceModifier::SetOriginalScale(Vec3 scale) {
    originalScale = scale;
    hasOriginalScale = true;
}

SliceHash ScaleSliceModifier::GatherDetails() {
    SliceHash hash = HashUtility::CalculateHash(ModifierEnabled, 1);
    // Not taken while the modifier is on, because the transform then carries the product and the
    // next Modify would multiply it a second time.
    if (MayCapture())
        SetOriginalScale(transform().localScale());
    HashUtility::AppendHash(originalScaleHash.Of(originalScale), hash);
    return hash;
}

void ScaleSliceModifier::Modify(Vec3 size, platform::Transform& /*rootTransform*/,
                                const platform::Aabb& /*completeBounds*/,
                                const platform::Aabb& /*slicedBounds*/) {
    if (!ModifierEnabled)
        return;
    // Starts from the unsliced scale, not the current one, so repeating a call changes nothing: 2
    // with a size of 3 gives 6 each time, never 18.
    slicedScale = originalScale * size;
    transform().setLocalScale(slicedScale);
}

void ScaleSliceModifier::EnableModifier() {
    transform().setLocalScale(slicedScale);
    ModifierEnabled = true;
}

void ScaleSliceModifier::DisableModifier() {
    ModifierEnabled = false;
    transform().setLocalScale(originalScale);
}

void ScaleSliceModifier::FinalizeSlicing() {
    EnableModifier();
    // Done before the destruction, since DisableModifier runs from onDestroy and writes
    // originalScale; by then it has to be the sliced scale.
    SetOriginalScale(slicedScale);
    SlicerController::SafeDestroy(*this);
}

void ScaleSliceModifier::SetUnslicedScale(Vec3 scale) {
    SetOriginalScale(scale);
    if (!ModifierEnabled)
        transform().setLocalScale(scale);
}

} // namespace slicer
