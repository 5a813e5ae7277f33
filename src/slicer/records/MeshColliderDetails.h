#pragma once
// The record of a mesh collider that has its own sliced copy of its mesh: the authored source
// (never changed), the copy (owned until finalization) and the hash of its last slice.

#include "platform/core/Ref.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "slicer/records/ColliderDetails.h"
#include "slicer/records/MeshVersionMark.h"
#include "slicer/records/RecordFields.h"
#include "slicer/records/SourceBounds.h"

namespace slicer {

class MeshColliderDetails : public ColliderDetails {
public:
    platform::Ref<platform::MeshCollider> TrackedCollider;
    /// The source of the collider's slices; never modified.
    platform::Ref<platform::Mesh> OriginalSharedMesh;
    /// This record's copy of the source, which the slices rewrite.
    platform::Ref<platform::Mesh> SlicedMesh;
    SliceHash SlicedVertHash;
    /// The source's version at the last slice; not saved, so a loaded record slices again.
    MeshVersionMark SlicedSource;
    /// Where OriginalBounds is measured; not saved.
    SourceBounds SourceBoundsCache;

    /// DestroySlicedMesh().
    void Destroy() override { DestroySlicedMesh(); }
    /// The collider gets the source mesh back.
    void DisableSlicing() override;
    /// The collider gets the copy.
    void EnableSlicing() override;
    /// Gives the collider the copy for good: hands it to a FinalizedSlicedMesh (while playing,
    /// when so configured), optimises it and drops its readable data as configured.
    void FinalizeSlicing() override;
    /// The ColliderDetails hash, then the meshes' identities and the collider's switch.
    SliceHash CalculateHash() const override;
    void Watch(GatherWatch& watch) const override;

    /// Destroys the copy at the end of the frame; the reference then reads as none.
    void DestroySlicedMesh();
    /// Sets the stored hash to a value the next slice will not return, so that it writes.
    void ResetHashes();

    static const RecordFields<MeshColliderDetails>& Fields();
};

} // namespace slicer
