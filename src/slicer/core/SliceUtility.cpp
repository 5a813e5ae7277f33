#include "slicer/core/SliceUtility.h"

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/MeshUtility.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/VectorUtility.h"

#include <stdexcept>
#include <string>

namespace {

// The constants of one axis's slice, each computed exactly as the band formulas group them, so
// that evaluating them once per call gives the same bits as evaluating them per point.
struct Band {
    float low;           // c - s
    float high;          // c + s
    float lowFace;       // c - E
    float lowFaceMoved;  // c - E k
    float highFace;      // c + E
    float highFaceMoved; // c + E k
    float width;         // (c + s) - (c - s)
    float middleLow;     // c - s k
    float middleSpan;    // (c + s k) - (c - s k)
};

Band makeBand(float c, float e, float s, float k) {
    Band band;
    band.low = c - s;
    band.high = c + s;
    band.lowFace = c - e;
    band.lowFaceMoved = c - e * k;
    band.highFace = c + e;
    band.highFaceMoved = c + e * k;
    band.width = band.high - band.low;
    band.middleLow = c - s * k;
    band.middleSpan = (c + s * k) - band.middleLow;
    return band;
}

// All three results are computed and one is selected, so that the loop over a mesh has no
// branches and vectorises. Points on a plane belong to the end band; the low test comes first.
// The middle divisor is only zero when no point can reach the middle band.
inline float sliceCoordinate(float a, const Band& band) {
    float lowResult = band.lowFaceMoved - (band.lowFace - a);
    float highResult = band.highFaceMoved - (band.highFace - a);
    float t = (a - band.low) / band.width;
    t = t < 0.0f ? 0.0f : t;
    t = t > 1.0f ? 1.0f : t;
    float middleResult = band.middleLow + band.middleSpan * t;
    float result = a >= band.high ? highResult : middleResult;
    return a <= band.low ? lowResult : result;
}

struct Bands {
    Band x, y, z;

    Bands(Vec3 size, Vec3 center, Vec3 completeExtents, Vec3 slicedExtents)
        : x(makeBand(center.x, completeExtents.x, slicedExtents.x, size.x)),
          y(makeBand(center.y, completeExtents.y, slicedExtents.y, size.y)),
          z(makeBand(center.z, completeExtents.z, slicedExtents.z, size.z)) {}

