/*
 * Merges placed assimp meshes into one Mesh, grouped by material. The whole list is scanned first
 * to settle which optional vertex streams the result carries. Then each material in turn picks out
 * its parts, and a part's triangles are added before its vertices, because their index offset is
 * the number of vertices gathered so far. All submeshes share the vertex streams, while indices
 * are kept in one list per material; the Mesh is filled once every part is in.
 */
#include "platform/render/MeshAssembly.h"

#include <assimp/scene.h>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

constexpr int uvChannelsRead = 2;

Vec3 toVec3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
}

Rgba toRgba(const aiColor4D& c) {
    return {c.r, c.g, c.b, c.a};
}

// A zero vector comes back unchanged, since dividing by its length would give NaN.
Vec3 safeNormalize(Vec3 v) {
    float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

// assimp keeps the bitangent instead of the handedness sign that our tangents carry in w.
Vec4 transformedTangent(const glm::mat3& linear, Vec3 normal, const aiVector3D& tangent,
                        const aiVector3D& bitangent) {
    Vec3 direction = safeNormalize(linear * toVec3(tangent));
    Vec3 side = linear * toVec3(bitangent);
    // The sign is worked out again from the transformed vectors, so a mirroring transform flips it
    // without a special case. A dot product of 0, as with a missing normal, counts as +1.
    float handedness = glm::dot(glm::cross(normal, direction), side) < 0.0f ? -1.0f : 1.0f;
    return {direction, handedness};
}

// The vertex streams of the mesh being built; a stream is filled only when one of the meshes
// has it, with defaults for the meshes that lack it.
struct Streams {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Rgba> colors;
    std::array<std::vector<Vec3>, uvChannelsRead> uvs;
    bool hasTangents = false;
    bool hasColors = false;
    std::array<int, uvChannelsRead> uvDimensions{};

    explicit Streams(std::span<const PlacedMesh> placed) {
        for (const PlacedMesh& part : placed) {
            hasTangents = hasTangents || part.mesh->HasTangentsAndBitangents();
            hasColors = hasColors || part.mesh->HasVertexColors(0);
            for (int c = 0; c < uvChannelsRead; ++c) {
                // A channel's dimension is the widest among the parts, but at least 2; 0 means
                // that no part has it. Parts with 1 and then 3 components give max(0, 2, 1) = 2,
                // then max(2, 2, 3) = 3.
                if (part.mesh->HasTextureCoords(c))
                    uvDimensions[c] = std::max(
                        {uvDimensions[c], 2, static_cast<int>(part.mesh->mNumUVComponents[c])});
            }
        }
    }

    void append(const PlacedMesh& part) {
        const aiMesh& mesh = *part.mesh;
        const glm::mat3 linear(part.transform);
        // Under uneven scale a normal moved by the linear part would no longer stand square to its
        // surface. With scale (2, 1, 1) the surface direction (1, -1, 0) becomes (2, -1, 0) and
        // the inverse transpose takes the normal (1, 1, 0) to (0.5, 1, 0), so their dot product is
        // still 0.
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            positions.push_back(Vec3(part.transform * Vec4(toVec3(mesh.mVertices[i]), 1.0f)));
            Vec3 normal = mesh.HasNormals() ? safeNormalize(normalMatrix * toVec3(mesh.mNormals[i]))
                                            : Vec3(0.0f);
            // Normals are stored for every vertex, as zero vectors where the mesh has none, so
            // this stream needs no flag and stays as long as the positions.
            normals.push_back(normal);
            if (hasTangents)
                tangents.push_back(
                    mesh.HasTangentsAndBitangents()
                        ? transformedTangent(linear, normal, mesh.mTangents[i], mesh.mBitangents[i])
                        : Vec4(0.0f));
            if (hasColors)
                colors.push_back(mesh.HasVertexColors(0) ? toRgba(mesh.mColors[0][i])
                                                         : Rgba{1, 1, 1, 1});
            for (int c = 0; c < uvChannelsRead; ++c) {
                if (uvDimensions[c] > 0)
                    uvs[c].push_back(mesh.HasTextureCoords(c) ? toVec3(mesh.mTextureCoords[c][i])
                                                              : Vec3(0.0f));
            }
        }
    }

    void writeTo(Mesh& mesh) const {
        mesh.setVertices(positions);
        mesh.setNormals(normals);
        mesh.setTangents(tangents);
        mesh.setColors(colors);
        for (int c = 0; c < uvChannelsRead; ++c) {
            // Only a three-component channel is handed over whole. Otherwise the third component
            // is dropped, and a channel that no part has passes on an empty list.
            if (uvDimensions[c] == 3) {
                mesh.setUVs(c, std::span<const Vec3>(uvs[c]));
                continue;
            }
            std::vector<Vec2> flat(uvs[c].begin(), uvs[c].end());
            mesh.setUVs(c, std::span<const Vec2>(flat));
        }
    }
};

// Appends the triangles of `part`, whose vertices start at `first`; a mirroring transform
// turns the winding round so that the triangles keep facing along their normals.
void appendTriangles(const PlacedMesh& part, int32_t first, std::vector<int32_t>& indices) {
    // The determinant is negative when an odd number of axes is mirrored: scale (-1, 1, 1) gives
    // -1 and swaps the last two corners, while (-1, -1, 1) gives 1 and keeps their order.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    for (unsigned f = 0; f < part.mesh->mNumFaces; ++f) {
        const aiFace& face = part.mesh->mFaces[f];
        // Exactly three corners are read per face, so the faces must already be triangles.
        for (int corner : mirrored ? std::array{0, 2, 1} : std::array{0, 1, 2})
            indices.push_back(first + static_cast<int32_t>(face.mIndices[corner]));
    }
}

} // namespace

// Material indices 3, 1, 3 give {3, 1}; a material's place in this list becomes its submesh number
// in assemble().
std::vector<unsigned> MeshAssembly::materialsInOrder(std::span<const PlacedMesh> placed) {
    std::vector<unsigned> materials;
    for (const PlacedMesh& part : placed) {
        if (std::ranges::find(materials, part.mesh->mMaterialIndex) == materials.end())
            materials.push_back(part.mesh->mMaterialIndex);
    }
    return materials;
}

std::unique_ptr<Mesh> MeshAssembly::assemble(std::span<const PlacedMesh> placed,
                                             std::span<const unsigned> materials) {
    Streams streams(placed);
    std::vector<std::vector<int32_t>> indices(materials.size());
    for (size_t m = 0; m < materials.size(); ++m) {
        for (const PlacedMesh& part : placed) {
            // A part whose material is missing from `materials` is left out, and a material listed
            // twice would add its parts twice.
            if (part.mesh->mMaterialIndex != materials[m])
                continue;
            // Must come before append(), which moves the vertex count on. After a first part of 4
            // vertices the next one starts at 4, and its corner index 2 is stored as 6.
            appendTriangles(part, static_cast<int32_t>(streams.positions.size()), indices[m]);
            streams.append(part);
        }
    }
    auto mesh = std::make_unique<Mesh>();
    streams.writeTo(*mesh);
    mesh->setSubMeshCount(static_cast<int>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m)
        mesh->setIndices(static_cast<int>(m), indices[m], Topology::Triangles, false);
    return mesh;
}

} // namespace platform
