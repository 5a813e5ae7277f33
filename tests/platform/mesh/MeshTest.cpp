/*
 * Tests a mesh's processor-side data: reordering by optimize, the release of data after an upload,
 * and the version counters. The optimize test reduces each submesh to a sorted list of its
 * triangles' corner data before and after, so that vertices and indices may be renumbered while
 * any lost or altered triangle shows. The upload test checks what outlives the dropped data. The
 * last test applies one change at a time to a fresh mesh and compares both counters with their
 * earlier values.
 */
#include "platform/mesh/Mesh.h"
#include "platform/render/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace platform;

namespace {

using Triangle = std::array<std::array<float, 8>, 3>;

// Every triangle of a submesh as the data of its corners, rotated to start at its smallest
// corner so that the comparison does not depend on index order, then sorted.
std::vector<Triangle> trianglesOf(const Mesh& mesh, int subMesh) {
    std::vector<int32_t> indices;
    // The indices are used below without adding a base vertex, so they must come back with it
    // applied: 5, stored as 3 with base 2, has to be returned as 5.
    mesh.getIndices(subMesh, indices);
    std::vector<Vec2> uvs;
    mesh.getUVs(0, uvs);
    std::vector<Triangle> triangles;
    // Expects a submesh made of triangles; an index count that is not a multiple of three would be
    // read past its end.
    for (size_t t = 0; t < indices.size(); t += 3) {
        Triangle triangle;
        for (size_t k = 0; k < 3; ++k) {
            size_t i = static_cast<size_t>(indices[t + k]);
            Vec3 p = mesh.vertices()[i];
            Vec3 n = mesh.normals()[i];
            triangle[k] = {p.x, p.y, p.z, n.x, n.y, n.z, uvs[i].x, uvs[i].y};
        }
        // Rotating keeps the winding: (b, c, a) becomes (a, b, c), but a flipped (a, c, b) stays
        // different and fails the comparison.
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()),
                    triangle.end());
        triangles.push_back(triangle);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

} // namespace

TEST(Mesh, OptimizeKeepsTheSameTrianglesOfTheSameVertices) {
    std::unique_ptr<Mesh> mesh = ProceduralMeshes::sphere();
    // A second submesh with a base vertex, and one vertex that no index uses.
    std::vector<Vec3> positions = mesh->vertices();
    // The extra vertex goes into positions, normals and uvs but not into the tangents, which
    // leaves that stream one entry short for the last check.
    positions.push_back({9, 9, 9});
    std::vector<Vec3> normals = mesh->normals();
    normals.push_back({0, 1, 0});
    std::vector<Vec2> uvs;
    mesh->getUVs(0, uvs);
    uvs.push_back({0.5f, 0.5f});
    std::vector<int32_t> first = mesh->subMesh(0).indices;
    // The first ten triangles again, so both submeshes share vertices that optimize may move, and
    // both must follow.
    std::vector<int32_t> second(first.begin(), first.begin() + 30);
    // Offsets the base vertex of 2 given below, so that the submesh still refers to the same
    // vertices.
    for (int32_t& index : second)
        index -= 2;
    mesh->setVertices(positions);
    mesh->setNormals(normals);
    mesh->setUVs(0, uvs);
    mesh->setSubMeshCount(2);
    mesh->setIndices(0, first, Topology::Triangles);
    mesh->setIndices(1, second, Topology::Triangles, true, 2);
    std::vector<Triangle> before0 = trianglesOf(*mesh, 0);
    std::vector<Triangle> before1 = trianglesOf(*mesh, 1);
    int32_t count = mesh->vertexCount();

    mesh->optimize();

    EXPECT_EQ(mesh->vertexCount(), count);
    EXPECT_EQ(trianglesOf(*mesh, 0), before0);
    EXPECT_EQ(trianglesOf(*mesh, 1), before1);
    // The base has been worked into the rewritten indices. Left at 2, it would shift each of them
    // a second time.
    EXPECT_EQ(mesh->subMesh(1).baseVertex, 0);
    EXPECT_NE(std::find(mesh->vertices().begin(), mesh->vertices().end(), Vec3(9, 9, 9)),
              mesh->vertices().end())
        << "an unused vertex is kept";
    EXPECT_EQ(mesh->tangents().size(), static_cast<size_t>(count - 1))
        << "a stream shorter than the positions is left alone";
}

TEST(Mesh, UploadKeepsOrDropsTheProcessorSideData) {
    std::unique_ptr<Mesh> kept = ProceduralMeshes::cube();
    kept->upload(true);
    EXPECT_TRUE(kept->isUploaded());
    EXPECT_TRUE(kept->isReadable());
    EXPECT_EQ(kept->vertices().size(), 24u);

    std::unique_ptr<Mesh> dropped = ProceduralMeshes::cube();
    // Bounds and version are taken before the upload, since the vertices they could be checked
    // against are gone afterwards.
    Aabb bounds = dropped->bounds();
    uint64_t version = dropped->version();
    dropped->upload(false);
    EXPECT_FALSE(dropped->isReadable());
    EXPECT_EQ(dropped->vertexCount(), 24);
    EXPECT_EQ(dropped->bounds(), bounds);
    EXPECT_EQ(dropped->topology(0), Topology::Triangles);
    EXPECT_GT(dropped->version(), version);
    // A copy has to carry the vertex count over too, as it cannot be derived from the dropped
    // positions.
    EXPECT_EQ(dropped->duplicate()->vertexCount(), 24);
}

TEST(Mesh, ChangesShowInTheVersionsARendererWatches) {
    // The flag any stands for a change of version, and attributes for one of attributesVersion.
    // Position changes move only the former, which lets a renderer tell them from changes that
    // need a full upload.
    struct Case {
        const char* name;
        void (*change)(Mesh&);
        bool any;
        bool attributes;
    };
    // Static because the changes are plain function pointers, so their lambdas cannot capture a
    // local. It doubles as the normals, where only the number of entries matters.
    static const std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Case cases[] = {
        {"set positions", [](Mesh& m) { m.setVertices(positions); }, true, false},
        {"edit positions", [](Mesh& m) { m.editVertices()[0].x += 1.0f; }, true, false},
        {"set normals", [](Mesh& m) { m.setNormals(positions); }, true, true},
        {"set uvs", [](Mesh& m) { m.setUVs(1, std::vector<Vec2>(3)); }, true, true},
        {"set indices",
         [](Mesh& m) {
             m.setTriangles(std::vector<int32_t>{0, 2, 1});
         },
         true, true},
        {"optimize", [](Mesh& m) { m.optimize(); }, true, true},
        {"clear", [](Mesh& m) { m.clear(); }, true, true},
        {"upload", [](Mesh& m) { m.upload(true); }, true, true},
        {"bounds", [](Mesh& m) { m.recalculateBounds(); }, false, false},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.setVertices(positions);
        mesh.setTriangles(std::vector<int32_t>{0, 1, 2});
        // Read after the set-up calls, which move the counters themselves.
        uint64_t versionBefore = mesh.version();
        uint64_t attributesBefore = mesh.attributesVersion();
        c.change(mesh);
        // Comparing with the flag fails in both directions: on a change that goes unnoticed and on
        // a needless bump, as for the bounds, which would cause an upload for nothing.
        EXPECT_EQ(mesh.version() != versionBefore, c.any) << c.name;
        EXPECT_EQ(mesh.attributesVersion() != attributesBefore, c.attributes) << c.name;
    }
}
