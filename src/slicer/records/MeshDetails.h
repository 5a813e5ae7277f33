#pragma once
// The record of one rendered mesh below a slicer controller: the mesh filter that shows it, the
// authored source mesh (never changed), the record's own sliced copy (owned until
// finalization), the renderer whose materials feed the UV slice, and the hashes of the last
// slice.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/records/Details.h"
#include "slicer/records/MeshVersionMark.h"
#include "slicer/records/RecordFields.h"
#include "slicer/records/SourceBounds.h"

namespace slicer {

class MeshDetails : public Details {
public:
    platform::Ref<platform::MeshFilter> Filter;
    /// The source of every slice; never modified.
    platform::Ref<platform::Mesh> OriginalSharedMesh;
    /// This record's copy of the source, which the slices rewrite.
    platform::Ref<platform::Mesh> SlicedMesh;
    platform::Ref<platform::MeshRenderer> Drawer;
    /// The source's vertices in the controller's space, enclosed; recomputed at every gather.
    platform::OptionalAabb OriginalBounds;
    SliceHash SlicedVertHash;
    SliceHash SlicedUvHash;
    /// The source's version at the last slice; not saved, so a loaded record slices again.
    MeshVersionMark SlicedSource;
    /// Where OriginalBounds is measured; not saved.
    SourceBounds SourceBoundsCache;

    /// DestroySlicedMesh().
    void Destroy() override { DestroySlicedMesh(); }
    /// The filter shows the source mesh instead of the copy.
    void DisableSlicing() override;
    /// The filter shows the copy.
    void EnableSlicing() override;
    /// Shows the copy for good: hands it to a FinalizedSlicedMesh (while playing, when so
    /// configured), optimises it and uploads it as configured.
    void FinalizeSlicing() override;
    /// The Details hash, then the meshes' identities, the renderer's switch and its materials
    /// with their textures' wrap modes.
    SliceHash CalculateHash() const override;
    void Watch(GatherWatch& watch) const override;

    /// Destroys the copy at the end of the frame; the reference then reads as none.
    void DestroySlicedMesh();
    /// Sets the stored hashes to values the next slice will not return, so that it writes.
    void ResetHashes();

    static const RecordFields<MeshDetails>& Fields();
};

} // namespace slicer
