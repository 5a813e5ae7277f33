/*
 * Puts one of two stored boxes on the tracked collider, the unsliced one when slicing is disabled
 * and the stretched one when it is enabled. It computes neither box. Watch and CalculateHash
 * extend those of the base record with the unsliced box and the collider.
 */
#include "slicer/records/BoxColliderDetails.h"

#include "slicer/GatherWatch.h"

#include "slicer/core/HashUtility.h"

namespace slicer {

const RecordFields<BoxColliderDetails>& BoxColliderDetails::Fields() {
    static const RecordFields<BoxColliderDetails> fields =
        RecordFields<BoxColliderDetails>("BoxColliderDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("OriginalBounds", &ColliderDetails::OriginalBounds)
            .field("TrackedCollider", &BoxColliderDetails::TrackedCollider)
            .field("OriginalColliderProperties", &BoxColliderDetails::OriginalColliderProperties)
            .field("SlicedColliderProperties", &BoxColliderDetails::SlicedColliderProperties);
    return fields;
}

void BoxColliderDetails::Apply(const platform::Aabb& box) const {
    // A record whose collider is gone is left without effect instead of failing.
    if (platform::BoxCollider* collider = TrackedCollider.get())
        collider->setBox(box.center, box.size());
}

void BoxColliderDetails::DisableSlicing() {
    Apply(OriginalColliderProperties);
}

void BoxColliderDetails::EnableSlicing() {
    Apply(SlicedColliderProperties);
}

void BoxColliderDetails::Watch(GatherWatch& watch) const {
    ColliderDetails::Watch(watch);
    watch.Reference(TrackedCollider.get());
    // The stretched box is left out here and in the hash: it is a result of slicing, not an input.
    watch.Bits(OriginalColliderProperties);
}

SliceHash BoxColliderDetails::CalculateHash() const {
    SliceHash hash = ColliderDetails::CalculateHash();
    HashUtility::AppendHash(HashUtility::CalculateHash(OriginalColliderProperties), hash);
    // The switch enters the hash only while the collider exists; without one the hash ends with
    // the unsliced box.
    if (const platform::BoxCollider* collider = TrackedCollider.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(collider->enabled(), 5), hash);
    return hash;
}

} // namespace slicer
