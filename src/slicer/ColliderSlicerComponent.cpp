/*
 * Keeps a record for each collider it gathers and fits those colliders to the sliced size.
 * PreGatherDetails marks the old records for removal, GatherDetails finds or creates the records
 * of one transform's colliders, and PostGatherDetails sweeps and hashes the lists. Slice then
 * computes from the originals held in the records, so repeated slicing does not build up. A mesh
 * collider is either managed, showing the copy owned by the sibling mesh slicer, or plain, with a
 * copy sliced here. Boxes get computed properties, and other collider kinds are only recorded.
 */
#include "slicer/ColliderSlicerComponent.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "slicer/SlicerController.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceUtility.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/core/TempCollections.h"
#include "slicer/records/MeshCopyRecords.h"

#include <glm/gtx/norm.hpp>

namespace slicer {

using platform::BoxCollider;
using platform::Collider;
using platform::Mesh;
using platform::MeshCollider;
using platform::Transform;
using platform::Vec3;

namespace {

// The engine's vector equality: squared distance below 1e-10.
bool nearlyEqual(Vec3 a, Vec3 b) {
    // Comparing squares saves the root: the limit is a distance of 0.00001. An offset of 0.000001
    // gives 1e-12 and counts as equal, while 0.0001 gives 1e-8 and does not.
    return glm::distance2(a, b) < 1e-10f;
}

} // namespace

const platform::ComponentKind& ColliderSlicerComponent::staticKind() {
    // Built on the first call and shared by later ones. The four record lists are registered as
    // fields, but meshSlicerSibling is not, since it is looked up again at run time.
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<ColliderSlicerComponent>("ColliderSlicerComponent")
            .base(SlicerComponent::staticKind())
            .field("SkipVertices", &ColliderSlicerComponent::SkipVertices)
            .field("meshColliderDetailsList", &ColliderSlicerComponent::meshColliderDetailsList)
            .field("meshSlicerManagedMeshColliderDetailsList",
                   &ColliderSlicerComponent::meshSlicerManagedMeshColliderDetailsList)
            .field("boxColliderDetailsList", &ColliderSlicerComponent::boxColliderDetailsList)
            .field("unsupportedColliderDetailsList",
                   &ColliderSlicerComponent::unsupportedColliderDetailsList)
            .onePerObject();
    return kind;
}

template <class Action>
void ColliderSlicerComponent::ForAllColliderDetails(Action action) const {
    // The lambda is generic because the four lists hold different record types. The action may
    // change a record but must not add to or erase from a list, which would invalidate the running
    // iteration.
    auto walk = [&action](const auto& list) {
        for (const auto& record : list) {
            if (record)
                action(*record);
        }
    };
    walk(meshColliderDetailsList);
    walk(meshSlicerManagedMeshColliderDetailsList);
    walk(boxColliderDetailsList);
    walk(unsupportedColliderDetailsList);
}

void ColliderSlicerComponent::awake() {
    FindMeshSlicerSibling();
    // Joins each managed record to the sibling's mesh record for the same filter. Both components
    // then share one MeshDetails object, so this component sees the copy and the vertex hash that
    // the sibling keeps there.
    for (const ManagedRecord& record : meshSlicerManagedMeshColliderDetailsList) {
        if (!record || !record->SavedMeshSlicerFilter)
            continue;
        if (MeshSlicerComponent* sibling = meshSlicerSibling.get()) {
            for (const std::shared_ptr<MeshDetails>& meshRecord : sibling->MeshDetailsList()) {
                if (meshRecord && meshRecord->Filter == record->SavedMeshSlicerFilter) {
                    record->MeshSlicerDetails = meshRecord;
                    break;
                }
            }
        }
        // The saved filter serves this one lookup and is cleared whether or not a match was found,
        // so a later awake would pass the record by.
        record->SavedMeshSlicerFilter = nullptr;
    }
}

void ColliderSlicerComponent::onDestroy() {
    const bool playing = platform::World::current().isPlaying();
    // Slicing is switched off before a record is destroyed, so that the collider is released from
    // the sliced state first. Outside play mode the records are only switched off.
    ForAllColliderDetails([playing](Details& record) {
        record.DisableSlicing();
        if (playing)
            record.Destroy();
    });
}

void ColliderSlicerComponent::Watch(GatherWatch& watch) const {
    SlicerComponent::Watch(watch);
    watch.Word(SkipVertices);
    // The sibling is watched along with the lists because its presence decides whether a mesh
    // collider gets a managed or a plain record.
    watch.Reference(meshSlicerSibling.get());
    WatchDetails(meshColliderDetailsList, watch);
    WatchDetails(meshSlicerManagedMeshColliderDetailsList, watch);
    WatchDetails(boxColliderDetailsList, watch);
    WatchDetails(unsupportedColliderDetailsList, watch);
}

// Looked up at every gather, not once: a mesh slicer added after this component is found.
void ColliderSlicerComponent::FindMeshSlicerSibling() {
    meshSlicerSibling = gameObject().getComponent<MeshSlicerComponent>();
}

void ColliderSlicerComponent::PreGatherDetails() {
    FindMeshSlicerSibling();
    // Each record counts as stale until the gather meets its collider again. The managed, box and
    // unsupported gather methods clear the mark at their end.
    ForAllColliderDetails([](Details& record) { record.Remove = true; });
}

void ColliderSlicerComponent::GatherDetails(Transform& childTransform, Transform& rootTransform) {
    std::vector<Collider*>& colliders = TempCollections::Colliders;
    // The vector is shared scratch storage, so whatever an earlier use left in it must go first.
    colliders.clear();
    for (const auto& component : childTransform.gameObject().components()) {
        if (component->kind().isA(Collider::staticKind()))
            colliders.push_back(static_cast<Collider*>(component.get()));
    }
    // The list is read by index and emptied at the end: nothing below fills it.
    for (size_t i = 0; i < colliders.size(); ++i)
        GatherDetails(colliders[i], childTransform, rootTransform);
    colliders.clear();
}

void ColliderSlicerComponent::GatherDetails(Collider* collider, Transform& childTransform,
                                            Transform& rootTransform) {
    // Leaving here does not clear Remove, so the record of a collider that has been disabled stays
    // marked for the sweep.
    if (!collider || !collider->enabled())
        return;
    if (auto* box = collider->as<BoxCollider>()) {
        BoxColliderDetails_GatherChildDetails(
            GetColliderDetails(boxColliderDetailsList, *box, childTransform), *box, childTransform,
            rootTransform);
    } else if (auto* meshCollider = collider->as<MeshCollider>()) {
        GatherMeshCollider(*meshCollider, childTransform, rootTransform);
    } else {
        // Slice has no loop for this list, so such a collider keeps its shape. The record still
        // takes part in the hash, the bounds and the calls that switch slicing.
        UnsupportedColliderDetails_GatherChildDetails(
            GetColliderDetails(unsupportedColliderDetailsList, *collider, childTransform),
            *collider, childTransform);
    }
}

// Chooses the mesh by which the sibling's record for this collider is found, then routes the
// collider to a managed record (it shares a tracked filter's copy) or a plain one.
void ColliderSlicerComponent::GatherMeshCollider(MeshCollider& collider, Transform& childTransform,
                                                 Transform& rootTransform) {
    // Both lists are searched because a collider can move from one to the other when the sibling,
    // its drawer or its slicing state changes. The record that is not used this time keeps its
    // Remove mark.
    MeshRecord plain = GetColliderDetails(meshColliderDetailsList, collider, childTransform);
    ManagedRecord managed =
        GetColliderDetails(meshSlicerManagedMeshColliderDetailsList, collider, childTransform);
    MeshSlicerComponent* sibling = meshSlicerSibling.get();
    Mesh* lookup = nullptr;
    bool chosen = false;
    // The mesh slicer is gone, so nobody slices the shared copy any more. The collider gets the
    // source mesh back and, with managed cleared, goes on to the plain path below.
    if (managed && !sibling) {
        if (managed->MeshSlicerDetails)
            collider.setSharedMesh(managed->MeshSlicerDetails->OriginalSharedMesh.get());
        managed = nullptr;
    } else {
        // A collider without a mesh has nothing to slice. Returning here leaves its records marked
        // Remove.
        if (!collider.sharedMesh())
            return;
        if (managed && managed->MeshSlicerDetails) {
            const MeshDetails& meshRecord = *managed->MeshSlicerDetails;
            Mesh* shown = collider.sharedMesh();
            // Normally the lookup uses the source, even while the collider shows the copy. If
            // source S has copy C and slicing is on, a shown C looks up S, but a shown X was
            // assigned by someone else and is looked up as X.
            lookup = ReplacedFromOutside(shown, meshRecord.SlicedMesh.get(),
                                         meshRecord.OriginalSharedMesh.get())
                         ? shown
                         : meshRecord.OriginalSharedMesh.get();
            chosen = true;
        }
    }
    if (!chosen) {
        Mesh* shown = collider.sharedMesh();
        if (plain) {
            lookup =
                ReplacedFromOutside(shown, plain->SlicedMesh.get(), plain->OriginalSharedMesh.get())
                    ? shown
                    : plain->OriginalSharedMesh.get();
        } else {
            // With no record of its own, the collider may still show a copy that a slicer at the
            // root knows, for instance after being duplicated. The lookup then goes by that copy's
            // source, or by the shown mesh when it is no known copy.
            lookup = GetSlicedMeshInParent(rootTransform, shown);
            if (!lookup)
                lookup = shown;
        }
    }

    std::shared_ptr<MeshDetails> meshRecord =
        sibling ? sibling->GetMeshDetailsByMesh(childTransform, lookup) : nullptr;
    if (meshRecord) {
        // A disabled drawer, or a sibling with slicing off while it is on here, rules out sharing
        // the sibling's copy. The collider is then sliced through a plain record instead.
        bool drawerOff = meshRecord->Drawer && !meshRecord->Drawer->enabled();
        bool siblingOff = !sibling->SlicingEnabled() && SlicingEnabled();
        if (!drawerOff && !siblingOff) {
            MeshSlicerManagedMeshCollider_GatherChildDetails(managed, meshRecord, collider,
                                                             childTransform);
            return;
        }
        // Puts the source back before the plain path reads the shown mesh, which might otherwise
        // be the sibling's copy and be taken for an original.
        collider.setSharedMesh(meshRecord->OriginalSharedMesh.get());
    }
    MeshColliderDetails_GatherChildDetails(plain, collider, childTransform, rootTransform);
}

bool ColliderSlicerComponent::ReplacedFromOutside(const Mesh* shown, const Mesh* copy,
                                                  const Mesh* source) const {
    // With slicing on the collider should show the copy, with slicing off the source. Any other
    // mesh was assigned by someone else.
    return SlicingEnabled() ? shown != copy : shown != source;
}

template <class R>
std::shared_ptr<R>
ColliderSlicerComponent::GetColliderDetails(const std::vector<std::shared_ptr<R>>& list,
                                            const Collider& collider,
                                            const Transform& childTransform) {
    // Host and collider must both match, so a record whose host or collider has been destroyed is
    // not found. Null means that the caller has to create one.
    for (const std::shared_ptr<R>& record : list) {
        if (record && record->Host.get() == &childTransform &&
            record->TrackedCollider.get() == &collider)
            return record;
    }
    return nullptr;
}

void ColliderSlicerComponent::MeshColliderDetails_GatherChildDetails(MeshRecord record,
                                                                     MeshCollider& collider,
                                                                     Transform& childTransform,
                                                                     Transform& rootTransform) {
    Mesh* shown = collider.sharedMesh();
    if (record && record->Id == collider.instanceId()) {
        MeshCopyRecords::Refresh(*record, shown, SlicingEnabled());
    } else if (record) {
        // Host and collider matched but the instance id did not, so the record takes on the new
        // identity. It keeps its source mesh and needs a copy only if it has none.
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        MeshCopyRecords::CopyIfMissing(*record);
    } else {
        if (!shown)
            return;
        record = std::make_shared<MeshColliderDetails>();
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        // The shown mesh may itself be a sliced copy. Recording it as the original would slice an
        // already sliced shape, so the source behind it is looked for, with this list and the
        // root's slicer to search in.
        Mesh* source = MeshCopyRecords::SourceBehind(
            meshColliderDetailsList, shown,
            [&rootTransform](Mesh* mesh) { return GetSlicedMeshInParent(rootTransform, mesh); });
        record->OriginalSharedMesh = source;
        // A mesh that cannot be read gets a record but no copy here, and the readability test in
        // Slice then passes it over.
        if (source->isReadable())
            MeshCopyRecords::CopySourceToSlicedMesh(*record);
        meshColliderDetailsList.push_back(record);
    }
    MeshCopyRecords::Settle(*record, collider.sharedMesh(), SlicingEnabled(), childTransform,
                            rootTransform);
}

void ColliderSlicerComponent::MeshSlicerManagedMeshCollider_GatherChildDetails(
    ManagedRecord record, const std::shared_ptr<MeshDetails>& meshRecord, MeshCollider& collider,
    Transform& childTransform) {
    // A new collider id or a different mesh record makes the remembered hashes meaningless, as
    // they describe what the collider was given before. Both branches therefore reset them along
    // with the link.
    if (record && record->Id != collider.instanceId()) {
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        record->MeshSlicerDetails = meshRecord;
        record->ResetHashes();
    } else if (record && record->MeshSlicerDetails != meshRecord) {
        record->MeshSlicerDetails = meshRecord;
        record->ResetHashes();
    } else if (!record) {
        record = std::make_shared<MeshSlicerManagedMeshColliderDetails>();
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        record->MeshSlicerDetails = meshRecord;
        meshSlicerManagedMeshColliderDetailsList.push_back(record);
    }
    // The mesh record may have no bounds yet; the collider's record then keeps those it had.
    if (meshRecord->OriginalBounds)
        record->OriginalBounds = *meshRecord->OriginalBounds;
    // The mesh that fits the current slicing state. The record is switched only when the collider
    // shows something else, so a gather that finds nothing changed does not assign the mesh again.
    Mesh* wanted =
        SlicingEnabled() ? meshRecord->SlicedMesh.get() : meshRecord->OriginalSharedMesh.get();
    if (collider.sharedMesh() != wanted) {
        if (SlicingEnabled())
            record->EnableSlicing();
        else
            record->DisableSlicing();
    }
    record->Remove = false;
}

void ColliderSlicerComponent::BoxColliderDetails_GatherChildDetails(BoxRecord record,
                                                                    BoxCollider& collider,
                                                                    Transform& childTransform,
                                                                    Transform& rootTransform) {
    if (!record) {
        record = std::make_shared<BoxColliderDetails>();
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        MeshSlicerComponent* sibling = meshSlicerSibling.get();
        // A box centred at 0 with size 1 is taken as not yet fitted. If the sibling knows the mesh
        // on this transform, the box takes that mesh's bounds: a source 2 by 1 by 4 in size makes
        // the box 2 by 1 by 4.
        bool defaultBox =
            nearlyEqual(collider.center(), Vec3(0.0f)) && nearlyEqual(collider.size(), Vec3(1.0f));
        if (SlicingEnabled() && sibling && defaultBox) {
            std::shared_ptr<MeshDetails> meshRecord =
                sibling->GetMeshDetailsByTransform(childTransform);
            if (const Mesh* source = meshRecord ? meshRecord->OriginalSharedMesh.get() : nullptr) {
                collider.setBox(source->bounds().center, source->bounds().size());
            }
        }
        // Read after the fitting above, so that the fitted box, not the unit box, becomes the
        // original that Slice starts from.
        record->OriginalColliderProperties = BoundsUtility::AsBounds(collider);
        boxColliderDetailsList.push_back(record);
    } else if (!SlicingEnabled()) {
        // Edits to the box are adopted only while slicing is off. With slicing on the collider
        // holds the sliced box: an original 1 wide, shown 3 wide, would be recorded as 3 and then
        // be sliced again from there.
        if (const BoxCollider* tracked = record->TrackedCollider.get())
            record->OriginalColliderProperties = BoundsUtility::AsBounds(*tracked);
    }
    // Worked out at each gather, since the child may have moved relative to the root even when the
    // box itself is unchanged.
    record->OriginalBounds = BoundsUtility::CalculateBounds(record->OriginalColliderProperties,
                                                            childTransform, rootTransform);
    record->Remove = false;
}

void ColliderSlicerComponent::UnsupportedColliderDetails_GatherChildDetails(
    UnsupportedRecord record, Collider& collider, Transform& childTransform) {
    if (record && record->Id != collider.instanceId()) {
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
    } else if (record && record->TrackedCollider.get() != &collider) {
        record->TrackedCollider = collider;
    } else if (!record) {
        // A first meeting creates the record. The list shares ownership with the local pointer, so
        // the mark cleared below is cleared in the list's record too.
        record = std::make_shared<UnsupportedColliderDetails>();
        record->Id = collider.instanceId();
        record->Host = childTransform;
        record->TrackedCollider = collider;
        unsupportedColliderDetailsList.push_back(record);
    }
    record->Remove = false;
}

// Goes from a sliced copy back to its source, through the records of the slicer found from the
// given transform. Null means that there is no slicer or that the mesh is not one of its copies.
Mesh* ColliderSlicerComponent::GetSlicedMeshInParent(const Transform& transform, const Mesh* mesh) {
    auto* slicer = MeshCopyRecords::InParent<ColliderSlicerComponent>(transform);
    if (!slicer)
        return nullptr;
    for (const MeshRecord& record : slicer->meshColliderDetailsList) {
        if (record && record->SlicedMesh.get() == mesh && record->OriginalSharedMesh)
            return record->OriginalSharedMesh.get();
    }
    for (const ManagedRecord& record : slicer->meshSlicerManagedMeshColliderDetailsList) {
        const MeshDetails* meshRecord = record ? record->MeshSlicerDetails.get() : nullptr;
        if (meshRecord && meshRecord->SlicedMesh.get() == mesh)
            return meshRecord->OriginalSharedMesh.get();
    }
    return nullptr;
}

SliceHash ColliderSlicerComponent::PostGatherDetails() {
    SliceHash hash = SlicerComponent::PostGatherDetails();
    HashUtility::AppendHash(HashUtility::CalculateHash(SkipVertices, 3), hash);
    // Each list is swept into a hash of its own and then appended. The order of the four calls is
    // fixed, so unchanged lists are combined in the same way at every gather.
    auto sweep = [&hash](auto& list) {
        SliceHash listHash;
        SweepDetails(list, listHash);
        HashUtility::AppendHash(listHash, hash);
    };
    sweep(meshColliderDetailsList);
    sweep(meshSlicerManagedMeshColliderDetailsList);
    sweep(boxColliderDetailsList);
    sweep(unsupportedColliderDetailsList);
    return hash;
}

platform::OptionalAabb ColliderSlicerComponent::CalculateBounds() {
    // Skipping gives the same empty result as having no records at all, so callers must be ready
    // for no bounds in either case.
    if (SkipBoundsCalculation)
        return std::nullopt;
    platform::OptionalAabb bounds;
    ForAllColliderDetails([&bounds](const ColliderDetails& record) {
        bounds = BoundsUtility::Encapsulate(bounds, record.OriginalBounds);
    });
    return bounds;
}

void ColliderSlicerComponent::Slice(Vec3 size, Transform& rootTransform,
                                    const platform::Aabb& completeBounds,
                                    const platform::Aabb& slicedBounds) {
    const bool skipUnmodified = SlicerConfiguration::SkipUnmodifiedSlices();
    for (const ManagedRecord& record : meshSlicerManagedMeshColliderDetailsList) {
        MeshCollider* collider = record ? record->TrackedCollider.get() : nullptr;
        if (!collider || !record->MeshSlicerDetails)
            continue;
        const MeshDetails& meshRecord = *record->MeshSlicerDetails;
        Mesh* copy = meshRecord.SlicedMesh.get();
        // The collider is left alone only if the vertices and the copy object are both those it
        // was last given. The hash is needed because the sibling rewrites the copy in place: the
        // pointer stays the same while the shape changes.
        if (record->LastVertHash == meshRecord.SlicedVertHash && !record->GivenCopy.Differs(copy) &&
            skipUnmodified)
            continue;
        collider->setSharedMesh(copy);
        record->LastVertHash = meshRecord.SlicedVertHash;
        if (copy)
            record->GivenCopy.Mark(*copy);
    }
    for (const MeshRecord& record : meshColliderDetailsList) {
        const Mesh* source = record ? record->OriginalSharedMesh.get() : nullptr;
        Mesh* sliced = record ? record->SlicedMesh.get() : nullptr;
        const Transform* host = record ? record->Host.get() : nullptr;
        // Source, copy and host can each be missing or destroyed since the gather, and unreadable
        // meshes cannot be sliced. Such a record waits for a later gather.
        if (!MeshCopyRecords::Readable(source) || !MeshCopyRecords::Readable(sliced) || !host)
            continue;
        // If the source was edited since the last slice, the old hash no longer vouches for the
        // copy. An empty hash is passed instead, and the shortcut below is not taken even when the
        // returned hash equals the stored one.
        const bool edited = record->SlicedSource.Differs(source);
        SliceHash vertHash = SliceUtility::SliceVerts(
            *source, *sliced, *host, size, rootTransform, completeBounds, slicedBounds,
            SkipVertices, edited ? SliceHash{} : record->SlicedVertHash);
        if (!edited && vertHash == record->SlicedVertHash && skipUnmodified)
            continue;
        // The vertices have been rewritten, so the bounds must follow before the collider is given
        // the mesh.
        sliced->recalculateBounds();
        if (MeshCollider* collider = record->TrackedCollider.get())
            collider->setSharedMesh(sliced);
        // Stored only once the collider has the new shape, so that the next call compares with
        // what is really in use.
        record->SlicedVertHash = vertHash;
        record->SlicedSource.Mark(*source);
    }
    for (const BoxRecord& record : boxColliderDetailsList) {
        const Transform* host = record ? record->Host.get() : nullptr;
        if (!host)
            continue;
        // Starts from the original properties each time, so slicing to one size and then another
        // gives the same box as going to the second directly. Boxes have no hash shortcut and are
        // recomputed at every call.
        record->SlicedColliderProperties =
            SliceUtility::SliceVerts(record->OriginalColliderProperties, *host, size, rootTransform,
                                     completeBounds, slicedBounds);
        record->EnableSlicing();
    }
}

void ColliderSlicerComponent::EnableSlicing() {
    SlicerComponent::EnableSlicing();
    // Reaches the records that exist now. A collider gathered later is brought into line by its
    // gather method, which checks the slicing state itself.
    ForAllColliderDetails([](Details& record) { record.EnableSlicing(); });
}

void ColliderSlicerComponent::DisableSlicing() {
    SlicerComponent::DisableSlicing();
    ForAllColliderDetails([](Details& record) { record.DisableSlicing(); });
}

void ColliderSlicerComponent::FinalizeSlicing() {
    auto finalize = [](auto& list) {
        for (const auto& record : list) {
            if (record)
                record->FinalizeSlicing();
        }
        // The lists must be empty before the component is destroyed. Otherwise onDestroy would
        // walk the same records, switch their slicing off and, in play mode, destroy them, undoing
        // the shapes just made final.
        list.clear();
    };
    finalize(meshColliderDetailsList);
    finalize(meshSlicerManagedMeshColliderDetailsList);
    finalize(boxColliderDetailsList);
    finalize(unsupportedColliderDetailsList);
    SlicerController::SafeDestroy(*this);
}

} // namespace slicer
