/*
 * Builds each built-in shape by sampling parametric functions over a (u, v) grid. A shape function
 * starts an empty Builder, calls surface or plane once for each smooth part, and ends with finish,
 * which turns the shared vertex and index lists into a named Mesh. Parts never share vertices, so
 * edges between them stay hard. Shapes supply only positions and outward normals; surface works
 * out the winding itself.
 */
#include "platform/render/ProceduralMeshes.h"
#include "platform/mesh/MeshNormals.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace platform {

namespace {

constexpr float tau = 2.0f * std::numbers::pi_v<float>;

// Vertex and index lists being built; each surface appends its own vertices.
struct Builder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<int32_t> indices;

    // A grid of (columns + 1) x (rows + 1) vertices over (u, v) in [0, 1]^2. Triangles are wound
    // so that they face along the normals.
    void surface(int columns, int rows, const std::function<Vec3(float, float)>& position,
                 const std::function<Vec3(float, float)>& normal) {
        // Indices count from here because earlier surfaces already fill the lists; the cylinder's
        // second surface starts at 50, after the side's 25 x 2 vertices.
        int32_t first = static_cast<int32_t>(positions.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                // Both ends of the range are sampled, so a closed shape gets a second column of
                // vertices at its seam: same place, but u = 1 instead of 0, which keeps the
                // texture from running backwards across the last column.
                float u = static_cast<float>(i) / static_cast<float>(columns);
                float v = static_cast<float>(j) / static_cast<float>(rows);
                positions.push_back(position(u, v));
                normals.push_back(glm::normalize(normal(u, v)));
                uvs.push_back({u, v});
            }
        }
        // Whether d/du x d/dv points along the normal decides the winding, tested mid-surface.
        float e = 0.25f / static_cast<float>(std::max(columns, rows));
        // Central differences around the middle stay inside the grid: e is at most 0.25, as for a
        // plane, which samples 0.25 and 0.75. The position must not be degenerate there, or the
        // cross product vanishes and the winding is arbitrary.
        Vec3 du = position(0.5f + e, 0.5f) - position(0.5f - e, 0.5f);
        Vec3 dv = position(0.5f, 0.5f + e) - position(0.5f, 0.5f - e);
        bool alongNormal = glm::dot(glm::cross(du, dv), normal(0.5f, 0.5f)) > 0.0f;
        int32_t stride = columns + 1;
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // The corners of one cell: a to b follows u, a to c follows v, and d is opposite
                // a. With 24 columns the stride is 25, so the cell at i = 2, j = 1 has a = first +
                // 27 and c = first + 52.
                int32_t a = first + j * stride + i;
                int32_t b = a + 1;
                int32_t c = a + stride;
                int32_t d = c + 1;
                if (alongNormal)
                    indices.insert(indices.end(), {a, b, d, a, d, c});
                else
                    indices.insert(indices.end(), {a, d, b, a, c, d});
            }
        }
    }

    // A flat rectangle through `center` spanned by `right` (u) and `up` (v), facing `normal`.
    void plane(Vec3 center, Vec3 right, Vec3 up, Vec3 normal) {
        surface(
            1, 1, [=](float u, float v) { return center + right * (u - 0.5f) + up * (v - 0.5f); },
            [=](float, float) { return normal; });
    }

    std::unique_ptr<Mesh> finish(const char* name) const {
        auto mesh = std::make_unique<Mesh>();
        mesh->setName(name);
        mesh->setVertices(positions);
        mesh->setNormals(normals);
        mesh->setUVs(0, uvs);
        mesh->setTriangles(indices);
        // Runs last, when the mesh already holds its positions, normals, texture coordinates and
        // triangles.
        MeshNormals::recalculateTangents(*mesh);
        return mesh;
    }
};

// Unit circle in the xz plane: u = 0 is +x and u = 0.25 is +z.
Vec3 ring(float u) {
    return {std::cos(u * tau), 0.0f, std::sin(u * tau)};
}

} // namespace

std::unique_ptr<Mesh> ProceduralMeshes::create(std::string_view name) {
    if (name == "cube")
        return cube();
    if (name == "sphere")
        return sphere();
    if (name == "torus")
        return torus();
    if (name == "cylinder")
        return cylinder();
    if (name == "quad")
        return quad();
    return nullptr;
}

std::unique_ptr<Mesh> ProceduralMeshes::cube() {
    Builder b;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // On all six faces right x up points against the normal, so surface picks the reversed winding
    // for each.
    b.plane(z * 0.5f, -x, y, z);
    b.plane(-z * 0.5f, x, y, -z);
    b.plane(x * 0.5f, z, y, x);
    b.plane(-x * 0.5f, -z, y, -x);
    b.plane(y * 0.5f, x, z, y);
    b.plane(-y * 0.5f, x, -z, -y);
    return b.finish("Cube");
}

std::unique_ptr<Mesh> ProceduralMeshes::sphere() {
    Builder b;
    auto direction = [](float u, float v) {
        // The angle from +y: v = 0 gives pi, the bottom pole, and v = 1 gives 0, the top.
        float polar = (1.0f - v) * std::numbers::pi_v<float>;
        return ring(u) * std::sin(polar) + Vec3(0, std::cos(polar), 0);
    };
    b.surface(
        24, 16, [&](float u, float v) { return direction(u, v) * 0.5f; },
        [&](float u, float v) {
            // The poles have no direction of their own: take the nearest ring's.
            return direction(u, std::clamp(v, 0.001f, 0.999f));
        });
    return b.finish("Sphere");
}

std::unique_ptr<Mesh> ProceduralMeshes::torus() {
    Builder b;
    auto tube = [](float u, float v) {
        return ring(u) * std::cos(v * tau) + Vec3(0, std::sin(v * tau), 0);
    };
    // v = 0 lies on the outer rim, 0.7 from the axis, and v = 0.5 on the inner one at 0.3.
    b.surface(
        32, 16, [&](float u, float v) { return ring(u) * 0.5f + tube(u, v) * 0.2f; },
        [&](float u, float v) { return tube(u, v); });
    return b.finish("Torus");
}

std::unique_ptr<Mesh> ProceduralMeshes::cylinder() {
    Builder b;
    b.surface(
        24, 1, [](float u, float v) { return ring(u) * 0.5f + Vec3(0, v * 2.0f - 1.0f, 0); },
        [](float u, float) { return ring(u); });
    // Each cap runs from the rim at v = 0 to the centre at v = 1, where the whole row falls on one
    // point and one triangle of each cell has no area. The grid's own direction is downwards for
    // both, so only the top cap is wound in reverse.
    for (float side : {1.0f, -1.0f}) {
        b.surface(
            24, 1,
            [side](float u, float v) { return ring(u) * (0.5f * (1.0f - v)) + Vec3(0, side, 0); },
            [side](float, float) { return Vec3(0, side, 0); });
    }
    return b.finish("Cylinder");
}

std::unique_ptr<Mesh> ProceduralMeshes::quad() {
    Builder b;
    b.plane(Vec3(0.0f), {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return b.finish("Quad");
}

} // namespace platform
