/*
 * Tests the mesh form of SliceVerts, which reads a source mesh and writes stretched positions into
 * a modified one. Each vertex is moved by the offset between the two box centres, mapped from the
 * child's space into the root's, run through a three-band formula per axis and mapped back. The
 * call takes the hash of the previous call and returns a new one, and the two decide whether the
 * mesh is sliced, restored or left alone. Results are checked against worked numbers, the
 * single-point SliceVector or a plain reference written here.
 */
#include "slicer/core/SliceUtility.h"

#include "platform/mesh/Mesh.h"
#include "slicer/core/BandSlicer.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/SlicerFixture.h"
#include "slicer/core/UnreadableMeshError.h"
#include "slicer/core/VectorUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

using namespace platform;
using namespace slicer;

namespace {

const Vec3 marker{123, 456, 789};

// The unsliced box of the tests: complete bounds centred at 0 with extents 1.
const Aabb unitBounds{{0, 0, 0}, {1, 1, 1}};

class SliceMeshTest : public SlicerFixture {
protected:
    // Several tests follow vertex 0: x = 0.6 lies past the high plane at 0.5, so size 2 sends it
    // to 2 - (1 - 0.6) = 1.6.
    SliceMeshTest() { setSource({{0.6f, 0, 0}, {-0.9f, 0.2f, 0}, {0.1f, -1, 1}}); }

    // Both meshes get the same positions, so the modified one starts unsliced with a matching
    // vertex count. Slices read from the source, so repeated calls do not build on one another.
    void setSource(std::vector<Vec3> positions) {
        source.setVertices(positions);
        modified.setVertices(positions);
    }
    /// Overwrites the modified mesh so that a call that writes nothing can be told apart.
    void markModified() {
        std::vector<Vec3> marks(static_cast<size_t>(modified.vertexCount()), marker);
        modified.setVertices(marks);
    }
    bool modifiedIsMarked() const { return modified.vertices()[0] == marker; }

