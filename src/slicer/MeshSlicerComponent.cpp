/*
 * Keeps one record per tracked mesh filter and rewrites each record's mesh copy from its source
 * when the controller slices. A gather marks the whole list, finds or creates records child by
 * child, then sweeps those still marked while hashing the rest. Slice works from the surviving
 * records alone and compares hashes stored in each record to leave unchanged copies as they are.
 * Enabling, disabling, finalising and destruction walk the same list, which is why finalising has
 * to empty it before the component goes.
 */
#include "slicer/MeshSlicerComponent.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "slicer/SlicerController.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceUtility.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/records/MeshCopyRecords.h"

namespace slicer {

using platform::Mesh;
using platform::MeshFilter;
using platform::MeshRenderer;
using platform::Transform;

namespace {

// The search resumes behind the inserted text, so a replacement is never scanned again and the
// loop ends even if `to` contains `from`. `from` must not be empty, since an empty string matches
// at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

const platform::ComponentKind& MeshSlicerComponent::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<MeshSlicerComponent>("MeshSlicerComponent")
            .base(SlicerComponent::staticKind())
            .field("SkipVertices", &MeshSlicerComponent::SkipVertices)
            .field("SkipUvs", &MeshSlicerComponent::SkipUvs)
            .field("meshDetailsList", &MeshSlicerComponent::meshDetailsList)
            .onePerObject();
    return kind;
}

// Every record counts as gone until GatherDetails meets its object again; the sweep in
// PostGatherDetails removes those whose mark was not cleared.
void MeshSlicerComponent::PreGatherDetails() {
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (record)
            record->Remove = true;
    }
}

void MeshSlicerComponent::GatherDetails(Transform& childTransform, Transform& rootTransform) {
    platform::GameObject& child = childTransform.gameObject();
    auto* filter = static_cast<MeshFilter*>(child.getComponent(MeshFilter::staticKind()));
    auto* renderer = static_cast<MeshRenderer*>(child.getComponent(MeshRenderer::staticKind()));
    // Leaving here also skips an existing record, which therefore keeps its mark: disabling a
    // renderer is enough to have its record swept at the end of the gather.
    if (!filter || !renderer || !renderer->enabled())
        return;
    // The lookup goes by object and not by filter, so a record survives when its filter is
    // replaced by another on the same object. The Id then tells the two cases apart: a match
    // refreshes the record, a mismatch points it at the new filter and renderer.
    std::shared_ptr<MeshDetails> record = GetMeshDetailsByTransform(childTransform);
    if (record && record->Id == filter->instanceId()) {
        MeshCopyRecords::Refresh(*record, filter->sharedMesh(), SlicingEnabled());
    } else if (record) {
        record->Id = filter->instanceId();
        record->Host = childTransform;
        record->Drawer = renderer;
        record->Filter = filter;
        MeshCopyRecords::CopyIfMissing(*record);
    } else {
        record = CreateDetails(*filter, *renderer, childTransform);
        if (!record)
            return;
    }
    MeshCopyRecords::Settle(*record, filter->sharedMesh(), SlicingEnabled(), childTransform,
                            rootTransform);
}

std::shared_ptr<MeshDetails> MeshSlicerComponent::CreateDetails(MeshFilter& filter,
                                                                MeshRenderer& renderer,
                                                                Transform& childTransform) {
    // A filter without a mesh gets no record yet; as nothing is remembered about it, a later
    // gather tries again.
    Mesh* shown = filter.sharedMesh();
    if (!shown)
        return nullptr;
    auto record = std::make_shared<MeshDetails>();
    record->Id = filter.instanceId();
    record->Host = childTransform;
    record->Drawer = renderer;
    record->Filter = filter;
    // The shown mesh may itself be a slicer's copy, known to this list or to a slicer further up.
    // The record needs the authored mesh behind it, otherwise an already stretched mesh would be
    // stretched again.
    Mesh* source = MeshCopyRecords::SourceBehind(meshDetailsList, shown, [this](Mesh* mesh) {
        return GetSlicedMeshInParent(transform(), mesh);
    });
    record->OriginalSharedMesh = source;
    // A record is kept even for an unreadable source, but without a copy made here; Slice passes
    // over it for as long as the source can't be read.
    if (source->isReadable())
        MeshCopyRecords::CopySourceToSlicedMesh(*record);
    meshDetailsList.push_back(record);
    return record;
}

// Only the nearest slicer above is asked. If that one doesn't know the mesh as a copy the answer
// is null, even if one further up would.
Mesh* MeshSlicerComponent::GetSlicedMeshInParent(const Transform& transform, const Mesh* mesh) {
    auto* slicer = MeshCopyRecords::InParent<MeshSlicerComponent>(transform);
    if (!slicer)
        return nullptr;
    for (const std::shared_ptr<MeshDetails>& record : slicer->meshDetailsList) {
        if (record && record->SlicedMesh.get() == mesh)
            return record->OriginalSharedMesh.get();
    }
    return nullptr;
}

// Makes the two name variants comparable: "Cube Editor 7" and "Cube Runtime 7" both become "Cube
// mode 7". The words need a space on both sides, so a name that ends in "Editor" stays as it is.
std::string MeshSlicerComponent::NormalisedName(const Mesh& mesh) {
    std::string name = mesh.name();
    replaceAll(name, " Editor ", " mode ");
    replaceAll(name, " Runtime ", " mode ");
    return name;
}

