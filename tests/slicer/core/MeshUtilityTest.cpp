/*
 * Exercises copying, channel transfer and measuring of meshes through MeshUtility. CopyMesh has
 * two forms: given one mesh it makes a renamed, dynamic duplicate, and given two it overwrites the
 * second with the first. The overwriting form reports a missing or unreadable mesh by an error
 * carrying the parameter's name, whereas the duplicating form answers null with null. Bounds are
 * measured in the space of the fixture's root, with the mesh placed by its child.
 */
#include "slicer/core/MeshUtility.h"

#include "platform/mesh/Mesh.h"
#include "slicer/core/ArgumentMissingError.h"
#include "slicer/core/SlicerFixture.h"
#include "slicer/core/UnreadableMeshError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace slicer;

namespace {

class MeshUtilityTest : public SlicerFixture {};

class MeshUtilityEditingTest : public SlicerFixture {
protected:
    // With false as the second argument a duplicate is named with Editor instead of Runtime, as
    // the two naming tests show.
    MeshUtilityEditingTest() : SlicerFixture(std::nullopt, false) {}
};

std::string copyName(const std::string& name) {
    Mesh mesh;
    mesh.setName(name);
    return MeshUtility::CopyMesh(&mesh)->name();
}

} // namespace

TEST_F(MeshUtilityTest, DuplicateIsNamedForPlayingAndMarkedDynamic) {
    EXPECT_EQ(copyName("Blade"), "Blade Runtime Sliced");
    // The suffix begins with its own space, so an unnamed mesh yields a name with a leading blank.
    EXPECT_EQ(copyName(""), " Runtime Sliced");
    Mesh mesh;
    std::vector<Vec3> positions{{1, 2, 3}};
    mesh.setVertices(positions);
    Mesh* copy = MeshUtility::CopyMesh(&mesh);
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_EQ(copy->vertices(), positions);
    EXPECT_EQ(MeshUtility::CopyMesh(nullptr), nullptr);
}

TEST_F(MeshUtilityEditingTest, DuplicateIsNamedForEditing) {
    EXPECT_EQ(copyName("Blade"), "Blade Editor Sliced");
}

TEST_F(MeshUtilityTest, CopyUVsCopiesChannelsZeroToSixWithTheirDimensions) {
    Mesh source;
    Mesh dest;
    source.setUVs(0, std::vector<Vec2>{{1, 2}});
    source.setUVs(1, std::vector<Vec4>{{1, 2, 3, 4}});
    // Channel 7 is filled on both sides with different values, so a loop running one channel too
    // far would replace (9, 9) by (5, 6).
    source.setUVs(7, std::vector<Vec2>{{5, 6}});
    dest.setUVs(7, std::vector<Vec2>{{9, 9}});
    dest.setUVs(2, std::vector<Vec3>{{8, 8, 8}});
    MeshUtility::ResetUV(source, dest);
    EXPECT_EQ(dest.uvDimension(0), 2);
    EXPECT_EQ(dest.uvDimension(1), 4);
    std::vector<Vec4> wide;
    dest.getUVs(1, wide);
    EXPECT_EQ(wide, std::vector<Vec4>{Vec4(1, 2, 3, 4)});
    std::vector<Vec2> last;
    dest.getUVs(7, last);
    EXPECT_EQ(last, std::vector<Vec2>{Vec2(9, 9)}) << "channel 7 is never copied";
    EXPECT_EQ(dest.uvDimension(2), 3) << "an absent source channel leaves the destination's";
}