    /// A point of an object's space sliced in root space: mapped by `matrix`, sliced, mapped
    /// back by `inverse`.
    Vec3 slice(Vec3 p, const Mat4& matrix, const Mat4& inverse) const {
        Vec3 q = VectorUtility::TransformVector(p, matrix);
        Vec3 sliced{sliceCoordinate(q.x, x), sliceCoordinate(q.y, y), sliceCoordinate(q.z, z)};
        return VectorUtility::TransformVector(sliced, inverse);
    }
};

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

float SliceUtility::SliceSingleVectorDimension(int i, Vec3 transformedVertVec, Vec3 sizeVec,
                                               Vec3 completeBoundsCenterVec,
                                               Vec3 completeBoundsExtentsVec,
                                               Vec3 slicedBoundsExtentsVec) {
    Band band = makeBand(completeBoundsCenterVec[i], completeBoundsExtentsVec[i],
                         slicedBoundsExtentsVec[i], sizeVec[i]);
    return sliceCoordinate(transformedVertVec[i], band);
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
    return VectorUtility::TransformVector(sliced, glm::inverse(matrix));
}

Aabb SliceUtility::SliceVerts(const Aabb& origBounds, const Transform& boundsTransform, Vec3 size,
                              const Transform& rootTransform, const Aabb& completeBounds,
                              const Aabb& slicedBounds) {
    std::vector<Vec3>& corners = TempCollections::Vec3s;
    BoundsUtility::GetVerts(origBounds, corners);
    Mat4 matrix = MatrixUtility::BuildTransformMatrix(boundsTransform, rootTransform);
    Mat4 inverse = glm::inverse(matrix);
    const Bands bands(size, completeBounds.center, completeBounds.extents, slicedBounds.extents);
    for (Vec3& corner : corners)
        corner = bands.slice(corner, matrix, inverse);
    return BoundsUtility::Encapsulate(corners);
}

SliceHash SliceUtility::SliceVerts(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                                   const Transform& meshTransform, Vec3 size,
                                   const Transform& rootTransform, const Aabb& completeBounds,
                                   const Aabb& slicedBounds, bool skipVertices,
                                   SliceHash previousHash) {
    // The source positions are read where they lie: the hash needs only the first one, and the
    // whole array only when the slice is written.
    const std::vector<Vec3>& source = origSharedMesh.vertices();
    if (skipVertices) {
        if (previousHash != SkipVertHash || !SlicerConfiguration::SkipUnmodifiedSlices())
            modifiedMesh.setVertices(source, false);
        return SkipVertHash;
    }

    Mat4 matrix = MatrixUtility::BuildTransformMatrix(meshTransform, rootTransform);
    Vec3 offset = slicedBounds.center - completeBounds.center;
    SliceHash hash = HashUtility::CalculateHash(slicedBounds.extents);
    HashUtility::AppendHash(HashUtility::CalculateHash(origSharedMesh),
                            HashUtility::CalculateHash(matrix), HashUtility::CalculateHash(size),
                            HashUtility::CalculateHash(slicedBounds.center),
                            HashUtility::CalculateHash(completeBounds.extents),
                            HashUtility::CalculateHash(offset), hash);
    if (!source.empty())
        HashUtility::AppendHash(HashUtility::CalculateHash(source[0]), hash);
    if (hash == previousHash && SlicerConfiguration::SkipUnmodifiedSlices())
        return hash;

    if (modifiedMesh.vertexCount() != origSharedMesh.vertexCount())
        modifiedMesh.setVertices(source, false);
    SlicePositions(source, modifiedMesh.editVertices(), offset, matrix, glm::inverse(matrix), size,
                   slicedBounds.center, completeBounds.extents, slicedBounds.extents);
    return hash;
}

void SliceUtility::SlicePositions(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                                  const Mat4& matrix, const Mat4& inverse, Vec3 size, Vec3 center,
                                  Vec3 completeExtents, Vec3 slicedExtents) {
    const Bands bands(size, center, completeExtents, slicedExtents);
    const size_t count = source.size();
    for (size_t i = 0; i < count; ++i)
        target[i] = bands.slice(source[i] + offset, matrix, inverse);
}

SliceHash SliceUtility::SliceUvs(const Mesh& origSharedMesh, Mesh& modifiedMesh,
                                 const MeshRenderer& meshRenderer,
                                 const Transform& /*meshTransform*/, Vec3 size, bool skipUvs,
                                 SliceHash previousHash) {
    if (skipUvs) {
        if (previousHash != SkipUvHash || !SlicerConfiguration::SkipUnmodifiedSlices())
            MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
        return SkipUvHash;
    }
    std::vector<Material*>& materials = TempCollections::Materials;
    meshRenderer.getSharedMaterials(materials);
    const int subMeshCount = origSharedMesh.subMeshCount();
    if (static_cast<int>(materials.size()) != subMeshCount) {
        MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
        return {};
    }

    SliceHash hash = HashUtility::CalculateHash(size);
    HashUtility::AppendHash(HashUtility::CalculateHash(origSharedMesh), hash);
    std::vector<Vec2>& uvs = TempCollections::Vec2s;
    for (int channel = 0; channel < 7; ++channel) {
        if (origSharedMesh.uvDimension(channel) == 0)
            continue;
        origSharedMesh.getUVs(channel, uvs);
        if (uvs.empty())
            continue;
        HashUtility::AppendHash(HashUtility::CalculateHash(uvs[0]), hash);
        for (int j = 0; j < subMeshCount; ++j) {
            const Material* material = materials[static_cast<size_t>(j)];
            const SubMesh& subMesh = origSharedMesh.subMesh(j);
            if (!scalesUvs(material) || subMesh.topology != Topology::Triangles)
                continue;
            HashUtility::AppendHash(HashUtility::CalculateHash(material->mainTexture()->wrapMode()),
                                    hash);
            size_t first = static_cast<size_t>(subMesh.firstVertex);
            size_t end = first + static_cast<size_t>(subMesh.vertexCount);
            if (end > uvs.size())
                throw std::out_of_range("SliceUvs: submesh " + std::to_string(j) +
                                        " reaches beyond texture channel " +
                                        std::to_string(channel));
            for (size_t v = first; v < end; ++v)
                uvs[v] = {size.x * uvs[v].x, size.z * uvs[v].y};
        }
        modifiedMesh.setUVs(channel, uvs);
    }
    if (!hash.IsValid())
        MeshUtility::ResetUV(origSharedMesh, modifiedMesh);
    return hash;
}
