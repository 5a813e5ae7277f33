/*
 * Slices points, boxes, mesh positions and texture coordinates. Positions are carried into root
 * space by a matrix, sliced there axis by axis, and carried back by that matrix's inverse. The
 * mesh forms return a hash that the caller hands back on the next call; the position form stops
 * early when it matches, and both use it to restore an unsliced mesh only once. Working data sits
 * in shared scratch lists, so a caller must not keep its own data in them across a call.
 */
#include "slicer/core/SliceUtility.h"

#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/core/BandSlicer.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/MeshUtility.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/UnreadableMeshError.h"
#include "slicer/core/VectorUtility.h"

#include <stdexcept>
#include <string>

namespace slicer {

using platform::Topology;
using platform::WrapMode;

namespace {

// A coordinate scaled past 1 needs a texture that goes on there: u = 0.8 at size 2 becomes 1.6,
// which a repeating texture shows as 0.6 and a clamped one as its edge. True also guarantees that
// the material and its main texture are not null, which SliceUvs relies on.
bool scalesUvs(const Material* material) {
    const Texture* texture = material ? material->mainTexture() : nullptr;
    if (!texture)
        return false;
    WrapMode mode = texture->wrapMode();
    if (mode == WrapMode::Clamp || mode == WrapMode::MirrorOnce)
        return false;
    return texture->wrapModeU() == texture->wrapModeV();
}

} // namespace

void SliceUtility::MarkUsedVertices(const SubMesh& subMesh, std::vector<int32_t>& marks,
                                    int subMeshIndex, int channel) {
    for (int32_t index : subMesh.indices) {
        // The sum is taken in 64 bits, so a large index plus its base vertex cannot wrap round
        // into the valid range.
        int64_t vertex = int64_t{index} + subMesh.baseVertex;
        // With 4 marks, index 2 on base vertex 2 gives 4 and throws. SliceUvs has not written the
        // current channel by then, but the channels before it are already rewritten.
        if (vertex < 0 || vertex >= static_cast<int64_t>(marks.size()))
            throw std::out_of_range("SliceUvs: submesh " + std::to_string(subMeshIndex) +
                                    " reaches beyond texture channel " + std::to_string(channel));
        marks[static_cast<size_t>(vertex)] = 1;
    }
}

void SliceUtility::WriteUVs(Mesh& mesh, int channel, int dimension, const std::vector<Vec4>& uvs) {
    if (dimension == 4) {
        mesh.setUVs(channel, uvs);
    } else if (dimension == 3) {
        // Building each Vec3 from a Vec4 drops w, which the source channel never had; the
        // two-component branch drops z and w likewise.
        TempCollections::Vec3s.assign(uvs.begin(), uvs.end());
        mesh.setUVs(channel, TempCollections::Vec3s);
    } else {
        TempCollections::Vec2s.assign(uvs.begin(), uvs.end());
        mesh.setUVs(channel, TempCollections::Vec2s);
    }
}

float SliceUtility::SliceSingleVectorDimension(int i, Vec3 transformedVertVec, Vec3 sizeVec,
                                               Vec3 completeBoundsCenterVec,
                                               Vec3 completeBoundsExtentsVec,
                                               Vec3 slicedBoundsExtentsVec) {
    // A slicer is built for a single component here, so the box and mesh forms, which handle many
    // points, build one and reuse it.
    BandSlicer bands(sizeVec, completeBoundsCenterVec, completeBoundsExtentsVec,
                     slicedBoundsExtentsVec);
    return bands.slice(i, transformedVertVec[i]);
}

Vec3 SliceUtility::SliceVector(Vec3 vert, Vec3 size, Vec3 completeBoundsCenter,
                               Vec3 completeBoundsExtents, Vec3 slicedBoundsExtents) {
    Vec3 result;
    for (int i = 0; i < 3; ++i)
        result[i] = SliceSingleVectorDimension(i, vert, size, completeBoundsCenter,
                                               completeBoundsExtents, slicedBoundsExtents);
    return result;
}

Vec3 SliceUtility::SliceVector(Vec3 vert, Vec3 size, const Aabb& completeBounds,
                               const Aabb& slicedBounds) {
    return SliceVector(vert, size, completeBounds.center, completeBounds.extents,
                       slicedBounds.extents);
}

Vec3 SliceUtility::SliceVector(Vec3 vert, const Mat4& matrix, Vec3 size, Vec3 completeBoundsCenter,
                               Vec3 completeBoundsExtents, Vec3 slicedBoundsExtents) {
    Vec3 sliced = SliceVector(VectorUtility::TransformVector(vert, matrix), size,
                              completeBoundsCenter, completeBoundsExtents, slicedBoundsExtents);
    // The inverse is worked out anew for each point. When the matrix flattens an axis,
    // MatrixUtility::Inverse still gives finite numbers, so the point comes back finite.
    return VectorUtility::TransformVector(sliced, MatrixUtility::Inverse(matrix));
}

Aabb SliceUtility::SliceVerts(const Aabb& origBounds, const Transform& boundsTransform, Vec3 size,
                              const Transform& rootTransform, const Aabb& completeBounds,
                              const Aabb& slicedBounds) {
    std::vector<Vec3>& corners = TempCollections::Vec3s;
    BoundsUtility::GetVerts(origBounds, corners);
    Mat4 matrix = MatrixUtility::BuildTransformMatrix(boundsTransform, rootTransform);
    Mat4 inverse = MatrixUtility::Inverse(matrix);
    const BandSlicer bands(size, completeBounds.center, completeBounds.extents,
                           slicedBounds.extents);
    for (Vec3& corner : corners)
        corner = bands.slice(corner, matrix, inverse);
    // Slicing a turned box by unequal sizes skews it, so its corners need a new axis-aligned box
    // around them.
    return BoundsUtility::Encapsulate(corners);
}

SliceHash SliceUtility::SliceVerts(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                                   const Transform& meshTransform, Vec3 size,
                                   const Transform& rootTransform, const Aabb& completeBounds,
                                   const Aabb& slicedBounds, bool skipVertices,
                                   SliceHash previousHash) {
    UnreadableMeshError::Check(origSharedMesh, "SliceUtility::SliceVerts", "origSharedMesh");
    UnreadableMeshError::Check(modifiedMesh, "SliceUtility::SliceVerts", "modifiedMesh");
    // The source positions are read where they lie: the hash needs only the first one, and the
    // whole array only when the slice is written.
    const std::vector<Vec3>& source = origSharedMesh.vertices();
    if (skipVertices) {
        // SkipVertHash coming back means an earlier call has already restored the positions. Any
        // other value, the zero hash of a first call included, makes this call restore them.
        if (previousHash != SkipVertHash || !SlicerConfiguration::SkipUnmodifiedSlices())
            modifiedMesh.setVertices(source, false);
        return SkipVertHash;
    }

    Mat4 matrix = MatrixUtility::BuildTransformMatrix(meshTransform, rootTransform);
    // The centre of completeBounds enters the hash only through this offset, which together with
    // the sliced centre fixes it: a sliced centre of 5 and an offset of 2 mean a complete centre
    // of 3.
    Vec3 offset = slicedBounds.center - completeBounds.center;
    SliceHash hash = HashUtility::CalculateHash(slicedBounds.extents);
    HashUtility::AppendHash(HashUtility::CalculateHash(origSharedMesh),
                            HashUtility::CalculateHash(matrix), HashUtility::CalculateHash(size),
                            HashUtility::CalculateHash(slicedBounds.center),
                            HashUtility::CalculateHash(completeBounds.extents),
                            HashUtility::CalculateHash(offset), hash);
    if (!source.empty())
        HashUtility::AppendHash(HashUtility::CalculateHash(source[0]), hash);
    // A match leaves modifiedMesh untouched and unread, so previousHash must come from the last
    // call on this same mesh, with its positions not changed since.
    if (hash == previousHash && SlicerConfiguration::SkipUnmodifiedSlices())
        return hash;

    // sliceAll overwrites the positions in place, so the copy must first have one slot for each
    // source vertex.
    if (modifiedMesh.vertexCount() != origSharedMesh.vertexCount())
        modifiedMesh.setVertices(source, false);
    // The centre is that of slicedBounds, unlike in the box form, because the vertices are shifted
    // by the offset first: with complete centre 0 and sliced centre 1, a vertex at 0 moves to 1
    // and still lies on the centre.
    BandSlicer bands(size, slicedBounds.center, completeBounds.extents, slicedBounds.extents);
    const Mat4 inverse = MatrixUtility::Inverse(matrix);
    bands.sliceAll(source, modifiedMesh.editVertices(), OffsetInMeshSpace(offset, inverse), matrix,
                   inverse);
    return hash;
}

// The offset is a distance in root space; a mesh of a scaled or turned object moves by it only
// when it is added along the root axes, which are the inverse's columns in the mesh's space.
Vec3 SliceUtility::OffsetInMeshSpace(Vec3 offset, const Mat4& inverse) {
    // For an object scaled by 2, the inverse's x column is (0.5, 0, 0), so a root offset of 2
    // becomes 1 in the mesh, which the matrix turns back into 2. The translation column is left
    // out because a distance has no position.
    return Vec3(inverse[0]) * offset.x + Vec3(inverse[1]) * offset.y + Vec3(inverse[2]) * offset.z;
}

SliceHash SliceUtility::SliceUvs(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                                 const MeshRenderer& meshRenderer,
                                 const Transform& /*meshTransform*/, Vec3 size, bool skipUvs,
                                 SliceHash previousHash) {
    UnreadableMeshError::Check(origSharedMesh, "SliceUtility::SliceUvs", "origSharedMesh");
    UnreadableMeshError::Check(modifiedMesh, "SliceUtility::SliceUvs", "modifiedMesh");
    if (skipUvs) {
        if (previousHash != SkipUvHash || !SlicerConfiguration::SkipUnmodifiedSlices())
            MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
        return SkipUvHash;
    }
    std::vector<Material*>& materials = TempCollections::Materials;
    meshRenderer.getSharedMaterials(materials);
    // The list is emptied on the way out, so that it holds no material that may be destroyed.
    struct Emptied {
        std::vector<Material*>& list;
        // The destructor runs on every return below and also when MarkUsedVertices throws.
        ~Emptied() { list.clear(); }
    } emptied{materials};
    const int subMeshCount = origSharedMesh.subMeshCount();
    // Materials are looked up by submesh number below, so the counts must agree. The zero hash
    // differs from SkipUvHash, so a later call with skipUvs restores again.
    if (static_cast<int>(materials.size()) != subMeshCount) {
        MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
        return {};
    }

    SliceHash hash = HashUtility::CalculateHash(size);
    HashUtility::AppendHash(HashUtility::CalculateHash(origSharedMesh), hash);
    // Every channel is read with all its components and written back with as many. A vertex is
    // scaled once however many scaled submeshes use it, and only when a triangle of one does.
    std::vector<Vec4>& uvs = TempCollections::Vec4s;
    std::vector<int32_t>& scaled = TempCollections::Integers;
    for (int channel = 0; channel < 7; ++channel) {
        const int dimension = origSharedMesh.uvDimension(channel);
        if (dimension == 0)
            continue;
        origSharedMesh.getUVs(channel, uvs);
        if (uvs.empty())
            continue;
        HashUtility::AppendHash(HashUtility::CalculateHash(Vec2(uvs[0])), hash);
        // Refilling with zeros fits the marks to this channel and drops those of the channel
        // before.
        scaled.assign(uvs.size(), 0);
        for (int j = 0; j < subMeshCount; ++j) {
            const Material* material = materials[static_cast<size_t>(j)];
            const SubMesh& subMesh = origSharedMesh.subMesh(j);
            if (!scalesUvs(material) || subMesh.topology != Topology::Triangles)
                continue;
            // Only scaling submeshes add their wrap mode, so a texture changed from repeat to
            // clamp alters the hash too.
            HashUtility::AppendHash(HashUtility::CalculateHash(material->mainTexture()->wrapMode()),
                                    hash);
            MarkUsedVertices(subMesh, scaled, j, channel);
        }
        for (size_t v = 0; v < uvs.size(); ++v) {
            // With size (2, 1, 3), the coordinate (0.5, 0.5) becomes (1, 1.5); size.y plays no
            // part. The values come from the source mesh, so repeated calls do not compound the
            // scale.
            if (scaled[v])
                uvs[v] = {size.x * uvs[v].x, size.z * uvs[v].y, uvs[v].z, uvs[v].w};
        }
        // The channel is written even when no vertex was marked, which puts back coordinates that
        // an earlier call had scaled.
        WriteUVs(modifiedMesh, channel, dimension, uvs);
    }
    scaled.clear();
    // A zero hash tells the caller that the coordinates are unsliced, as on the material count
    // path, so the mesh is made to agree.
    if (!hash.IsValid())
        MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
    return hash;
}

} // namespace slicer
