// A frame is built on the processor alone (no display needed): renderers sharing a mesh and a
// material batch into one instanced draw whatever their property blocks, what lies outside the
// view is culled, transparent slots come back to front, a kind derived from a renderer's is
// drawn as that renderer.

#include "platform/gl/FrameBuilder.h"
#include "platform/core/ComponentKind.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "support/EngineFixture.h"

namespace {

/// A renderer of a kind of its own, derived from MeshRenderer's.
class TintedRenderer : public MeshRenderer {
public:
    DECLARE_COMPONENT()
};

const ComponentKind& TintedRenderer::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<TintedRenderer>("TintedRenderer").base(MeshRenderer::staticKind());
    return kind;
}

class FrameBuilding : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().world().createObject("Camera")->addComponent<Camera>();
        sphere_ = engine().world().adopt(ProceduralMeshes::sphere());
    }
    Material& material(bool transparent = false) {
        Material* m = engine().world().adopt(std::make_unique<Material>());
        m->setTransparent(transparent);
        return *m;
    }
    template <class Renderer = MeshRenderer>
    Renderer& ball(Vec3 position, Material& m) {
        GameObject* object = engine().world().createObject("Ball");
        object->transform().setPosition(position);
        object->addComponent<MeshFilter>()->setSharedMesh(sphere_);
        auto* renderer = object->addComponent<Renderer>();
        renderer->setSharedMaterial(&m);
        return *renderer;
    }

    Mesh* sphere_ = nullptr;
    FrameBuilder builder_;
};

} // namespace

TEST_F(FrameBuilding, BallsSharingMeshAndMaterialAreOneBatchWithTheirOwnColours) {
    Material& shared = material();
    Material& other = material();
    for (int i = 0; i < 150; ++i) {
        MaterialPropertyBlock block;
        block.setColor("_Color", {i / 150.0f, 0, 0, 1});
        ball({(i % 15) - 7.0f, (i / 15) - 5.0f, 30}, shared).setPropertyBlock(block, 0);
    }
    ball({0, 0, 10}, other);
    builder_.build(1.0f);
    ASSERT_EQ(builder_.opaque().size(), 2u);
    const MeshBatch& balls =
        builder_.opaque()[0].material == &shared ? builder_.opaque()[0] : builder_.opaque()[1];
    EXPECT_EQ(balls.count, 150u);
    std::vector<float> reds;
    for (uint32_t i = balls.first; i < balls.first + balls.count; ++i)
        reds.push_back(builder_.instances()[i].color.r);
    std::sort(reds.begin(), reds.end());
    EXPECT_FLOAT_EQ(reds[75], 75 / 150.0f) << "each instance keeps its block's colour";
}

TEST_F(FrameBuilding, ARendererOfADerivedKindIsDrawnAsAMeshRenderer) {
    Material& shared = material();
    ball({0, 0, 10}, shared);
    ball<TintedRenderer>({1, 0, 10}, shared);
    builder_.build(1.0f);
    ASSERT_EQ(builder_.opaque().size(), 1u);
    EXPECT_EQ(builder_.opaque()[0].count, 2u);
}

TEST_F(FrameBuilding, RenderersOutsideTheViewAreCulled) {
    Material& shared = material();
    ball({0, 0, 5}, shared);
    ball({0, 0, -5}, shared);   // behind
    ball({50, 0, 5}, shared);   // far to the side
    ball({0, 0, 2000}, shared); // past the far plane
    ball({0, 0, 0.1f}, shared); // around the camera: partly in view
    builder_.build(1.0f);
    ASSERT_EQ(builder_.opaque().size(), 1u);
    EXPECT_EQ(builder_.opaque()[0].count, 2u);
    EXPECT_EQ(builder_.culled(), 3);
}

TEST_F(FrameBuilding, TransparentSlotsComeBackToFrontAfterTheOpaqueOnes) {
    Material& glass = material(true);
    ball({0, 0, 4}, glass);
    ball({0, 0, 9}, glass);
    ball({0, 0, 6}, material(true));
    ball({0, 0, 3}, material());
    builder_.build(1.0f);
    ASSERT_EQ(builder_.transparent().size(), 3u);
    std::vector<float> depths;
    for (const MeshBatch& batch : builder_.transparent())
        depths.push_back(builder_.instances()[batch.first].model[3].z);
    EXPECT_EQ(depths, (std::vector<float>{9, 6, 4}));
    EXPECT_EQ(builder_.opaque().size(), 1u);
}
