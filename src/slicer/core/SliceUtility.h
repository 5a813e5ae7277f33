#pragma once
// Vertex and texture-coordinate slicing: a nine-slice scale carried into 3D. Per axis, the two
// slice planes at c - s and c + s cut a model into three bands: the end bands keep their shape
// and move so that the outer faces c -/+ E land on c -/+ E*k, and the middle band is scaled by k
// about c. All slicing happens in the root (slicer controller) space. The mesh forms hash their
// inputs and skip work when nothing changed.

#include "platform/core/Math.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/PlatformTypes.h"
#include "slicer/core/SliceHash.h"

#include <cstdint>
#include <vector>

namespace slicer {

class SliceUtility {
public:
    /// Returned by the mesh form of SliceVerts when it restores or keeps the unsliced shape:
    /// HashUtility::CalculateHash(int32_t{94771}), written out so that it is a constant, which
    /// no static initialiser can read before it is set (a test checks the value).
    static constexpr SliceHash SkipVertHash{0xb87664cf703a34adull, 0xc6d8388bfbddfdc3ull};
    /// Returned by SliceUvs when it restores or keeps the unsliced coordinates:
    /// HashUtility::CalculateHash(int32_t{63857}), a constant likewise.
    static constexpr SliceHash SkipUvHash{0x3f3f687c1e6c6f0bull, 0x4ec4e8f34fbdb5ebull};

    /// A root-space point sliced with centre c, complete extents E, sliced extents s and size k.
    static Vec3 SliceVector(Vec3 vert, Vec3 size, Vec3 completeBoundsCenter,
                            Vec3 completeBoundsExtents, Vec3 slicedBoundsExtents);
    /// As above with c and E from `completeBounds` and s from the extents of `slicedBounds`
    /// (its centre, moved by the controller's offset, is not used).
    static Vec3 SliceVector(Vec3 vert, Vec3 size, const Aabb& completeBounds,
                            const Aabb& slicedBounds);
    /// A point of some object's space, mapped into root space by `matrix`, sliced, and mapped
    /// back by the inverse of `matrix`.
    static Vec3 SliceVector(Vec3 vert, const Mat4& matrix, Vec3 size, Vec3 completeBoundsCenter,
                            Vec3 completeBoundsExtents, Vec3 slicedBoundsExtents);

    /// The box, in `boundsTransform`'s space, around the 8 sliced corners of `origBounds` (given
    /// in that space). Sliced about the centre of `completeBounds`. Leaves the sliced corners in
    /// TempCollections::Vec3s.
    static Aabb SliceVerts(const Aabb& origBounds, const Transform& boundsTransform, Vec3 size,
                           const Transform& rootTransform, const Aabb& completeBounds,
                           const Aabb& slicedBounds);

    /// Writes the sliced positions of `origSharedMesh` into `modifiedMesh` (a copy with the same
    /// vertices), unless the inputs hash to `previousHash` and unmodified slices are skipped.
    /// Vertices are moved by the offset of `slicedBounds` from `completeBounds` (a distance in
    /// root space, whatever the mesh's object's rotation and scale) and sliced about the centre
    /// of `slicedBounds`. With `skipVertices`, restores the unsliced positions once
    /// (every time when unmodified slices are not skipped) and returns SkipVertHash. Returns the
    /// hash to pass back as `previousHash` next time. Bounds and normals are left alone. Throws
    /// UnreadableMeshError when either mesh is not readable.
    static SliceHash SliceVerts(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                                const Transform& meshTransform, Vec3 size,
                                const Transform& rootTransform, const Aabb& completeBounds,
                                const Aabb& slicedBounds, bool skipVertices,
                                SliceHash previousHash);

    /// Rewrites texture channels 0 to 6 of `modifiedMesh` from `origSharedMesh`, each with its
    /// own number of components, with u scaled by size.x and v by size.z on the vertices that
    /// triangle submeshes use whose material's main texture repeats or mirrors alike on both
    /// axes, once per vertex however many such submeshes use it. With `skipUvs`, restores the
    /// unsliced coordinates once (every time when unmodified slices are not skipped) and returns
    /// SkipUvHash. Returns the zero hash (after restoring) when the renderer's material count
    /// differs from the submesh count. Throws std::out_of_range when a submesh's indices reach
    /// beyond a channel, and UnreadableMeshError when either mesh is not readable.
    static SliceHash SliceUvs(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                              const MeshRenderer& meshRenderer, const Transform& meshTransform,
                              Vec3 size, bool skipUvs, SliceHash previousHash);

private:
    /// Sets the marks of the vertices `subMesh` uses; throws std::out_of_range for one beyond
    /// the marks.
    static void MarkUsedVertices(const SubMesh& subMesh, std::vector<int32_t>& marks,
                                 int subMeshIndex, int channel);
    /// Writes `uvs` as `channel` of `mesh` with `dimension` components.
    static void WriteUVs(Mesh& mesh, int channel, int dimension, const std::vector<Vec4>& uvs);
    /// The root-space `offset` as a distance in the space that `inverse` maps root space into.
    static Vec3 OffsetInMeshSpace(Vec3 offset, const Mat4& inverse);
    static float SliceSingleVectorDimension(int i, Vec3 transformedVertVec, Vec3 sizeVec,
                                            Vec3 completeBoundsCenterVec,
                                            Vec3 completeBoundsExtentsVec,
                                            Vec3 slicedBoundsExtentsVec);
};

} // namespace slicer
