/*
 * Checks the built-in shapes by two routes: ProceduralMeshes::create with a bare name, and the
 * engine's asset loader with a "builtin:" prefix. Three tests walk a list of shape names and check
 * vertex attributes, winding against normals, and bounds; the last checks that the loader hands
 * out one shared mesh. The routes treat an unknown name differently: create returns null, while
 * load throws SceneError.
 */
#include "platform/render/ProceduralMeshes.h"

#include "platform/core/SceneError.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

const char* const builtinNames[] = {"cube", "sphere", "torus", "cylinder", "quad"};

} // namespace

TEST(ProceduralMeshes, EveryShapeHasUnitNormalsTangentsAndUvsForEveryVertex) {
    for (const char* name : builtinNames) {
        std::unique_ptr<Mesh> mesh = ProceduralMeshes::create(name);
        ASSERT_NE(mesh, nullptr) << name;
        size_t count = static_cast<size_t>(mesh->vertexCount());
        ASSERT_GT(count, 0u) << name;
        // These sizes are asserted, not just expected, because the loop below indexes both arrays
        // up to count and would read past a shorter one.
        ASSERT_EQ(mesh->normals().size(), count) << name;
        ASSERT_EQ(mesh->tangents().size(), count) << name;
        EXPECT_EQ(mesh->uvDimension(0), 2) << name;
        std::vector<Vec2> uvs;
        mesh->getUVs(0, uvs);
        for (size_t i = 0; i < count; ++i) {
            Vec3 n = mesh->normals()[i];
            Vec4 t = mesh->tangents()[i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name << " " << i;
            EXPECT_NEAR(glm::length(Vec3(t)), 1.0f, 1e-4f) << name << " " << i;
            EXPECT_NEAR(glm::dot(n, Vec3(t)), 0.0f, 1e-4f) << name << " " << i;
            // The w of a tangent holds a sign, so it is compared exactly with 1 instead of within
            // a tolerance.
            EXPECT_EQ(std::abs(t.w), 1.0f);
            EXPECT_TRUE(uvs[i].x >= 0 && uvs[i].x <= 1 && uvs[i].y >= 0 && uvs[i].y <= 1);
        }
    }
    EXPECT_EQ(ProceduralMeshes::create("teapot"), nullptr);
}

TEST(ProceduralMeshes, TrianglesFaceAlongTheirNormals) {
    for (const char* name : builtinNames) {
        std::unique_ptr<Mesh> mesh = ProceduralMeshes::create(name);
        const std::vector<int32_t>& indices = mesh->subMesh(0).indices;
        const std::vector<Vec3>& p = mesh->vertices();
        for (size_t t = 0; t < indices.size(); t += 3) {
            size_t a = static_cast<size_t>(indices[t]);
            size_t b = static_cast<size_t>(indices[t + 1]);
            size_t c = static_cast<size_t>(indices[t + 2]);
            // The cross product points to the side from which a, b, c run in the mesh's winding
            // order; swapping two indices would flip it and fail the check below.
            Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
            // The length is twice the triangle's area, so a collapsed triangle has no direction to
            // compare.
            if (glm::length(face) < 1e-7f)
                continue; // the collapsed triangles at poles and cap centres
            // The sum is left unnormalised because just the sign of the dot product matters. On
            // curved shapes it leans towards the average of the three corners.
            Vec3 normal = mesh->normals()[a] + mesh->normals()[b] + mesh->normals()[c];
            EXPECT_GT(glm::dot(face, normal), 0.0f) << name << " triangle " << t / 3;
        }
    }
}

TEST(ProceduralMeshes, ShapesHaveTheirDocumentedSizes) {
    struct Case {
        const char* name;
        Vec3 extents;
    };
    const Case cases[] = {{"cube", {0.5f, 0.5f, 0.5f}},
                          {"sphere", {0.5f, 0.5f, 0.5f}},
                          {"torus", {0.7f, 0.2f, 0.7f}},
                          {"cylinder", {0.5f, 1.0f, 0.5f}},
                          {"quad", {0.5f, 0.5f, 0.0f}}};
    for (const Case& c : cases) {
        // The mesh is a temporary that dies at the end of this statement, so its bounds are copied
        // into a local.
        Aabb bounds = ProceduralMeshes::create(c.name)->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.extents[axis], c.extents[axis], 1e-5f) << c.name;
            EXPECT_NEAR(bounds.center[axis], 0.0f, 1e-5f) << c.name;
        }
    }
}

TEST(ProceduralMeshes, BuiltinAssetsAreLoadedByName) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    Mesh* cube = engine.assets().load<Mesh>("builtin:cube");
    ASSERT_NE(cube, nullptr);
    // Six faces with four corners each give 24: corners are not shared between faces, so each face
    // can have its own flat normal.
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(engine.assets().load<Mesh>("builtin:cube"), cube) << "loaded once";
    EXPECT_THROW(engine.assets().load<Mesh>("builtin:teapot"), SceneError);
    // No assets directory is set in the options, and a file path that cannot be loaded throws just
    // as an unknown built-in name does.
    EXPECT_THROW(engine.assets().load<Mesh>("models/blade.obj"), SceneError);
}
