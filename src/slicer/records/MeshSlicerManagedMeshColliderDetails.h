#pragma once
// The record of a mesh collider that uses the same mesh as a mesh filter tracked by the mesh
// slicing component beside its collider slicing component: the collider is given that
// component's sliced copy, so nothing is stretched twice. The copy belongs to the mesh record.

#include "platform/core/Ref.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "slicer/records/ColliderDetails.h"
#include "slicer/records/MeshDetails.h"
#include "slicer/records/MeshVersionMark.h"
#include "slicer/records/RecordFields.h"

#include <memory>

namespace slicer {

class MeshSlicerManagedMeshColliderDetails : public ColliderDetails {
public:
    platform::Ref<platform::MeshCollider> TrackedCollider;
    /// The mesh slicing component's record whose copy this collider uses; not owned. Saved as
    /// the mesh filter that record tracks and found again through it after a load.
    std::shared_ptr<MeshDetails> MeshSlicerDetails;
    /// The SlicedVertHash of MeshSlicerDetails when its copy was last given to the collider.
    SliceHash LastVertHash;
    /// The copy's version when it was last given to the collider: a slice of an edited source
    /// may rewrite it under the same hash.
    MeshVersionMark GivenCopy;
    /// The filter of the saved MeshSlicerDetails until the record is found again.
    platform::Ref<platform::MeshFilter> SavedMeshSlicerFilter;

    /// Nothing: the copy belongs to the mesh record.
    void Destroy() override {}
    /// The collider gets the mesh record's source back.
    void DisableSlicing() override;
    /// The collider gets the mesh record's copy, unless it shows it already.
    void EnableSlicing() override;
    void FinalizeSlicing() override { EnableSlicing(); }
    /// The ColliderDetails hash, then the mesh record's hash, the collider's switch and the
    /// identity of the mesh it shows.
    SliceHash CalculateHash() const override;
    void Watch(GatherWatch& watch) const override;

    /// Sets LastVertHash to a value the mesh record will not hold, so that the next slice
    /// assigns the copy.
    void ResetHashes();

    static const RecordFields<MeshSlicerManagedMeshColliderDetails>& Fields();
};

} // namespace slicer