TEST_F(MeshUtilityTest, OverwriteCopiesSubmeshesWithBaseVertexApplied) {
    Mesh source;
    std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 2}};
    source.setVertices(positions);
    source.setNormals(std::vector<Vec3>(5, Vec3(0, 0, 1)));
    source.setColors(std::vector<Rgba>(5, Rgba{1, 0, 0, 1}));
    source.setTangents(std::vector<Vec4>(5, Vec4(1, 0, 0, -1)));
    source.setSubMeshCount(2);
    std::vector<int32_t> triangle{0, 1, 2};
    std::vector<int32_t> line{0, 1};
    source.setIndices(0, triangle, Topology::Triangles);
    // With a base vertex of 3 the indices 0 and 1 refer to vertices 3 and 4. The copy stores 3 and
    // 4 directly with a base of 0, so it still describes the same line.
    source.setIndices(1, line, Topology::Lines, true, 3);

    Mesh dest;
    // The destination starts with more than the source has, 9 vertices against 5 and 4 submeshes
    // against 2, so leftovers would show in the counts.
    dest.setVertices(std::vector<Vec3>(9, Vec3(7)));
    dest.setSubMeshCount(4);
    MeshUtility::CopyMesh(&source, &dest);

    EXPECT_EQ(dest.vertices(), positions);
    EXPECT_EQ(dest.normals(), source.normals());
    EXPECT_EQ(dest.colors(), source.colors());
    EXPECT_EQ(dest.tangents(), source.tangents());
    ASSERT_EQ(dest.subMeshCount(), 2);
    EXPECT_EQ(dest.topology(0), Topology::Triangles);
    EXPECT_EQ(dest.topology(1), Topology::Lines);
    EXPECT_EQ(dest.subMesh(1).indices, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(dest.subMesh(1).baseVertex, 0);
    EXPECT_EQ(dest.bounds(), source.bounds());
}

TEST_F(MeshUtilityTest, MeshCopiedOntoItselfStaysWhole) {
    Mesh mesh;
    std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.setVertices(positions);
    mesh.setUVs(0, std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
    mesh.setTriangles(std::vector<int32_t>{0, 1, 2});
    // Source and destination are one object here, so clearing the destination before the source
    // has been read would lose the data.
    MeshUtility::CopyMesh(&mesh, &mesh);
    EXPECT_EQ(mesh.vertices(), positions);
    EXPECT_EQ(mesh.uvDimension(0), 2);
    ASSERT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.subMesh(0).indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(MeshUtilityTest, UnreadableMeshIsAnErrorNamingIt) {
    Mesh readable;
    readable.setVertices(std::vector<Vec3>{{0, 0, 0}});
    Mesh dropped;
    dropped.setName("Baked");
    dropped.setVertices(std::vector<Vec3>{{0, 0, 0}});
    // The vertices have to be set before this call, since afterwards the mesh counts as unreadable
    // and the calls below refuse it.
    dropped.upload(false);
    try {
        MeshUtility::CopyMesh(&dropped, &readable);
        ADD_FAILURE() << "an unreadable source was copied";
    } catch (const UnreadableMeshError& e) {
        EXPECT_EQ(e.paramName(), "sourceMesh");
        EXPECT_NE(std::string(e.what()).find("\"Baked\""), std::string::npos);
    }
    // Here the unreadable mesh is the destination, which is refused as well.
    EXPECT_THROW(MeshUtility::ResetUV(readable, dropped), UnreadableMeshError);
    EXPECT_THROW(MeshUtility::CalculateBounds(dropped, *child, *root), UnreadableMeshError);
    EXPECT_EQ(readable.vertices(), std::vector<Vec3>{Vec3(0)}) << "nothing was changed";
}

TEST_F(MeshUtilityTest, OverwriteNamesTheMissingArgument) {
    Mesh mesh;
    struct Case {
        const Mesh* source;
        Mesh* dest;
        const char* missing;
    };
    // With both missing the source is the one reported, so it must be checked first.
    for (Case c : {Case{nullptr, &mesh, "sourceMesh"}, Case{&mesh, nullptr, "destMesh"},
                   Case{nullptr, nullptr, "sourceMesh"}}) {
        try {
            MeshUtility::CopyMesh(c.source, c.dest);
            ADD_FAILURE() << "no error for a missing " << c.missing;
        } catch (const ArgumentMissingError& e) {
            EXPECT_EQ(e.paramName(), c.missing);
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos);
        }
    }
}

TEST_F(MeshUtilityTest, BoundsAreMeasuredInRootSpace) {
    Mesh mesh;
    std::vector<Vec3> positions{{-1, 0, 0}, {1, 2, 0.5f}};
    mesh.setVertices(positions);
    child->setLocalPosition({1, 0, 0});
    // The child sits 1 along x, so the points become (0, 0, 0) and (2, 2, 0.5) before they are
    // measured.
    Aabb box = MeshUtility::CalculateBounds(mesh, *child, *root);
    EXPECT_EQ(box, Aabb::fromMinMax({0, 0, 0}, {2, 2, 0.5f}));
    Mesh empty;
    EXPECT_THROW(MeshUtility::CalculateBounds(empty, *child, *root), std::out_of_range);
}
