/*
 * Points a mesh collider at the copy held by a mesh record and back at that record's source. Both
 * switches read the meshes through MeshSlicerDetails at the time of the call, so a copy replaced
 * there is picked up by the next EnableSlicing. A saved scene holds only the mesh record's filter,
 * which waits in SavedMeshSlicerFilter after a load.
 */
#include "slicer/records/MeshSlicerManagedMeshColliderDetails.h"

#include "slicer/GatherWatch.h"

#include "platform/core/World.h"
#include "slicer/core/HashUtility.h"

namespace slicer {

using Managed = MeshSlicerManagedMeshColliderDetails;

const RecordFields<Managed>& Managed::Fields() {
    static const RecordFields<Managed> fields =
        RecordFields<Managed>("MeshSlicerManagedMeshColliderDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("OriginalBounds", &ColliderDetails::OriginalBounds)
            .field("TrackedCollider", &Managed::TrackedCollider)
            .property<platform::Ref<platform::MeshFilter>>(
                "MeshSlicerDetails",
                [](const Managed& record) {
                    // A record without a mesh record saves an empty filter reference.
                    return record.MeshSlicerDetails ? record.MeshSlicerDetails->Filter
                                                    : platform::Ref<platform::MeshFilter>();
                },
                [](Managed& record, platform::Ref<platform::MeshFilter> filter) {
                    // Only the filter is known at this point, so MeshSlicerDetails stays empty and
                    // both switches do nothing until it is set.
                    record.SavedMeshSlicerFilter = filter;
                });
    return fields;
}

// Needs the mesh record to know both meshes; a collider showing anything but the copy is left as
// it is.
void Managed::DisableSlicing() {
    platform::MeshCollider* collider = TrackedCollider.get();
    if (collider && MeshSlicerDetails &&
        collider->sharedMesh() == MeshSlicerDetails->SlicedMesh.get())
        collider->setSharedMesh(MeshSlicerDetails->OriginalSharedMesh.get());
}

void Managed::EnableSlicing() {
    platform::MeshCollider* collider = TrackedCollider.get();
    platform::Mesh* copy = MeshSlicerDetails ? MeshSlicerDetails->SlicedMesh.get() : nullptr;
    // Assigning the copy again would read it anew, and a finalized copy can no longer be read.
    if (collider && copy && collider->sharedMesh() != copy)
        collider->setSharedMesh(copy);
}

void Managed::Watch(GatherWatch& watch) const {
    ColliderDetails::Watch(watch);
    const platform::MeshCollider* collider = TrackedCollider.get();
    watch.Reference(collider);
    watch.Reference(collider ? collider->sharedMesh() : nullptr);
    watch.Reference(SavedMeshSlicerFilter.get());
    // The mesh record's address is watched, not its contents, so this notices a link to another
    // record but not a change inside the same one.
    watch.Word(reinterpret_cast<uintptr_t>(MeshSlicerDetails.get()));
}

SliceHash Managed::CalculateHash() const {
    SliceHash hash = ColliderDetails::CalculateHash();
    // Takes in the mesh record's whole hash, so a change of its renderer or materials changes this
    // hash as well.
    if (MeshSlicerDetails)
        HashUtility::AppendHash(MeshSlicerDetails->CalculateHash(), hash);
    if (const platform::MeshCollider* collider = TrackedCollider.get()) {
        HashUtility::AppendHash(HashUtility::CalculateHash(collider->enabled(), 5), hash);
        if (const platform::Mesh* shown = collider->sharedMesh())
            HashUtility::AppendHash(HashUtility::CalculateHash(*shown), hash);
    }
    return hash;
}

void Managed::ResetHashes() {
    auto frame = static_cast<uint32_t>(platform::World::current().time().frameCount());
    // The factor differs from the 3 and 5 of MeshDetails::ResetHashes: in frame 100 this hashes
    // 700 where the mesh record's vertex hash takes 300.
    LastVertHash = HashUtility::CalculateHash(frame * 7u);
}

} // namespace slicer