std::shared_ptr<MeshDetails> MeshSlicerComponent::GetMeshDetailsByMesh(const Transform& transform,
                                                                       const Mesh* mesh) const {
    if (!mesh)
        return nullptr;
    const std::string name = NormalisedName(*mesh);
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        // Names need not be unique, so the host is checked first; a mesh of the same name on
        // another object can't match.
        if (!record || record->Host.get() != &transform)
            continue;
        const Mesh* source = record->OriginalSharedMesh.get();
        const Mesh* sliced = record->SlicedMesh.get();
        if (source == mesh || sliced == mesh || (source && NormalisedName(*source) == name) ||
            (sliced && NormalisedName(*sliced) == name))
            return record;
    }
    return nullptr;
}

std::shared_ptr<MeshDetails>
MeshSlicerComponent::GetMeshDetailsByTransform(const Transform& transform) const {
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (record && record->Host.get() == &transform)
            return record;
    }
    return nullptr;
}

void MeshSlicerComponent::Watch(GatherWatch& watch) const {
    SlicerComponent::Watch(watch);
    // Packs both switches into one word, SkipVertices in bit 0 and SkipUvs in bit 1; the defaults
    // (false, true) give 2.
    watch.Word(uint64_t{SkipVertices} | uint64_t{SkipUvs} << 1);
    WatchDetails(meshDetailsList, watch);
}

SliceHash MeshSlicerComponent::PostGatherDetails() {
    SliceHash hash = SlicerComponent::PostGatherDetails();
    // The base class uses shifts 1 and 2 for its own switches, so these continue with 3 and 4. A
    // new switch needs a shift of its own.
    HashUtility::AppendHash(HashUtility::CalculateHash(SkipVertices, 3),
                            HashUtility::CalculateHash(SkipUvs, 4), hash);
    SweepDetails(meshDetailsList, hash);
    return hash;
}

platform::OptionalAabb MeshSlicerComponent::CalculateBounds() {
    if (SkipBoundsCalculation)
        return std::nullopt;
    platform::OptionalAabb bounds;
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        // Uses the unsliced bounds, so the result of one slice never feeds into the size of the
        // next.
        if (record)
            bounds = BoundsUtility::Encapsulate(bounds, record->OriginalBounds);
    }
    return bounds;
}

void MeshSlicerComponent::Slice(platform::Vec3 size, Transform& rootTransform,
                                const platform::Aabb& completeBounds,
                                const platform::Aabb& slicedBounds) {
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (!record)
            continue;
        const Mesh* source = record->OriginalSharedMesh.get();
        Mesh* sliced = record->SlicedMesh.get();
        const Transform* host = record->Host.get();
        const MeshRenderer* drawer = record->Drawer.get();
        // One unusable record is skipped without stopping the others, and its stored hashes stay
        // untouched, so it is still due once it becomes usable.
        if (!MeshCopyRecords::Readable(source) || !MeshCopyRecords::Readable(sliced) || !host ||
            !drawer)
            continue;
        // An edited source is sliced again whatever the hashes say: the zero hash is never
        // returned, so passing it makes both slices write.
        const bool edited = record->SlicedSource.Differs(source);
        SliceHash vertHash = SliceUtility::SliceVerts(
            *source, *sliced, *host, size, rootTransform, completeBounds, slicedBounds,
            SkipVertices, edited ? SliceHash{} : record->SlicedVertHash);
        SliceHash uvHash = SliceUtility::SliceUvs(*source, *sliced, *drawer, *host, size, SkipUvs,
                                                  edited ? SliceHash{} : record->SlicedUvHash);
        // Both hashes must match to skip the upload; if only the UV hash changed, the whole mesh
        // is still uploaded and both hashes are stored. With SkipUnmodifiedSlices off, each slice
        // uploads.
        if (!edited && vertHash == record->SlicedVertHash && uvHash == record->SlicedUvHash &&
            SlicerConfiguration::SkipUnmodifiedSlices())
            continue;
        sliced->upload(true);
        // The vertices may have moved, so the bounds the mesh held before no longer fit.
        sliced->recalculateBounds();
        record->SlicedVertHash = vertHash;
        record->SlicedUvHash = uvHash;
        // Marking comes last and ends the edited state; without it SourceEdited would stay true
        // and the controller would slice on every update.
        record->SlicedSource.Mark(*source);
    }
}

void MeshSlicerComponent::EnableSlicing() {
    // The base call sets the flag that later gathers pass to the record helpers; the loop switches
    // the existing records over at once, without waiting for a gather.
    SlicerComponent::EnableSlicing();
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (record)
            record->EnableSlicing();
    }
}

void MeshSlicerComponent::DisableSlicing() {
    SlicerComponent::DisableSlicing();
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (record)
            record->DisableSlicing();
    }
}

void MeshSlicerComponent::FinalizeSlicing() {
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (record)
            record->FinalizeSlicing();
    }
    // The list must be empty before the component is destroyed: onDestroy would otherwise disable
    // the records and undo the result just made permanent.
    meshDetailsList.clear();
    SlicerController::SafeDestroy(*this);
}

void MeshSlicerComponent::onDestroy() {
    const bool playing = platform::World::current().isPlaying();
    for (const std::shared_ptr<MeshDetails>& record : meshDetailsList) {
        if (!record)
            continue;
        // Disabling comes before Destroy so that the filter shows its source again before the copy
        // it was showing goes away.
        record->DisableSlicing();
        if (playing)
            record->Destroy();
    }
}

} // namespace slicer
