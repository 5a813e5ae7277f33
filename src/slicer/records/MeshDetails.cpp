/*
 * Moves one mesh record's filter between the authored source and the sliced copy, and settles the
 * copy when slicing ends. FinalizeSlicing starts with EnableSlicing, so the filter shows the copy
 * before its readable data may go. Watch and CalculateHash walk nearly the same references: the
 * first hands each to the gather's watch, the second folds them into one hash. ResetHashes
 * overwrites the two stored slice hashes, which MeshCopyRecords relies on after making a new copy.
 */
#include "slicer/records/MeshDetails.h"

#include "slicer/GatherWatch.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "slicer/FinalizedSlicedMesh.h"
#include "slicer/SliceHashCodec.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SlicerConfiguration.h"

namespace slicer {

using platform::Mesh;

// The table is built on the first call and shared by all records. RecordFields::read refuses a key
// that is not listed here, so renaming or dropping a field makes scenes saved with it unreadable.
// OriginalBounds is left out because a gather measures it again.
const RecordFields<MeshDetails>& MeshDetails::Fields() {
    static const RecordFields<MeshDetails> fields =
        RecordFields<MeshDetails>("MeshDetails")
            .field("Id", &Details::Id)
            .field("Host", &Details::Host)
            .field("Filter", &MeshDetails::Filter)
            .field("OriginalSharedMesh", &MeshDetails::OriginalSharedMesh)
            .field("SlicedMesh", &MeshDetails::SlicedMesh)
            .field("Drawer", &MeshDetails::Drawer)
            .field("SlicedVertHash", &MeshDetails::SlicedVertHash)
            .field("SlicedUvHash", &MeshDetails::SlicedUvHash);
    return fields;
}

// A record that has no copy yet passes through unharmed, which CopySourceToSlicedMesh needs
// because it calls this before every copy.
void MeshDetails::DestroySlicedMesh() {
    if (Mesh* mesh = SlicedMesh.get())
        SlicerController::SafeDestroy(*mesh);
}

// Only a filter that still shows the copy is switched back; a mesh put there from outside stays.
void MeshDetails::DisableSlicing() {
    platform::MeshFilter* filter = Filter.get();
    if (filter && filter->sharedMesh() == SlicedMesh.get())
        filter->setSharedMesh(OriginalSharedMesh.get());
}

// Unlike DisableSlicing this replaces whatever the filter shows, but without a copy it leaves the
// filter alone rather than emptying it.
void MeshDetails::EnableSlicing() {
    platform::MeshFilter* filter = Filter.get();
    if (filter && SlicedMesh)
        filter->setSharedMesh(SlicedMesh.get());
}

void MeshDetails::FinalizeSlicing() {
    EnableSlicing();
    Mesh* mesh = SlicedMesh.get();
    platform::MeshFilter* filter = Filter.get();
    if (filter && mesh && platform::World::current().isPlaying() &&
        SlicerConfiguration::UseFinalizedSlicedMeshComponent())
        filter->gameObject().addComponent<FinalizedSlicedMesh>()->SlicedMesh = mesh;
    // The hand-over above also happens for an unreadable copy; only optimising and uploading need
    // readable data.
    if (!mesh || !mesh->isReadable())
        return;
    bool keepReadable = !SlicerConfiguration::SetFinalizedSlicedMeshToBeNoLongerReadable();
    // With optimising on, the copy is uploaded in either case and keepReadable only decides
    // whether its data stays. With it off, a copy that stays readable is not uploaded here at all.
    if (SlicerConfiguration::OptimizeFinalizedSlicedMesh()) {
        mesh->optimize();
        mesh->upload(keepReadable);
    } else if (!keepReadable) {
        mesh->upload(false);
    }
}

void MeshDetails::Watch(GatherWatch& watch) const {
    Details::Watch(watch);
    // The box alone: the optional's padding holds no value.
    watch.Word(OriginalBounds.has_value());
    if (OriginalBounds)
        watch.Bits(*OriginalBounds);
    const platform::MeshFilter* filter = Filter.get();
    watch.Reference(filter);
    watch.Reference(filter ? filter->sharedMesh() : nullptr);
    watch.Reference(OriginalSharedMesh.get());
    watch.Reference(SlicedMesh.get());
    const platform::MeshRenderer* drawer = Drawer.get();
    watch.Reference(drawer);
    if (!drawer)
        return;
    // The count goes in ahead of the entries, so a list that grows or shrinks differs even before
    // its materials are compared.
    watch.Word(drawer->sharedMaterials().size());
    for (const platform::Ref<platform::Material>& entry : drawer->sharedMaterials()) {
        const platform::Material* material = entry.get();
        // An empty slot is recorded too, as is a material without a texture, so each slot always
        // yields two references.
        watch.Reference(material);
        watch.Reference(material ? material->mainTexture() : nullptr);
    }
}

// Parts that are absent add nothing to the hash. The mesh the filter shows is added besides source
// and copy, so switching between the two changes the result although both meshes stay the same.
SliceHash MeshDetails::CalculateHash() const {
    SliceHash hash = Details::CalculateHash();
    if (const Mesh* source = OriginalSharedMesh.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(*source), hash);
    if (const Mesh* sliced = SlicedMesh.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(*sliced), hash);
    if (const platform::MeshFilter* filter = Filter.get(); filter && filter->sharedMesh())
        HashUtility::AppendHash(HashUtility::CalculateHash(*filter->sharedMesh()), hash);
    const platform::MeshRenderer* drawer = Drawer.get();
    if (!drawer)
        return hash;
    HashUtility::AppendHash(HashUtility::CalculateHash(drawer->enabled(), 5), hash);
    for (const platform::Ref<platform::Material>& entry : drawer->sharedMaterials()) {
        const platform::Material* material = entry.get();
        if (!material)
            continue;
        HashUtility::AppendHash(HashUtility::CalculateHash(*material), hash);
        if (const platform::Texture* texture = material->mainTexture())
            HashUtility::AppendHash(HashUtility::CalculateHash(*texture),
                                    HashUtility::CalculateHash(texture->wrapModeU()),
                                    HashUtility::CalculateHash(texture->wrapModeV()), hash);
    }
    return hash;
}

void MeshDetails::ResetHashes() {
    // The products wrap like 32-bit integers; only their bits are hashed.
    auto frame = static_cast<uint32_t>(platform::World::current().time().frameCount());
    // The different factors keep the two hashes apart: in frame 100 they are taken from 300 and
    // 500.
    SlicedVertHash = HashUtility::CalculateHash(frame * 3u);
    SlicedUvHash = HashUtility::CalculateHash(frame * 5u);
}

} // namespace slicer
