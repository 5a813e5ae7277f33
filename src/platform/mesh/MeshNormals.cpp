/*
 * Derives smooth per-vertex normals and tangents by summing a vector per triangle at its three
 * corners and then normalizing the sums. Both functions need a readable mesh and write back
 * through its setters, which gives it a new version. Tangents are built against the stored
 * normals, so normals that need recalculating must be done first. Submeshes that are not triangle
 * lists contribute nothing.
 */
#include "platform/mesh/MeshNormals.h"

#include <cassert>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Calls `visit(a, b, c)` for every triangle of the mesh's triangle submeshes.
template <class Visit>
void forEachTriangle(const Mesh& mesh, Visit visit) {
    std::vector<int32_t> indices;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (mesh.topology(s) != Topology::Triangles)
            continue;
        // The base vertex is added by default, so the indices address the position array directly.
        mesh.getIndices(s, indices);
        // Leftover indices that do not complete a triangle are skipped: 7 indices give 2
        // triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            visit(static_cast<size_t>(indices[i]), static_cast<size_t>(indices[i + 1]),
                  static_cast<size_t>(indices[i + 2]));
    }
}

Vec3 normalizedOr(Vec3 v, Vec3 fallback) {
    float length = glm::length(v);
    return length > 0.0f ? v / length : fallback;
}

// A unit vector perpendicular to `n` (any, when `n` is zero).
Vec3 anyPerpendicular(Vec3 n) {
    // The axis must not be parallel to `n`, or the cross product vanishes: for (1, 0, 0) the y
    // axis is taken, giving (0, 0, -1).
    Vec3 axis = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return normalizedOr(glm::cross(axis, n), axis);
}

} // namespace

void MeshNormals::recalculateNormals(Mesh& mesh) {
    assert(mesh.isReadable());
    const std::vector<Vec3>& positions = mesh.vertices();
    std::vector<Vec3> sums(positions.size(), Vec3(0.0f));
    forEachTriangle(mesh, [&](size_t a, size_t b, size_t c) {
        // The cross product's length is twice the area: larger faces weigh more.
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    });
    // The old normals serve as fallback: a vertex whose sum is zero, for instance one no triangle
    // uses, keeps its normal, or gets zero if it had none.
    std::vector<Vec3> normals = mesh.normals();
    normals.resize(positions.size(), Vec3(0.0f));
    for (size_t i = 0; i < positions.size(); ++i)
        normals[i] = normalizedOr(sums[i], normals[i]);
    mesh.setNormals(normals);
}

void MeshNormals::recalculateTangents(Mesh& mesh) {
    assert(mesh.isReadable());
    const std::vector<Vec3>& positions = mesh.vertices();
    const std::vector<Vec3>& normals = mesh.normals();
    // Tangents need texture coordinates and one normal per vertex; without them any old tangents
    // are removed rather than left stale.
    if (mesh.uvDimension(0) == 0 || normals.size() != positions.size()) {
        mesh.setTangents({});
        return;
    }
    std::vector<Vec2> uvs;
    mesh.getUVs(0, uvs);
    std::vector<Vec3> uSums(positions.size(), Vec3(0.0f));
    std::vector<Vec3> vSums(positions.size(), Vec3(0.0f));
    forEachTriangle(mesh, [&](size_t a, size_t b, size_t c) {
        Vec3 e1 = positions[b] - positions[a];
        Vec3 e2 = positions[c] - positions[a];
        Vec2 d1 = uvs[b] - uvs[a];
        Vec2 d2 = uvs[c] - uvs[a];
        // A triangle whose texture coordinates (nearly) collapse says nothing of u's direction.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f)
            return;
        // Solves e1 = d1.x * u + d1.y * v and e2 = d2.x * u + d2.y * v. With d1 = (1, 0) and d2 =
        // (0, 1) the determinant is 1, u is e1 and v is e2.
        Vec3 u = (e1 * d2.y - e2 * d1.y) / det;
        Vec3 v = (e2 * d1.x - e1 * d2.x) / det;
        for (size_t i : {a, b, c}) {
            uSums[i] += u;
            vSums[i] += v;
        }
    });
    std::vector<Vec4> tangents(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 n = normals[i];
        // Removes the part along the normal, so that the tangent lies in the surface.
        Vec3 t = uSums[i] - n * glm::dot(n, uSums[i]);
        // Sums that cancel out or were never added to still get a unit tangent.
        t = glm::length(t) > 1e-8f ? glm::normalize(t) : anyPerpendicular(n);
        // Records whether v runs along cross(n, t) or against it: with n = (0, 0, 1), t = (1, 0,
        // 0) and v = (0, -1, 0) the sign is -1, as with mirrored texture coordinates.
        float handedness = glm::dot(glm::cross(n, t), vSums[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vec4(t, handedness);
    }
    mesh.setTangents(tangents);
}

} // namespace platform
