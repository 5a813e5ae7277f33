#pragma once
// The slicing component that makes the physics shapes below its controller follow the stretch.
// Each enabled collider it meets gets one record: a mesh collider its own sliced copy of its
// mesh, or the mesh slicing component's copy when it uses the same mesh as a tracked mesh
// filter; a box collider a stretched centre and size; any other collider is tracked unchanged.
// The controller runs it after the mesh slicing component, whose copies it reuses.

#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerComponent.h"
#include "slicer/records/BoxColliderDetails.h"
#include "slicer/records/MeshColliderDetails.h"
#include "slicer/records/MeshSlicerManagedMeshColliderDetails.h"
#include "slicer/records/UnsupportedColliderDetails.h"

#include <memory>
#include <vector>

namespace slicer {

class ColliderSlicerComponent : public SlicerComponent {
public:
    DECLARE_COMPONENT()

    /// Should the vertices of the mesh colliders be sliced.
    bool SkipVertices = false;

    const std::vector<std::shared_ptr<MeshColliderDetails>>& MeshColliderDetailsList() const {
        return meshColliderDetailsList;
    }
    const std::vector<std::shared_ptr<MeshSlicerManagedMeshColliderDetails>>&
    MeshSlicerManagedMeshColliderDetailsList() const {
        return meshSlicerManagedMeshColliderDetailsList;
    }
    const std::vector<std::shared_ptr<BoxColliderDetails>>& BoxColliderDetailsList() const {
        return boxColliderDetailsList;
    }
    const std::vector<std::shared_ptr<UnsupportedColliderDetails>>&
    UnsupportedColliderDetailsList() const {
        return unsupportedColliderDetailsList;
    }

    void PreGatherDetails() override;
    void GatherDetails(platform::Transform& childTransform,
                       platform::Transform& rootTransform) override;
    SliceHash PostGatherDetails() override;
    platform::OptionalAabb CalculateBounds() override;
    bool SourceEdited() const override { return AnySourceEdited(meshColliderDetailsList); }
    void Slice(platform::Vec3 size, platform::Transform& rootTransform,
               const platform::Aabb& completeBounds, const platform::Aabb& slicedBounds) override;
    void EnableSlicing() override;
    void DisableSlicing() override;
    void FinalizeSlicing() override;
    void Watch(GatherWatch& watch) const override;

    /// Finds the mesh slicing component beside this one, and after a load the mesh records
    /// that the managed records use.
    void awake() override;
    /// The colliders get their unsliced meshes and boxes back; while playing, the plain
    /// records' copies go too.
    void onDestroy() override;

private:
    using MeshRecord = std::shared_ptr<MeshColliderDetails>;
    using ManagedRecord = std::shared_ptr<MeshSlicerManagedMeshColliderDetails>;
    using BoxRecord = std::shared_ptr<BoxColliderDetails>;
    using UnsupportedRecord = std::shared_ptr<UnsupportedColliderDetails>;

    /// The MeshSlicerComponent beside this one, whose copies the mesh colliders share.
    void FindMeshSlicerSibling();
    void GatherDetails(platform::Collider* collider, platform::Transform& childTransform,
                       platform::Transform& rootTransform);
    void GatherMeshCollider(platform::MeshCollider& collider, platform::Transform& childTransform,
                            platform::Transform& rootTransform);
    /// The first record of `list` on `childTransform` that tracks `collider`.
    template <class R>
    static std::shared_ptr<R> GetColliderDetails(const std::vector<std::shared_ptr<R>>& list,
                                                 const platform::Collider& collider,
                                                 const platform::Transform& childTransform);
    void MeshColliderDetails_GatherChildDetails(MeshRecord record, platform::MeshCollider& collider,
                                                platform::Transform& childTransform,
                                                platform::Transform& rootTransform);
    void MeshSlicerManagedMeshCollider_GatherChildDetails(
        ManagedRecord record, const std::shared_ptr<MeshDetails>& meshRecord,
        platform::MeshCollider& collider, platform::Transform& childTransform);
    void BoxColliderDetails_GatherChildDetails(BoxRecord record, platform::BoxCollider& collider,
                                               platform::Transform& childTransform,
                                               platform::Transform& rootTransform);
    void UnsupportedColliderDetails_GatherChildDetails(UnsupportedRecord record,
                                                       platform::Collider& collider,
                                                       platform::Transform& childTransform);
    /// Whether `shown` differs from the mesh the collider should show: `copy` while slicing
    /// is enabled, else `source`.
    bool ReplacedFromOutside(const platform::Mesh* shown, const platform::Mesh* copy,
                             const platform::Mesh* source) const;
    /// The source of `mesh` when the nearest collider slicer above `transform` tracks it as a
    /// copy.
    static platform::Mesh* GetSlicedMeshInParent(const platform::Transform& transform,
                                                 const platform::Mesh* mesh);
    /// Calls `action` on every present record, in the order mesh, managed, box, unsupported.
    template <class Action>
    void ForAllColliderDetails(Action action) const;

    std::vector<MeshRecord> meshColliderDetailsList;
    std::vector<ManagedRecord> meshSlicerManagedMeshColliderDetailsList;
    std::vector<BoxRecord> boxColliderDetailsList;
    std::vector<UnsupportedRecord> unsupportedColliderDetailsList;
    platform::Ref<MeshSlicerComponent> meshSlicerSibling;
};

} // namespace slicer
