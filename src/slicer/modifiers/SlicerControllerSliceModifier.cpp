/*
 * Drives the Size and Offset of the controller on the same object from the slice of a controller
 * above. Modify needs the nested controller's complete bounds, slices that box, turns the change
 * into a size ratio and a shift of the centre, writes both and asks the nested controller to slice
 * again. The unsliced pair is kept aside, and switching the modifier writes one pair or the other.
 */
#include "slicer/modifiers/SlicerControllerSliceModifier.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/SliceUtility.h"
#include "slicer/core/VectorUtility.h"

namespace slicer {

using platform::Aabb;
using platform::Vec3;

const platform::ComponentKind& SlicerControllerSliceModifier::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<SlicerControllerSliceModifier>(
            "SlicerControllerSliceModifier")
            .base(SliceModifier::staticKind())
            .property<SlicerControllerSliceModifier>(
                "originalSize", &SlicerControllerSliceModifier::OriginalSize,
                &SlicerControllerSliceModifier::SetOriginalSize)
            .property<SlicerControllerSliceModifier>(
                "originalOffset", &SlicerControllerSliceModifier::OriginalOffset,
                &SlicerControllerSliceModifier::SetOriginalOffset)
            .field("slicedSize", &SlicerControllerSliceModifier::slicedSize)
            .field("slicedOffset", &SlicerControllerSliceModifier::slicedOffset)
            .requireComponent<SlicerController>()
            .onePerObject();
    return kind;
}

void SlicerControllerSliceModifier::awake() {
    slicerController = gameObject().getComponent<SlicerController>();
    // Values given through the originalSize or originalOffset property are kept; otherwise the
    // nested controller's present ones count as unsliced.
    if (const SlicerController* nested = slicerController.get(); nested && !hasOriginals) {
        SetOriginalSize(nested->Size);
        SetOriginalOffset(nested->Offset);
    }
}

void SlicerControllerSliceModifier::SetOriginalSize(Vec3 size) {
    originalSize = size;
    // Both setters raise the one flag, so setting either value is enough to stop awake from taking
    // both from the controller.
    hasOriginals = true;
}

void SlicerControllerSliceModifier::SetOriginalOffset(Vec3 offset) {
    originalOffset = offset;
    hasOriginals = true;
}

void SlicerControllerSliceModifier::Write(Vec3 size, Vec3 offset) const {
    // Only sets the two values and starts no refresh; Modify asks for that itself. Without a
    // nested controller the call does nothing.
    if (SlicerController* nested = slicerController.get()) {
        nested->Size = size;
        nested->Offset = offset;
    }
}

SliceHash SlicerControllerSliceModifier::GatherDetails() {
    SliceHash hash = HashUtility::CalculateHash(ModifierEnabled, 1);
    // Size and Offset are captured together and only while the modifier is off, because while it
    // is on they hold the values Modify wrote.
    if (const SlicerController* nested = slicerController.get(); nested && MayCapture()) {
        SetOriginalSize(nested->Size);
        SetOriginalOffset(nested->Offset);
    }
    HashUtility::AppendHash(originalSizeHash.Of(originalSize),
                            originalOffsetHash.Of(originalOffset), hash);
    return hash;
}

void SlicerControllerSliceModifier::Modify(Vec3 size, platform::Transform& rootTransform,
                                           const Aabb& completeBounds, const Aabb& slicedBounds) {
    SlicerController* nested = slicerController.get();
    if (!ModifierEnabled || !nested)
        return;
    // A nested controller may not have its bounds yet, and the ratio below needs them in this very
    // call, hence the immediate refresh.
    if (!nested->CompleteBounds())
        nested->RefreshSliceImmediate();
    // Nothing below the nested controller reports bounds: there is nothing to resize.
    if (!nested->CompleteBounds())
        return;
    const Aabb unsliced = *nested->CompleteBounds();
    const Aabb sliced = SliceUtility::SliceVerts(unsliced, transform(), size, rootTransform,
                                                 completeBounds, slicedBounds);
    // An axis on which the nested model has no extent has nothing to stretch.
    Vec3 ratio = sliced.size() / unsliced.size();
    // Repairs the result of dividing by zero: a size of (2, 0, 4) sliced to (6, 0, 4) gives 3, not
    // a number and 1, and the middle value becomes 1.
    for (int axis = 0; axis < 3; ++axis) {
        if (unsliced.size()[axis] == 0.0f)
            ratio[axis] = 1.0f;
    }
    // The ratio is used as the Size itself and is not multiplied by originalSize, since it is
    // measured against the complete bounds.
    slicedSize = ratio;
    platform::Mat4 toObject = MatrixUtility::BuildTransformMatrix(rootTransform, transform());
    // Subtracting two points mapped by the same matrix cancels its translation and leaves the
    // rotated and scaled shift. With a matrix that doubles and adds 5, centres at 1 and 3 map to 7
    // and 11, an offset of 4.
    slicedOffset = VectorUtility::TransformVector(sliced.center, toObject) -
                   VectorUtility::TransformVector(unsliced.center, toObject);
    // Written before the refresh, so that the nested controller slices with the new values.
    Write(slicedSize, slicedOffset);
    nested->RefreshSlice();
}

void SlicerControllerSliceModifier::EnableModifier() {
    Write(slicedSize, slicedOffset);
    ModifierEnabled = true;
}

void SlicerControllerSliceModifier::DisableModifier() {
    ModifierEnabled = false;
    Write(originalSize, originalOffset);
}

void SlicerControllerSliceModifier::FinalizeSlicing() {
    EnableModifier();
    // Both originals take the sliced values before the destruction, because DisableModifier,
    // called from onDestroy, writes the original pair into the nested controller.
    SetOriginalSize(slicedSize);
    SetOriginalOffset(slicedOffset);
    SlicerController::SafeDestroy(*this);
}

void SlicerControllerSliceModifier::SetUnslicedSize(Vec3 size) {
    SetOriginalSize(size);
    // Write takes both values, so the remembered unsliced Offset is written along with the new
    // Size.
    if (!ModifierEnabled)
        Write(originalSize, originalOffset);
}

} // namespace slicer