    // The caller keeps the returned hash and passes it as previous on the next call; a default
    // hash means nothing has been sliced yet. The planes lie at -0.5 and 0.5 in a box from -1 to
    // 1.
    SliceHash slice(SliceHash previous, bool skip = false, Vec3 size = {2, 1, 1}) {
        Aabb sliced{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
        return SliceUtility::SliceVerts(source, modified, *child, size, *root, unitBounds, sliced,
                                        skip, previous);
    }

    Mesh source;
    Mesh modified;
};

class SliceMeshAlwaysTest : public SliceMeshTest {
protected:
    SliceMeshAlwaysTest() {
        writeSettings(R"({"SkipUnmodifiedSlices": false})");
        SlicerConfiguration::LoadConfiguration();
    }
};

} // namespace

TEST_F(SliceMeshTest, OffsetMovesTheWholeSliceAlongTheMeshAxes) {
    Aabb sliced{{0.2f, 0, 0}, {0.5f, 1, 1}}; // slices 0.5 on x, offset 0.2
    SliceUtility::SliceVerts(source, modified, *child, {2, 1, 1}, *root, unitBounds, sliced, false,
                             {});
    // The offset takes x from 0.6 to 0.8, past the high plane at 0.2 + 0.5 = 0.7. The outer band
    // then gives (0.2 + 2) - (1.2 - 0.8) = 1.8.
    EXPECT_FLOAT_EQ(modified.vertices()[0].x, 1.8f);
}

TEST_F(SliceMeshTest, SizeOneStillMovesByTheOffsetAlongTheRootAxes) {
    Aabb sliced{{0.25f, 0, 0}, {1, 1, 1}};
    // The mesh's x runs along root y and its object is scaled: the offset is still a distance
    // along root x.
    child->setLocalEulerAngles({0, 0, 90});
    child->setLocalScale({0.5f, 2, 4});
    // At size 1 the band formula returns its input, so the offset is the one movement left to see.
    SliceUtility::SliceVerts(source, modified, *child, {1, 1, 1}, *root, unitBounds, sliced, false,
                             {});
    const Mat4 toRoot = MatrixUtility::BuildTransformMatrix(*child, *root);
    for (size_t i = 0; i < source.vertices().size(); ++i) {
        Vec3 expected =
            VectorUtility::TransformVector(source.vertices()[i], toRoot) + Vec3(0.25f, 0, 0);
        Vec3 moved = VectorUtility::TransformVector(modified.vertices()[i], toRoot);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(moved[axis], expected[axis], 1e-5f);
    }
}

TEST_F(SliceMeshTest, HashSequenceSkipsUnchangedWorkAndRestoresOnce) {
    // Each step: what the caller holds, whether it skips, and what the call must do.
    SliceHash sliced = slice({});
    ASSERT_TRUE(sliced.IsValid());
    ASSERT_NE(sliced, SliceUtility::SkipVertHash);
    EXPECT_FLOAT_EQ(modified.vertices()[0].x, 1.6f);

    markModified();
    EXPECT_EQ(slice(sliced), sliced) << "same inputs, same hash";
    EXPECT_TRUE(modifiedIsMarked()) << "an unchanged slice writes nothing";

    // The hash held is not the sentinel, so switching skipping on copies the source back once; the
    // sentinel returned then marks the mesh as restored.
    EXPECT_EQ(slice(sliced, true), SliceUtility::SkipVertHash);
    EXPECT_EQ(modified.vertices(), source.vertices()) << "turning skipping on restores";

    markModified();
    EXPECT_EQ(slice(SliceUtility::SkipVertHash, true), SliceUtility::SkipVertHash);
    EXPECT_TRUE(modifiedIsMarked()) << "already restored: nothing written";

    EXPECT_EQ(slice(SliceUtility::SkipVertHash), sliced);
    EXPECT_FLOAT_EQ(modified.vertices()[0].x, 1.6f) << "turning skipping off slices again";

    SliceHash bigger = slice(sliced, false, {3, 1, 1});
    EXPECT_NE(bigger, sliced);
    EXPECT_FLOAT_EQ(modified.vertices()[0].x, 2.6f);
}

// The hash is saved with a scene, so it takes no mesh version; the slicing components compare
// the source's version beside it to notice the other edits.
TEST_F(SliceMeshTest, OnlyTheFirstSourceVertexCountsAsAContentChange) {
    SliceHash first = slice({});
    setSource({{0.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.1f, -1, 1}});
    EXPECT_EQ(slice(first), first) << "a change past the first vertex is not noticed";
    // 0.6 and 0.6004 both quantise to 600, whereas 0.61 gives 610.
    setSource({{0.6004f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.1f, -1, 1}});
    EXPECT_EQ(slice(first), first) << "nor one below the quantisation step";
    setSource({{0.61f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.1f, -1, 1}});
    EXPECT_NE(slice(first), first);
}

TEST_F(SliceMeshTest, EveryInputChangesTheHash) {
    SliceHash base = slice({});
    Aabb sliced{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    auto with = [&](const Aabb& completeBounds, const Aabb& slicedBounds, Vec3 size) {
        return SliceUtility::SliceVerts(source, modified, *child, size, *root, completeBounds,
                                        slicedBounds, false, base);
    };
    EXPECT_EQ(with(unitBounds, sliced, {2, 1, 1}), base);
    EXPECT_NE(with(unitBounds, sliced, {2, 1, 1.5f}), base);
    EXPECT_NE(with({{0, 0, 0}, {1, 2, 1}}, sliced, {2, 1, 1}), base);
    EXPECT_NE(with(unitBounds, {{0, 0, 0}, {0.5f, 0.5f, 0.6f}}, {2, 1, 1}), base);
    EXPECT_NE(with(unitBounds, {{0, 0.1f, 0}, {0.5f, 0.5f, 0.5f}}, {2, 1, 1}), base);
    // The sliced centre stays and the unitBounds one moves: only the offset between them changed.
    EXPECT_NE(with({{0, 0.1f, 0}, {1, 1, 1}}, sliced, {2, 1, 1}), base);
    child->setLocalPosition({0, 0, 0.01f});
    EXPECT_NE(with(unitBounds, sliced, {2, 1, 1}), base);
    // Put back so that the next check differs from base in the mesh alone.
    child->setLocalPosition({0, 0, 0});
    Mesh other;
    other.setVertices(source.vertices());
    EXPECT_NE(SliceUtility::SliceVerts(other, modified, *child, {2, 1, 1}, *root, unitBounds,
                                       sliced, false, base),
              base)
        << "the mesh's identity, not its content, is hashed";
}

TEST_F(SliceMeshAlwaysTest, WithoutSkippingEveryCallWrites) {
    ASSERT_FALSE(SlicerConfiguration::SkipUnmodifiedSlices());
    SliceHash sliced = slice({});
    markModified();
    // The hash comes back unchanged, yet the mesh is written: the setting affects the work done
    // and not the value returned.
    EXPECT_EQ(slice(sliced), sliced);
    EXPECT_FLOAT_EQ(modified.vertices()[0].x, 1.6f);
    slice(sliced, true);
    markModified();
    EXPECT_EQ(slice(SliceUtility::SkipVertHash, true), SliceUtility::SkipVertHash);
    EXPECT_EQ(modified.vertices(), source.vertices());
}

TEST_F(SliceMeshTest, SlicingLeavesBoundsAndNormalsAlone) {
    std::vector<Vec3> normals(3, Vec3(0, 1, 0));
    modified.setNormals(normals);
    Aabb before = modified.bounds();
    slice({});
    // Vertex 0 has moved from 0.6 to 1.6 on x, so a caller that needs bounds to match the sliced
    // shape must update them itself.
    EXPECT_EQ(modified.bounds(), before);
    EXPECT_EQ(modified.normals(), normals);
}

TEST_F(SliceMeshTest, MeshFormAgreesWithThePointFormOnPlanesAndDegenerateSlices) {
    // Points on and next to the slice planes, the faces and the centre, on every axis, in a
    // mesh long enough for the array loop's wide paths as well as its tail.
    struct Case {
        const char* what;
        float e, s, k;
    };
    const Case cases[] = {
        {"worked example", 1, 0.5f, 2},   {"slices 1", 1, 1, 3},  {"slices 0", 1, 0, 2},
        {"negative slices", 1, -0.5f, 2}, {"size 0", 1, 0.5f, 0},
    };
    // These lie one float step outside each plane, next to the points on the planes, which belong
    // to the outer bands.
    const float below = std::nextafter(-0.5f, -1.0f);
    const float above = std::nextafter(0.5f, 1.0f);
    const float coordinates[] = {-1, -0.5f, below, -0.49f, 0, 0.25f, 0.5f, above, 0.6f, 1, -0.75f};
    const size_t n = std::size(coordinates);
    std::vector<Vec3> positions(75);
    // The shifts by 3 and 7 give the axes of one vertex different values, so mixed-up axes would
    // show.
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = {coordinates[i % n], coordinates[(i + 3) % n], coordinates[(i + 7) % n]};
    setSource(positions);
    const Mat4 identity(1.0f);
    for (const Case& c : cases) {
        Aabb completeBounds{{0, 0, 0}, Vec3(c.e)};
        Aabb slicedBounds{{0, 0, 0}, Vec3(c.s)};
        SliceUtility::SliceVerts(source, modified, *child, Vec3(c.k), *root, completeBounds,
                                 slicedBounds, false, {});
        for (size_t i = 0; i < positions.size(); ++i) {
            Vec3 expected = SliceUtility::SliceVector(positions[i], identity, Vec3(c.k), Vec3(0),
                                                      Vec3(c.e), Vec3(c.s));
            ASSERT_EQ(modified.vertices()[i], expected) << c.what << ", vertex " << i;
        }
    }
    // This relies on the size 0 case being last in the table, as the mesh still holds its result.
    // Vertex 1 has x = -0.5, on the low plane: (0 - 0) - (-1 + 0.5) = 0.5.
    EXPECT_FLOAT_EQ(modified.vertices()[1].x, 0.5f) << "size 0: the low plane passes the centre";
}

TEST_F(SliceMeshTest, MeshWithoutVerticesSlicesToNothing) {
    setSource({});
    // There is no first vertex to take into the hash, yet the result must be valid so that the
    // next call can recognise unchanged inputs.
    SliceHash hash = slice({});
    EXPECT_TRUE(hash.IsValid());
    EXPECT_EQ(modified.vertexCount(), 0);
    EXPECT_EQ(slice(hash), hash);
    EXPECT_EQ(slice(hash, true), SliceUtility::SkipVertHash);
}

namespace {

// The band formula, evaluated plainly for one coordinate.
float bandReference(float a, float c, float e, float s, float k) {
    // The low side is tested first and includes its plane. For s = 0 the two outer bands take
    // every number, so the division below never sees a zero width; for a negative s the points
    // between the swapped planes go to the low side.
    if (a <= c - s)
        return (c - e * k) - ((c - e) - a);
    if (a >= c + s)
        return (c + e * k) - ((c + e) - a);
    float t = (a - (c - s)) / ((c + s) - (c - s));
    t = std::min(std::max(t, 0.0f), 1.0f);
    float low = c - s * k;
    float high = c + s * k;
    return low + (high - low) * t;
}

// glm's m[column][row] indexing applies, and the bottom row is ignored. Float sums depend on their
// grouping, so the brackets matter to the exact comparison in the random tests.
Vec3 mapPoint(const Mat4& m, Vec3 p) {
    Vec3 r;
    for (int row = 0; row < 3; ++row)
        r[row] = ((m[0][row] * p.x + m[1][row] * p.y) + m[2][row] * p.z) + m[3][row];
    return r;
}

} // namespace

class RandomMeshTest : public SliceMeshTest {
protected:
    // Slices `count` random vertices under a rotated, scaled, moved child and compares each with
    // the band formula evaluated plainly.
    void expectTheBandFormula(size_t count) {
        root->setLocalPosition({0.5f, -1, 2});
        root->setLocalEulerAngles({10, 20, 30});
        child->setLocalPosition({0.3f, 0.2f, -0.4f});
        child->setLocalEulerAngles({35, -50, 15});
        child->setLocalScale({1.5f, 0.7f, 2.0f});

        // The fixed seed gives the same vertices on each run with the same standard library, so a
        // failing vertex number can be looked up again.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f);
        std::vector<Vec3> positions(count);
        for (Vec3& p : positions)
            p = {coordinate(random), coordinate(random), coordinate(random)};
        setSource(positions);

        const Aabb completeBounds{{0.1f, -0.2f, 0.3f}, {1.7f, 1.2f, 2.1f}};
        const Aabb slicedBounds{{0.25f, -0.3f, 0.3f}, {0.8f, 0.6f, 0.0f}}; // slices 0 on z
        const Vec3 size{2.5f, 0.6f, 1.3f};
        SliceUtility::SliceVerts(source, modified, *child, size, *root, completeBounds,
                                 slicedBounds, false, {});

        Mat4 toRoot = MatrixUtility::BuildTransformMatrix(*child, *root);
        Mat4 back = glm::inverse(toRoot);
        // The offset is a root-space distance: added along the root axes as they run in the
        // mesh's space, the columns of the inverse.
        Vec3 offset = slicedBounds.center - completeBounds.center;
        Vec3 d = Vec3(back[0]) * offset.x + Vec3(back[1]) * offset.y + Vec3(back[2]) * offset.z;
        for (size_t i = 0; i < positions.size(); ++i) {
            // The offset is added in the mesh's space before mapping and not in root space after
            // it; the two agree on paper but can round differently.
            Vec3 p = mapPoint(toRoot, positions[i] + d);
            Vec3 q;
            for (int axis = 0; axis < 3; ++axis)
                q[axis] =
                    bandReference(p[axis], slicedBounds.center[axis], completeBounds.extents[axis],
                                  slicedBounds.extents[axis], size[axis]);
            Vec3 expected = mapPoint(back, q);
            ASSERT_EQ(modified.vertices()[i], expected) << "vertex " << i;
        }
    }
};

TEST_F(RandomMeshTest, RandomMeshUnderARotatedScaledMovedChildMatchesTheBandFormula) {
    expectTheBandFormula(1037); // not a multiple of any vector width
}

// A scanned model's size: sliced on the threads of the pool, with the same results.
TEST_F(RandomMeshTest, MeshLargeEnoughForThreadsMatchesTheBandFormula) {
    expectTheBandFormula(5 * BandSlicer::minPointsPerThread + 1037);
}

struct ZeroScaleCase {
    const char* name;
    Vec3 childScale;
    Vec3 rootParentScale;
};

class ZeroScaleTest : public SliceMeshTest, public ::testing::WithParamInterface<ZeroScaleCase> {};

// A zero scale leaves a matrix on the way between the child's and the root's spaces without an
// inverse, and dividing by its zero determinant would give infinities or not-a-number. Both the
// mesh form and the box form have to cope with that.
TEST_P(ZeroScaleTest, MeshUnderAnObjectScaledToZeroSlicesToFinitePositions) {
    const ZeroScaleCase& c = GetParam();
    Transform& above = engine().world().createObject("Above")->transform();
    above.setLocalScale(c.rootParentScale);
    root->setParent(&above, false);
    child->setLocalEulerAngles({0, 30, 0});
    child->setLocalScale(c.childScale);
    Aabb sliced{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    SliceUtility::SliceVerts(source, modified, *child, {2, 3, 1}, *root, unitBounds, sliced, false,
                             {});
    for (const Vec3& v : modified.vertices())
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name;
    Aabb box = SliceUtility::SliceVerts(Aabb{{0, 0, 0}, {1, 1, 1}}, *child, {2, 3, 1}, *root,
                                        unitBounds, sliced);
    // A sum containing an infinity or not-a-number cannot come out finite, so one test covers the
    // six numbers.
    EXPECT_TRUE(std::isfinite(box.center.x + box.center.y + box.center.z + box.extents.x +
                              box.extents.y + box.extents.z))
        << c.name;
}

// GoogleTest needs the name suffixes to be unique and free of spaces, which the name fields have
// to respect.
INSTANTIATE_TEST_SUITE_P(Objects, ZeroScaleTest,
                         ::testing::Values(ZeroScaleCase{"Child", {1, 0, 1}, {1, 1, 1}},
                                           ZeroScaleCase{"ChildEverywhere", {0, 0, 0}, {1, 1, 1}},
                                           ZeroScaleCase{"AboveTheRoot", {1, 1, 1}, {0, 1, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SliceMeshTest, CollapsedAxisKeepsTheSliceOnTheOthers) {
    child->setLocalScale({1, 0, 1});
    Aabb sliced{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    SliceUtility::SliceVerts(source, modified, *child, {2, 1, 1}, *root, unitBounds, sliced, false,
                             {});
    Mat4 toRoot = MatrixUtility::BuildTransformMatrix(*child, *root);
    for (size_t i = 0; i < source.vertices().size(); ++i) {
        Vec3 shown = mapPoint(toRoot, modified.vertices()[i]);
        // The comparison is made in root space, because the child flattens y to 0 and mesh-space
        // heights cannot be recovered from there. This form of SliceVector takes a point already
        // in root space. y is left out of the checks for the same reason.
        Vec3 wanted = SliceUtility::SliceVector(mapPoint(toRoot, source.vertices()[i]), {2, 1, 1},
                                                unitBounds, sliced);
        EXPECT_NEAR(shown.x, wanted.x, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(shown.z, wanted.z, 1e-5f) << "vertex " << i;
    }
}

TEST_F(SliceMeshTest, UnreadableMeshIsAnErrorNamingIt) {
    modified.upload(false);
    try {
        slice({});
        FAIL() << "slicing into an unreadable mesh was accepted";
    } catch (const UnreadableMeshError& e) {
        EXPECT_EQ(e.paramName(), "modifiedMesh");
    }
}
