#pragma once
// Base of the slicing components that sit on a slicer controller's object and slice what the
// controller's hierarchy carries, keeping one detail record per item. The controller calls,
// per gather: PreGatherDetails, GatherDetails for every visited child, CalculateBounds and
// PostGatherDetails; then Slice when its change hash says so. A slicing component leaves its
// object only by being destroyed, and its destruction puts the unsliced results back.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"
#include "slicer/GatherWatch.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceHash.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace slicer {

class SlicerComponent : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Whether the controller lets this component slice, and whether the records show the
    /// sliced (true) or the unsliced result. Not saved: every load starts with true.
    bool SlicingEnabled() const { return slicingEnabled; }

    /// When this property is checked it will not calculate the bounds for the items it is
    /// tracking.
    bool SkipBoundsCalculation = false;

    /// Called once per gather before any child is visited.
    virtual void PreGatherDetails() {}
    /// Finds or creates the records of what `childTransform` carries and clears their marks;
    /// `rootTransform` is the controller's object.
    virtual void GatherDetails(platform::Transform& childTransform,
                               platform::Transform& rootTransform) = 0;
    /// The hash of SlicingEnabled (shift 1) with that of SkipBoundsCalculation (shift 2)
    /// appended; the kinds append their own switches and sweep their records.
    virtual SliceHash PostGatherDetails();
    /// The union of the records' unsliced bounds in the controller's space; none when
    /// SkipBoundsCalculation is set or no record has bounds.
    virtual platform::OptionalAabb CalculateBounds() = 0;
    /// Applies the stretch to every record.
    virtual void Slice(platform::Vec3 size, platform::Transform& rootTransform,
                       const platform::Aabb& completeBounds,
                       const platform::Aabb& slicedBounds) = 0;
    virtual void EnableSlicing() { slicingEnabled = true; }
    virtual void DisableSlicing() { slicingEnabled = false; }
    /// Makes the current result permanent, drops the records and removes this component.
    virtual void FinalizeSlicing() = 0;
    /// Describes, for the controller's GatherWatch, everything of this component that its
    /// gather steps read: the switches here, and the kinds' switches and records.
    virtual void Watch(GatherWatch& watch) const;
    /// True when a record's readable source mesh changed since the record last sliced it: the
    /// change hash does not see an edit past the first vertex, so the controller asks this too.
    virtual bool SourceEdited() const { return false; }

protected:
    /// Describes every record of `list` in order (see Details::Watch).
    template <class R>
    static void WatchDetails(const std::vector<std::shared_ptr<R>>& list, GatherWatch& watch);
    /// Walks `list` from its last entry to its first: removes empty entries, disables,
    /// destroys and removes the records still marked, and appends the hash of every other
    /// record to `hash`.
    template <class R>
    static void SweepDetails(std::vector<std::shared_ptr<R>>& list, SliceHash& hash);
    /// Whether a record of `list` with a copy has a readable source edited since its last slice.
    template <class R>
    static bool AnySourceEdited(const std::vector<std::shared_ptr<R>>& list);

private:
    bool slicingEnabled = true;
};

template <class R>
void SlicerComponent::WatchDetails(const std::vector<std::shared_ptr<R>>& list,
                                   GatherWatch& watch) {
    watch.Word(list.size());
    for (const std::shared_ptr<R>& record : list) {
        watch.Word(record != nullptr);
        if (record)
            record->Watch(watch);
    }
}

template <class R>
void SlicerComponent::SweepDetails(std::vector<std::shared_ptr<R>>& list, SliceHash& hash) {
    for (size_t i = list.size(); i-- > 0;) {
        std::shared_ptr<R> record = list[i];
        if (record && !record->Remove) {
            HashUtility::AppendHash(record->CalculateHash(), hash);
            continue;
        }
        if (record) {
            record->DisableSlicing();
            record->Destroy();
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <class R>
bool SlicerComponent::AnySourceEdited(const std::vector<std::shared_ptr<R>>& list) {
    for (const std::shared_ptr<R>& record : list) {
        const platform::Mesh* source = record ? record->OriginalSharedMesh.get() : nullptr;
        if (source && source->isReadable() && record->SlicedMesh &&
            record->SlicedSource.Differs(source))
            return true;
    }
    return false;
}

} // namespace slicer
