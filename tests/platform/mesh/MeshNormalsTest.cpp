#include "platform/mesh/MeshNormals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

void expectNear(Vec4 actual, Vec4 expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// Two faces of a box meeting at the edge x = 1: the top (y = 1) and the side (x = 1), each with
// vertices of its own, so that the edge stays hard. The side is twice as tall as the top is
// deep, and its texture's u runs along -z.
std::unique_ptr<Mesh> twoFaces() {
    auto mesh = std::make_unique<Mesh>();
    mesh->setVertices(std::vector<Vec3>{// top
                                        {0, 1, 0},
                                        {1, 1, 0},
                                        {1, 1, -1},
                                        {0, 1, -1},
                                        // side
                                        {1, 1, 0},
                                        {1, -1, 0},
                                        {1, -1, -1},
                                        {1, 1, -1}});
    mesh->setUVs(0,
                 std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}});
    mesh->setTriangles(std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    return mesh;
}

} // namespace

TEST(MeshNormals, VerticesOfSeparateFacesKeepTheirFacesNormalsAcrossAHardEdge) {
    std::unique_ptr<Mesh> mesh = twoFaces();
    MeshNormals::recalculateNormals(*mesh);
    for (int i = 0; i < 4; ++i)
        expectNear(Vec4(mesh->normals()[i], 0), Vec4(0, 1, 0, 0));
    for (int i = 4; i < 8; ++i)
        expectNear(Vec4(mesh->normals()[i], 0), Vec4(1, 0, 0, 0));
}

TEST(MeshNormals, SharedVertexAveragesItsTrianglesByArea) {
    // A small triangle facing +z and a large one facing +x share vertex 0.
    auto mesh = std::make_unique<Mesh>();
    mesh->setVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 0, -3}});
    mesh->setTriangles(std::vector<int32_t>{0, 1, 2, 0, 4, 3});
    MeshNormals::recalculateNormals(*mesh);
    Vec3 expected = glm::normalize(Vec3(9, 0, 1));
    expectNear(Vec4(mesh->normals()[0], 0), Vec4(expected, 0));
}

TEST(MeshNormals, TangentsFollowTheDirectionOfGrowingU) {
    std::unique_ptr<Mesh> mesh = twoFaces();
    MeshNormals::recalculateNormals(*mesh);
    MeshNormals::recalculateTangents(*mesh);
    // Top: u grows along +x, v along -z; (normal x tangent) = (0,1,0) x (1,0,0) = -z: w = 1.
    for (int i = 0; i < 4; ++i)
        expectNear(mesh->tangents()[i], Vec4(1, 0, 0, 1));
    // Side: u grows along -z, v along +y; (1,0,0) x (0,0,-1) = +y: w = 1.
    for (int i = 4; i < 8; ++i)
        expectNear(mesh->tangents()[i], Vec4(0, 0, -1, 1));
}

TEST(MeshNormals, MirroredTextureGivesLeftHandedTangents) {
    std::unique_ptr<Mesh> mesh = twoFaces();
    mesh->setUVs(0,
                 std::vector<Vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1}});
    MeshNormals::recalculateNormals(*mesh);
    MeshNormals::recalculateTangents(*mesh);
    expectNear(mesh->tangents()[0], Vec4(1, 0, 0, -1));
}

TEST(MeshNormals, WithoutTextureCoordinatesTheTangentsGo) {
    auto mesh = std::make_unique<Mesh>();
    mesh->setVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->setTangents(std::vector<Vec4>(3, Vec4(1, 0, 0, 1)));
    mesh->setTriangles(std::vector<int32_t>{0, 1, 2});
    MeshNormals::recalculateNormals(*mesh);
    MeshNormals::recalculateTangents(*mesh);
    EXPECT_TRUE(mesh->tangents().empty());
}

// A triangle whose texture coordinates collapse to a line (or to a point) gives no direction of
// u: its vertices still get unit tangents, perpendicular to their normals.
TEST(MeshNormals, CollapsedTextureCoordinatesGiveUnitTangentsAcrossTheNormal) {
    const std::vector<Vec2> collapsed[] = {{{0, 0}, {1, 1}, {2, 2}},
                                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
    for (const std::vector<Vec2>& uvs : collapsed) {
        auto mesh = std::make_unique<Mesh>();
        mesh->setVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->setUVs(0, uvs);
        mesh->setTriangles(std::vector<int32_t>{0, 1, 2});
        MeshNormals::recalculateNormals(*mesh);
        MeshNormals::recalculateTangents(*mesh);
        ASSERT_EQ(mesh->tangents().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            Vec3 tangent(mesh->tangents()[i]);
            EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-6f);
            EXPECT_NEAR(glm::dot(tangent, mesh->normals()[i]), 0.0f, 1e-6f);
        }
    }
}
