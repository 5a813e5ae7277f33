#pragma once
// What the mesh and the collider slicing components do alike with the records that own a copy
// of a source mesh (MeshDetails, MeshColliderDetails): making the copy, keeping it when the
// shown mesh is replaced from outside, finding the source behind a shown copy, and settling a
// record at the end of its gather.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "slicer/core/MeshUtility.h"

#include <memory>
#include <vector>

namespace slicer {

class MeshCopyRecords {
public:
    static bool Readable(const platform::Mesh* mesh) { return mesh && mesh->isReadable(); }

    /// Replaces the record's copy by a fresh copy of its source and resets its hashes.
    template <class R>
    static void CopySourceToSlicedMesh(R& record);

    /// For a record met again on the same item: a `shown` mesh other than the one the record
    /// shows in this slicing state, when readable or none, becomes the source and is copied;
    /// otherwise a record without a copy of a readable source gets one.
    template <class R>
    static void Refresh(R& record, platform::Mesh* shown, bool slicingEnabled);

    /// A record without a copy of a readable source gets one.
    template <class R>
    static void CopyIfMissing(R& record);

    /// The source for a new record showing `shown`: that of the record of `list` whose copy
    /// it is (a sliced object was duplicated), else `sourceInParent(shown)` (the copy of a
    /// slicer above), else `shown` itself.
    template <class R, class SourceInParent>
    static platform::Mesh* SourceBehind(const std::vector<std::shared_ptr<R>>& list,
                                        platform::Mesh* shown, SourceInParent sourceInParent);

    /// Measures the record's bounds from a readable, non-empty source, has the record show
    /// what the slicing state wants when `shown` is not that, and clears its mark; leaves a
    /// record without a source as it is.
    template <class R>
    static void Settle(R& record, const platform::Mesh* shown, bool slicingEnabled,
                       platform::Transform& childTransform, platform::Transform& rootTransform);

    /// The `S` component on the nearest ancestor of `transform` that has one.
    template <class S>
    static S* InParent(const platform::Transform& transform);
};

template <class R>
void MeshCopyRecords::CopySourceToSlicedMesh(R& record) {
    record.DestroySlicedMesh();
    record.SlicedMesh = MeshUtility::CopyMesh(record.OriginalSharedMesh.get());
    record.ResetHashes();
}

template <class R>
void MeshCopyRecords::Refresh(R& record, platform::Mesh* shown, bool slicingEnabled) {
    const platform::Mesh* expected =
        slicingEnabled ? record.SlicedMesh.get() : record.OriginalSharedMesh.get();
    if (shown != expected && (!shown || shown->isReadable())) {
        record.OriginalSharedMesh = shown;
        CopySourceToSlicedMesh(record);
    } else {
        CopyIfMissing(record);
    }
}

template <class R>
void MeshCopyRecords::CopyIfMissing(R& record) {
    if (!record.SlicedMesh && Readable(record.OriginalSharedMesh.get()))
        CopySourceToSlicedMesh(record);
}

template <class R, class SourceInParent>
platform::Mesh* MeshCopyRecords::SourceBehind(const std::vector<std::shared_ptr<R>>& list,
                                              platform::Mesh* shown,
                                              SourceInParent sourceInParent) {
    platform::Mesh* source = nullptr;
    for (const std::shared_ptr<R>& other : list) {
        if (other && other->SlicedMesh.get() == shown) {
            source = other->OriginalSharedMesh.get();
            break;
        }
    }
    if (!source)
        source = sourceInParent(shown);
    return source ? source : shown;
}

template <class R>
void MeshCopyRecords::Settle(R& record, const platform::Mesh* shown, bool slicingEnabled,
                             platform::Transform& childTransform,
                             platform::Transform& rootTransform) {
    const platform::Mesh* source = record.OriginalSharedMesh.get();
    if (!source)
        return;
    if (source->isReadable() && source->vertexCount() > 0)
        record.OriginalBounds =
            record.SourceBoundsCache.Calculate(*source, childTransform, rootTransform);
    if (slicingEnabled && shown != record.SlicedMesh.get())
        record.EnableSlicing();
    else if (!slicingEnabled && shown != source)
        record.DisableSlicing();
    record.Remove = false;
}

template <class S>
S* MeshCopyRecords::InParent(const platform::Transform& transform) {
    for (const platform::Transform* t = transform.parent(); t; t = t->parent()) {
        if (auto* found = t->gameObject().template getComponent<S>())
            return found;
    }
    return nullptr;
}

} // namespace slicer
