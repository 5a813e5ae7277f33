/*
 * Switches a mesh collider between its original mesh and a sliced one, and makes the sliced one
 * permanent on finalizing. Switching only changes which mesh the collider refers to; the meshes
 * themselves stay as they are until FinalizeSlicing optimizes or uploads the sliced one. Watch and
 * CalculateHash cover both meshes and the one the collider shows.
 */
#include "slicer/records/MeshColliderDetails.h"

#include "slicer/GatherWatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "slicer/FinalizedSlicedMesh.h"
#include "slicer/SliceHashCodec.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SlicerConfiguration.h"

namespace slicer {

using platform::Mesh;

const RecordFields<MeshColliderDetails>& MeshColliderDetails::Fields() {
    static const RecordFields<MeshColliderDetails> fields =
        RecordFields<MeshColliderDetails>("MeshColliderDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("OriginalBounds", &ColliderDetails::OriginalBounds)
            .field("TrackedCollider", &MeshColliderDetails::TrackedCollider)
            .field("OriginalSharedMesh", &MeshColliderDetails::OriginalSharedMesh)
            .field("SlicedMesh", &MeshColliderDetails::SlicedMesh)
            .field("SlicedVertHash", &MeshColliderDetails::SlicedVertHash);
    return fields;
}

void MeshColliderDetails::DestroySlicedMesh() {
    if (Mesh* mesh = SlicedMesh.get())
        SlicerController::SafeDestroy(*mesh);
}

void MeshColliderDetails::DisableSlicing() {
    platform::MeshCollider* collider = TrackedCollider.get();
    // Gives the original back only if the collider still shows the sliced mesh, so a mesh assigned
    // by other code in the meantime is kept. When both are null they compare equal, and the
    // original is assigned then too.
    if (collider && collider->sharedMesh() == SlicedMesh.get())
        collider->setSharedMesh(OriginalSharedMesh.get());
}

void MeshColliderDetails::EnableSlicing() {
    platform::MeshCollider* collider = TrackedCollider.get();
    // Without a sliced mesh the collider keeps what it shows instead of being set to null.
    if (collider && SlicedMesh)
        collider->setSharedMesh(SlicedMesh.get());
}

void MeshColliderDetails::FinalizeSlicing() {
    EnableSlicing();
    Mesh* mesh = SlicedMesh.get();
    platform::MeshCollider* collider = TrackedCollider.get();
    // The component that holds the finalized mesh is added only in a running game and only when
    // the configuration asks for it; finalizing while a scene is edited adds none.
    if (collider && mesh && platform::World::current().isPlaying() &&
        SlicerConfiguration::UseFinalizedSlicedMeshComponent())
        collider->gameObject().addComponent<FinalizedSlicedMesh>()->SlicedMesh = mesh;
    // A mesh that is no longer readable, after an earlier finalize for instance, is neither
    // optimized nor uploaded again.
    if (!mesh || !mesh->isReadable())
        return;
    // Optimizing has to come before the upload, after which the mesh is meant to be unreadable.
    if (SlicerConfiguration::OptimizeFinalizedSlicedMesh())
        mesh->optimize();
    if (SlicerConfiguration::SetFinalizedSlicedMeshToBeNoLongerReadable())
        mesh->upload(false);
}

void MeshColliderDetails::Watch(GatherWatch& watch) const {
    ColliderDetails::Watch(watch);
    const platform::MeshCollider* collider = TrackedCollider.get();
    watch.Reference(collider);
    // Watches the mesh the collider shows now as well as the two recorded ones, so that an
    // assignment from elsewhere is noticed.
    watch.Reference(collider ? collider->sharedMesh() : nullptr);
    watch.Reference(OriginalSharedMesh.get());
    watch.Reference(SlicedMesh.get());
}

SliceHash MeshColliderDetails::CalculateHash() const {
    SliceHash hash = ColliderDetails::CalculateHash();
    if (const Mesh* source = OriginalSharedMesh.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(*source), hash);
    if (const Mesh* sliced = SlicedMesh.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(*sliced), hash);
    if (const platform::MeshCollider* collider = TrackedCollider.get()) {
        HashUtility::AppendHash(HashUtility::CalculateHash(collider->enabled(), 5), hash);
        // The shown mesh is hashed even when it is one of the two above, so the hash also reflects
        // which of them is in place.
        if (const Mesh* shown = collider->sharedMesh())
            HashUtility::AppendHash(HashUtility::CalculateHash(*shown), hash);
    }
    return hash;
}

void MeshColliderDetails::ResetHashes() {
    auto frame = static_cast<uint32_t>(platform::World::current().time().frameCount());
    // The value comes from the frame count and not from any vertices: frame 7 hashes 21. The
    // product is unsigned, so a very large count wraps around.
    SlicedVertHash = HashUtility::CalculateHash(frame * 3u);
}

} // namespace slicer
