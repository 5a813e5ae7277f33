#pragma once
// The record of a collider the slicer cannot stretch (a sphere, say): tracked, hashed and left
// unchanged. Its bounds stay the zero box at the controller's origin.

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "slicer/records/ColliderDetails.h"
#include "slicer/records/RecordFields.h"

namespace slicer {

class UnsupportedColliderDetails : public ColliderDetails {
public:
    platform::Ref<platform::Collider> TrackedCollider;

    void Destroy() override {}
    void DisableSlicing() override {}
    void EnableSlicing() override {}
    void FinalizeSlicing() override {}
    void Watch(GatherWatch& watch) const override;

    static const RecordFields<UnsupportedColliderDetails>& Fields();
};

} // namespace slicer
