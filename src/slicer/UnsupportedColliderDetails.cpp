/*
 * Describes the record as a table of named members, inherited ones first, then its own.
 */
#include "slicer/UnsupportedColliderDetails.h"

namespace slicer {

const RecordFields<UnsupportedColliderDetails>& UnsupportedColliderDetails::Fields() {
    // Built once, on the first call; later calls return the same table.
    static const RecordFields<UnsupportedColliderDetails> fields =
        RecordFields<UnsupportedColliderDetails>("UnsupportedColliderDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("OriginalBounds", &ColliderDetails::OriginalBounds)
            .field("TrackedCollider", &UnsupportedColliderDetails::TrackedCollider);
    return fields;
}

} // namespace slicer
