// The renderer draws what the scene model holds: meshes under the main camera in their
// material's or property block's colour, batched, transparent surfaces blended over opaque ones,
// meshes uploaded only when they change, particles in their colour.

#include "platform/render/ParticleSystem.h"
#include "support/RenderFixture.h"

namespace {

using SceneDraw = RenderFixture;

TEST_P(SceneDraw, ARedCubeInFrontOfTheCameraMakesTheCentrePixelRed) {
    addCamera();
    addRenderer({0, 0, 3}, addMaterial({1, 0, 0, 1}, Shading::Lit));
    FrameCapture::Picture picture = draw();
    EXPECT_EQ(picture.at(side / 2, side / 2), red) << "lit without a light: ambient white";
    EXPECT_EQ(picture.at(2, 2), black) << "the camera's background";

    // The cube stands at z = 3, so half a turn about y puts it behind the camera without moving
    // it. The centre then shows the background, which also proves that a second draw starts from a
    // cleared picture.
    Camera::main()->transform().setEulerAngles({0, 180, 0});
    EXPECT_EQ(draw().at(side / 2, side / 2), black) << "behind the camera";
}

TEST_P(SceneDraw, APropertyBlockColourWinsOverTheSharedMaterialAndSharersBatch) {
    addCamera();
    Material& shared = addMaterial({0, 1, 0, 1});
    MeshRenderer& left = addRenderer({-1.5f, 0, 5}, shared);
    MeshRenderer& right = addRenderer({1.5f, 0, 5}, shared);
    addRenderer({0, 0, 5}, shared);
    MaterialPropertyBlock block;
    block.setColor("_Color", {1, 0, 0, 1});
    left.setPropertyBlock(block, 0);
    // The block that the left cube has already taken is changed here for the right one. Red on the
    // left below therefore holds only if each renderer keeps the values as they were when it was
    // given them.
    block.setVector("_Color", {0, 0, 1, 1});
    right.setPropertyBlock(block, 0);

    FrameCapture::Picture picture = draw();
    EXPECT_EQ(picture.at(side / 2 - 50, side / 2), red);
    EXPECT_EQ(picture.at(side / 2 + 50, side / 2), 0x0000ffffu);
    EXPECT_EQ(picture.at(side / 2, side / 2), 0x00ff00ffu) << "no block: the material's colour";
    EXPECT_EQ(renderer().stats().drawCalls, 1) << "one mesh, one material: one instanced call";
}

TEST_P(SceneDraw, TransparentSurfacesBlendOverOpaqueOnesFarthestFirst) {
    addCamera();
    Material& glass = addMaterial({0, 0, 1, 0.5f});
    glass.setTransparent(true);
    Material& tint = addMaterial({0, 1, 0, 0.5f});
    tint.setTransparent(true);
    // The surfaces are added nearest first, so drawing them in the order of creation would fail.
    // Red, green, blue blended that way gives about (64, 64, 128), while farthest first gives (64,
    // 128, 64).
    addRenderer({0, 0, 2}, tint);
    addRenderer({0, 0, 4}, glass);
    addRenderer({0, 0, 6}, addMaterial({1, 0, 0, 1}));
    uint32_t pixel = draw().at(side / 2, side / 2);
    // Red, then half blue over it, then half green over that.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 64, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xff), 128, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), 64, 2);
}

TEST_P(SceneDraw, AMeshIsUploadedOnceAndItsPositionsAloneWhenOnlyTheyChange) {
    addCamera();
    Mesh& mesh = *engine().world().adopt(ProceduralMeshes::cube());
    addRenderer({0, 0, 3}, addMaterial({1, 0, 0, 1}), &mesh);
    draw();
    draw();
    const MeshCache& meshes = renderer().meshes();
    EXPECT_EQ(meshes.fullUploads(), 1);

    for (Vec3& vertex : mesh.editVertices())
        vertex *= 0.1f;
    // The counters alone would not show that the new positions reached the picture; this pixel, 20
    // to the right of the centre, does.
    EXPECT_EQ(draw().at(side / 2 + 20, side / 2), black) << "the shrunk cube is drawn";
    EXPECT_EQ(meshes.fullUploads(), 1);
    EXPECT_EQ(meshes.positionUploads(), 1);

    // One normal for each of the cube's 24 vertices. Normals are not covered by a positions-only
    // upload, so the full count goes from 1 to 2.
    mesh.setNormals(std::vector<Vec3>(24, Vec3(0, 0, -1)));
    draw();
    EXPECT_EQ(meshes.fullUploads(), 2);
}

TEST_P(SceneDraw, AMeshUploadedWithoutItsDataStillDraws) {
    addCamera();
    Mesh& mesh = *engine().world().adopt(ProceduralMeshes::cube());
    addRenderer({0, 0, 3}, addMaterial({1, 0, 0, 1}), &mesh);
    // No draw has happened yet, so the renderer cannot fall back on a copy uploaded by an earlier
    // frame.
    mesh.upload(false);
    ASSERT_FALSE(mesh.isReadable());
    EXPECT_EQ(draw().at(side / 2, side / 2), red);
}

TEST_P(SceneDraw, ABurstShowsInItsStartColourAndFades) {
    addCamera();
    GameObject* burst = engine().world().createObject("Burst");
    // The object stays inactive while its fields are set, so that the burst starts with all of
    // them in place.
    burst->setActive(false);
    burst->transform().setPosition({0, 0, 4});
    auto* particles = burst->addComponent<ParticleSystem>();
    // Without gravity and at a low speed the particles are still around the centre pixel when the
    // first picture is taken.
    particles->gravityModifier = 0.0f;
    particles->startSpeed = 0.5f;
    particles->startSize = 0.5f;
    particles->burstCount = 50;
    particles->setStartColor({1, 0, 0, 1});
    burst->setActive(true);
    FrameCapture::Picture picture = draw();
    EXPECT_GT(picture.at(side / 2, side / 2) >> 24, 200u) << "red where the burst began";
    EXPECT_EQ(picture.at(side / 2, side / 2) & 0x00ffff00u, 0u);
    // No lifetime is set above, so this wait relies on the default one being over within 1.1
    // seconds.
    simulate(1.1f);
    EXPECT_EQ(draw().at(side / 2, side / 2), black) << "gone after its lifetime";
}

INSTANTIATE_ON_BOTH_CONTEXTS(SceneDraw);

} // namespace
