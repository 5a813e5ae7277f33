/*
 * Saves a collider that is tracked but not sliced, and adds its reference to what the gather
 * watches.
 */
#include "slicer/records/UnsupportedColliderDetails.h"

#include "slicer/GatherWatch.h"

namespace slicer {

const RecordFields<UnsupportedColliderDetails>& UnsupportedColliderDetails::Fields() {
    static const RecordFields<UnsupportedColliderDetails> fields =
        RecordFields<UnsupportedColliderDetails>("UnsupportedColliderDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("OriginalBounds", &ColliderDetails::OriginalBounds)
            .field("TrackedCollider", &UnsupportedColliderDetails::TrackedCollider);
    return fields;
}

// The base class's values go in first; the collider's reference then tells apart two records that
// agree in all of those.
void UnsupportedColliderDetails::Watch(GatherWatch& watch) const {
    ColliderDetails::Watch(watch);
    watch.Reference(TrackedCollider.get());
}

} // namespace slicer
