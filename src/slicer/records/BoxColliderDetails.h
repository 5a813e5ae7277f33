#pragma once
// The record of a box collider, whose centre and size are stretched like a box of eight
// vertices: its unsliced box and the stretched one, both in its object's space.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "slicer/records/ColliderDetails.h"
#include "slicer/records/RecordFields.h"

namespace slicer {

class BoxColliderDetails : public ColliderDetails {
public:
    platform::Ref<platform::BoxCollider> TrackedCollider;
    /// The collider's unsliced centre and size.
    platform::Aabb OriginalColliderProperties;
    /// The stretched box, as last computed.
    platform::Aabb SlicedColliderProperties;

    void Destroy() override {}
    /// The collider gets the unsliced box back.
    void DisableSlicing() override;
    /// The collider gets the stretched box.
    void EnableSlicing() override;
    void FinalizeSlicing() override { EnableSlicing(); }
    /// The ColliderDetails hash, then the unsliced box and the collider's switch.
    SliceHash CalculateHash() const override;
    void Watch(GatherWatch& watch) const override;

    static const RecordFields<BoxColliderDetails>& Fields();

private:
    void Apply(const platform::Aabb& box) const;
};

} // namespace slicer
