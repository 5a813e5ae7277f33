#pragma once
// The slicing component that stretches rendered meshes: one MeshDetails record per mesh filter
// below its controller, each showing a private copy of the authored mesh that every slice
// rewrites from that mesh. The collider slicing component reuses these copies for mesh
// colliders that use the same mesh.

#include "platform/mesh/Mesh.h"
#include "slicer/SlicerComponent.h"
#include "slicer/records/MeshDetails.h"

#include <memory>
#include <string>
#include <vector>

namespace slicer {

class MeshSlicerComponent : public SlicerComponent {
public:
    DECLARE_COMPONENT()

    /// Should the vertices of the mesh be sliced.
    bool SkipVertices = false;
    /// Should the UVs of the mesh be sliced.
    bool SkipUvs = true;

    /// One record per tracked mesh, in creation order.
    const std::vector<std::shared_ptr<MeshDetails>>& MeshDetailsList() const {
        return meshDetailsList;
    }

    void PreGatherDetails() override;
    void GatherDetails(platform::Transform& childTransform,
                       platform::Transform& rootTransform) override;
    SliceHash PostGatherDetails() override;
    platform::OptionalAabb CalculateBounds() override;
    bool SourceEdited() const override { return AnySourceEdited(meshDetailsList); }
    void Slice(platform::Vec3 size, platform::Transform& rootTransform,
               const platform::Aabb& completeBounds, const platform::Aabb& slicedBounds) override;
    void EnableSlicing() override;
    void DisableSlicing() override;
    void FinalizeSlicing() override;
    void Watch(GatherWatch& watch) const override;

    /// The first record on `transform`'s object that tracks `mesh` as its source or copy, or
    /// a mesh of the same name up to " Editor " against " Runtime "; none for a null mesh.
    std::shared_ptr<MeshDetails> GetMeshDetailsByMesh(const platform::Transform& transform,
                                                      const platform::Mesh* mesh) const;
    /// The first record whose Host is `transform`.
    std::shared_ptr<MeshDetails>
    GetMeshDetailsByTransform(const platform::Transform& transform) const;

    /// The filters get their source meshes back; while playing, the copies go too.
    void onDestroy() override;

private:
    static std::string NormalisedName(const platform::Mesh& mesh);
    /// The source of `mesh` when the nearest mesh slicer above `transform` made it as a copy.
    static platform::Mesh* GetSlicedMeshInParent(const platform::Transform& transform,
                                                 const platform::Mesh* mesh);
    /// A record for a filter met for the first time; none when the filter shows no mesh.
    std::shared_ptr<MeshDetails> CreateDetails(platform::MeshFilter& filter,
                                               platform::MeshRenderer& renderer,
                                               platform::Transform& childTransform);

    std::vector<std::shared_ptr<MeshDetails>> meshDetailsList;
};

} // namespace slicer
