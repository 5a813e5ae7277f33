#pragma once
// The root of a model that is stretched between slice planes. Size says how large the model is
// to become per axis, Slices where the two slice planes of each axis lie, Offset how the sliced
// region is shifted. Each update gathers the slicing components on this object and the
// modifiers and ignore markers below it, hashes everything they track, and when that hash
// changed lets the components slice and then the modifiers modify. Only the objects below this
// one are sliced, in this object's space; what this object shows itself is left as it is.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "slicer/GatherWatch.h"
#include "slicer/Vec3HashMemo.h"
#include "slicer/core/SliceHash.h"

#include <vector>

namespace slicer {

class SliceModifier;
class SlicerComponent;
class SlicerIgnore;

class SlicerController : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Adjusts (Scales) the final dimensions of the sliced item.
    platform::Vec3 Size{1.0f};
    /// Adjusts where the slices should occur.
    /// Ranging from 0 (the center of the object),
    /// to 1 being the furthest extents of the object.
    platform::Vec3 Slices{1.0f};
    /// Added to the centre of the sliced bounds, in this object's space. Written by the
    /// modifier of an outer controller, to move this model with the outer slice; part of the
    /// change hash, so that a new value re-slices.
    platform::Vec3 Offset{0.0f};

    /// Asks for an update at this controller's next per-frame tick; any number of calls before
    /// it cause one update.
    void RefreshSlice() { forceSliceUpdate = true; }
    /// Updates now, even when this controller is disabled.
    void RefreshSliceImmediate() { UpdateSlice(); }

    /// Switch every gathered component and modifier on or off; neither asks for an update.
    /// Before the first gather they do nothing.
    void EnableSlicing();
    void DisableSlicing();
    /// Makes the current result permanent and removes the components, modifiers, ignore
    /// markers and this controller; with `deferDestroy` the controller goes once the end of the
    /// current frame is reached.
    void FinalizeSlicing(bool deferDestroy);

    /// The union of what the components report, in this object's space; none when nothing
    /// reports bounds.
    const platform::OptionalAabb& CompleteBounds() const { return completeBounds; }
    /// The region between the slice planes; keeps its last value while CompleteBounds is none.
    const platform::Aabb& SlicedBounds() const { return slicedBounds; }
    /// The hash of the last update that sliced.
    SliceHash PreviousHash() const { return previousHash; }
    /// The lists of the last gather; null before the first.
    const std::vector<platform::Ref<SlicerComponent>>* SlicerComponents() const;
    const std::vector<platform::Ref<SliceModifier>>* SliceModifiers() const;
    const std::vector<platform::Ref<SlicerIgnore>>* SlicerIgnores() const;

    /// True when nothing that the last gather read has changed since (no object it visited, no
    /// switch, record, mesh, material or texture of its components), so that an update reuses
    /// that gather's result instead of walking the hierarchy and hashing again.
    bool LastGatherHolds();

    /// The slicer's one destruction: the engine's, at the end of the current frame.
    static void SafeDestroy(platform::Object& object);
    /// Waits until the end of the current frame, then SafeDestroy(object); runs on this
    /// controller. (A member, not class-wide: clang 14 cannot build a static coroutine when it
    /// instruments for sanitizers.)
    platform::Sequence LateSafeDestroy(platform::Ref<platform::Object> object);

    void start() override;
    void update() override;

private:
    using ComponentList = std::vector<platform::Ref<SlicerComponent>>;

    using ModifierList = std::vector<platform::Ref<SliceModifier>>;

    bool ShouldUpdateSlice() const;
    void UpdateSlice();
    SliceHash GatherDetails();
    SliceHash RepeatGather();
    void WatchComponents();
    void SortCollidersLast();
    void GetChildDetails(platform::Transform& currentTransform);
    void CalculateBounds();
    platform::Aabb CalculateSlicedBounds(const platform::Aabb& defaultBounds) const;
    /// Whether a component that slices has a source mesh edited since its last slice.
    bool SourceEdited() const;
    void Slice();
    void Modify();

    // Used while one child's modifiers are read; empty between uses.
    static inline std::vector<SliceModifier*> childSliceModifiers;

    bool forceSliceUpdate = true;
    bool listsCreated = false;
    ComponentList slicerComponents;
    ModifierList sliceModifiers;
    ModifierList previousSliceModifiers;
    std::vector<platform::Ref<SlicerIgnore>> slicerIgnores;
    platform::OptionalAabb completeBounds;
    platform::Aabb slicedBounds;
    SliceHash previousHash;
    // What an update whose inputs did not change reuses instead of gathering again: the
    // components' part of the last gather's hash, and what that gather read.
    SliceHash componentsHash;
    GatherWatch gatherWatch;
    Vec3HashMemo sizeHash;
    Vec3HashMemo slicesHash;
    Vec3HashMemo offsetHash;
};

} // namespace slicer
