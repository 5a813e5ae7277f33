/*
 * Slices the texture coordinates of a four-vertex quad and checks both what is written to a second
 * mesh and the hash that comes back. A test changes the shared meshes, texture or materials, calls
 * slice(), then reads the result through modifiedUvs(). `modified` starts with positions but no
 * coordinates; some tests plant values such as (9, 9) in it, so that restoring can be told from
 * leaving it alone. Hashes are handed back as `previous` to reach the branches that depend on the
 * last slice.
 */
#include "slicer/core/SliceUtility.h"

#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/core/SlicerFixture.h"
#include "slicer/core/TempCollections.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace slicer;

namespace {

const std::vector<Vec2> quadUvs{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Three different sizes, so a mixed-up axis shows: the corner (1, 1) must become (2, 3), and a 5
// would mean y was used.
const Vec3 testSize{2, 5, 3};

class SliceUvsTest : public SlicerFixture {
protected:
    SliceUvsTest() {
        std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        source.setVertices(positions);
        source.setUVs(0, quadUvs);
        std::vector<int32_t> triangles{0, 1, 2, 2, 1, 3};
        source.setTriangles(triangles);
        modified.setVertices(positions);
        material.setMainTexture(&texture);
        renderer = engine().world().createObject("Quad")->addComponent<MeshRenderer>();
        // One material for the quad's one submesh; a test that adds submeshes has to set as many
        // materials, or the slice only restores the coordinates.
        renderer->setSharedMaterial(&material);
    }

    SliceHash slice(SliceHash previous = {}, bool skip = false, Vec3 k = testSize) {
        return SliceUtility::SliceUvs(source, modified, *renderer, *child, k, skip, previous);
    }
    std::vector<Vec2> modifiedUvs(int channel = 0) const {
        std::vector<Vec2> uvs;
        modified.getUVs(channel, uvs);
        return uvs;
    }

    Mesh source;
    Mesh modified;
    Texture texture;
    Material material;
    MeshRenderer* renderer = nullptr;
};

class SliceUvsAlwaysTest : public SliceUvsTest {
protected:
    SliceUvsAlwaysTest() {
        writeSettings(R"({"SkipUnmodifiedSlices": false})");
        // The base constructor has already loaded the settings, before this file was written, so
        // they are loaded again here.
        SlicerConfiguration::LoadConfiguration();
    }
};

} // namespace

TEST_F(SliceUvsTest, RepeatingTextureScalesUByXAndVByZ) {
    SliceHash hash = slice();
    EXPECT_TRUE(hash.IsValid());
    EXPECT_EQ(modifiedUvs(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 3}, {2, 3}}));
    // Scaling the result of the first call again would give (4, 9) at the last corner.
    EXPECT_EQ(slice(), hash) << "same inputs, same hash";
    EXPECT_EQ(modifiedUvs(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 3}, {2, 3}}))
        << "the coordinates come from the source every time";
    texture.setWrapMode(WrapMode::Mirror);
    EXPECT_NE(slice(), hash) << "the wrap mode is hashed";
    EXPECT_EQ(modifiedUvs(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 3}, {2, 3}}));
    EXPECT_TRUE(TempCollections::Materials.empty()) << "no material is left to dangle";
}

