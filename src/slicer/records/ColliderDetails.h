#pragma once
// Base of the records of the collider slicing component: a Details with the tracked collider's
// unsliced bounds in the controller's space.

#include "platform/core/Math.h"
#include "slicer/records/Details.h"

namespace slicer {

class ColliderDetails : public Details {
public:
    /// The collider's unsliced bounds in the controller's local space.
    platform::Aabb OriginalBounds;

    /// The Details hash with the hash of `OriginalBounds` appended.
    SliceHash CalculateHash() const override;
    void Watch(GatherWatch& watch) const override;
};

} // namespace slicer