// Scaling needs a main texture whose two axes share a repeating mode: Repeat with Mirror is left
// unscaled, although either mode on both axes scales.
TEST_F(SliceUvsTest, TexturesThatDoNotRepeatAlikeKeepTheirCoordinates) {
    struct Case {
        const char* what;
        WrapMode u;
        WrapMode v;
        bool hasTexture;
    };
    const Case cases[] = {
        {"clamp", WrapMode::Clamp, WrapMode::Clamp, true},
        {"mirror once", WrapMode::MirrorOnce, WrapMode::MirrorOnce, true},
        {"repeat u, mirror v", WrapMode::Repeat, WrapMode::Mirror, true},
        {"no main texture", WrapMode::Repeat, WrapMode::Repeat, false},
    };
    for (const Case& c : cases) {
        std::vector<Vec3> wide{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        source.setUVs(0, std::span<const Vec3>(wide)); // three components in the source
        texture.setWrapModeU(c.u);
        texture.setWrapModeV(c.v);
        material.setMainTexture(c.hasTexture ? &texture : nullptr);
        slice();
        EXPECT_EQ(modifiedUvs(), quadUvs) << c.what;
        EXPECT_EQ(modified.uvDimension(0), 3) << c.what << ": written with its three components";
    }
}

TEST_F(SliceUvsTest, MaterialCountOtherThanSubmeshCountRestoresAndReturnsZero) {
    modified.setUVs(0, std::vector<Vec2>(4, Vec2(9, 9)));
    // Two materials against one submesh. The planted (9, 9) must give way to the source's values,
    // so an invalid hash does not mean that nothing was written.
    renderer->setSharedMaterials({&material, &material});
    EXPECT_FALSE(slice().IsValid());
    EXPECT_EQ(modifiedUvs(), quadUvs);
}

TEST_F(SliceUvsTest, OnlyTriangleSubmeshesAreScaledAndChannelsZeroToSixAreWritten) {
    std::vector<Vec3> positions(6, Vec3(0));
    source.setVertices(positions);
    modified.setVertices(positions);
    std::vector<Vec2> uvs{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    source.setUVs(0, uvs);
    source.setUVs(1, uvs);
    source.setUVs(7, uvs);
    source.setSubMeshCount(2);
    std::vector<int32_t> triangle{0, 1, 2};
    // Vertex 3 belongs to no submesh and 4 and 5 only to the line, so just 0 to 2 go from (1, 1)
    // to (2, 3).
    std::vector<int32_t> line{4, 5};
    source.setIndices(0, triangle, Topology::Triangles);
    source.setIndices(1, line, Topology::Lines);
    renderer->setSharedMaterials({&material, &material});
    modified.setUVs(7, std::vector<Vec2>(6, Vec2(7, 7)));

    slice();
    std::vector<Vec2> expected{{2, 3}, {2, 3}, {2, 3}, {1, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(modifiedUvs(0), expected);
    EXPECT_EQ(modifiedUvs(1), expected);
    EXPECT_EQ(modifiedUvs(7), std::vector<Vec2>(6, Vec2(7, 7))) << "channel 7 is left alone";
}

TEST_F(SliceUvsTest, VertexSharedByTwoScaledSubmeshesIsScaledOnce) {
    source.setSubMeshCount(2);
    std::vector<int32_t> first{0, 1, 2};
    // Vertices 1 and 2 are in both submeshes; scaled once for each, they would end at (4, 0) and
    // (0, 9).
    std::vector<int32_t> second{1, 2, 3};
    source.setIndices(0, first, Topology::Triangles);
    source.setIndices(1, second, Topology::Triangles);
    renderer->setSharedMaterials({&material, &material});
    slice();
    EXPECT_EQ(modifiedUvs(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 3}, {2, 3}}));
}

TEST_F(SliceUvsTest, VertexOnlyALineUsesKeepsItsCoordinatesInsideATrianglesRange) {
    source.setSubMeshCount(2);
    // Indices 0 to 3 span vertex 2 without using it, so it keeps (0, 1); vertex 3 is scaled, as
    // the triangle uses it too.
    std::vector<int32_t> triangle{0, 1, 3};
    std::vector<int32_t> line{2, 3};
    source.setIndices(0, triangle, Topology::Triangles);
    source.setIndices(1, line, Topology::Lines);
    renderer->setSharedMaterials({&material, &material});
    slice();
    EXPECT_EQ(modifiedUvs(), (std::vector<Vec2>{{0, 0}, {2, 0}, {0, 1}, {2, 3}}));
}

TEST_F(SliceUvsTest, ChannelsOfThreeAndFourComponentsKeepThem) {
    source.setUVs(1, std::vector<Vec3>{{0, 0, 7}, {1, 0, 7}, {0, 1, 7}, {1, 1, 7}});
    source.setUVs(2, std::vector<Vec4>{{1, 1, 5, 6}, {1, 1, 5, 6}, {1, 1, 5, 6}, {1, 1, 5, 6}});
    slice();
    ASSERT_EQ(modified.uvDimension(1), 3);
    ASSERT_EQ(modified.uvDimension(2), 4);
    std::vector<Vec3> three;
    std::vector<Vec4> four;
    modified.getUVs(1, three);
    modified.getUVs(2, four);
    // Only the first two components are scaled: (1, 1, 7) becomes (2, 3, 7).
    EXPECT_EQ(three[3], Vec3(2, 3, 7));
    EXPECT_EQ(four[0], Vec4(2, 3, 5, 6));
}

TEST_F(SliceUvsTest, SubmeshBeyondTheChannelIsAnIndexError) {
    // Two coordinates for triangles that index up to vertex 3: index 2 is already out of range.
    source.setUVs(0, std::vector<Vec2>{{0, 0}, {1, 0}});
    EXPECT_THROW(slice(), std::out_of_range);
}

TEST_F(SliceUvsTest, SkippingRestoresOnceThenLeavesTheCoordinates) {
    SliceHash scaled = slice();
    // The previous hash is not SkipUvHash, so this call restores; the next one passes SkipUvHash
    // and must leave the planted (9, 9).
    EXPECT_EQ(slice(scaled, true), SliceUtility::SkipUvHash);
    EXPECT_EQ(modifiedUvs(), quadUvs);
    modified.setUVs(0, std::vector<Vec2>(4, Vec2(9, 9)));
    EXPECT_EQ(slice(SliceUtility::SkipUvHash, true), SliceUtility::SkipUvHash);
    EXPECT_EQ(modifiedUvs(), std::vector<Vec2>(4, Vec2(9, 9)));
    EXPECT_EQ(slice(SliceUtility::SkipUvHash), scaled) << "turning skipping off scales again";
}

TEST_F(SliceUvsAlwaysTest, SkippingRestoresEveryTimeWithoutSkippingUnmodifiedSlices) {
    modified.setUVs(0, std::vector<Vec2>(4, Vec2(9, 9)));
    // The same call that leaves (9, 9) alone under the default settings restores here, because the
    // shortcut for unmodified slices is off.
    EXPECT_EQ(slice(SliceUtility::SkipUvHash, true), SliceUtility::SkipUvHash);
    EXPECT_EQ(modifiedUvs(), quadUvs);
}
