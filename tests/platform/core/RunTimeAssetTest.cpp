/*
 * Checks how long assets made by code live. The world takes ownership of an adopted asset, and the
 * tests hold plain handles that turn empty once it is gone. An asset ends by a queued destroy,
 * with the scene it was made in, or, for a material instance, with its renderer.
 */
#include "support/SceneFixture.h"

#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// Assets made by code belong to the scene they were made in.
class RunTimeAssetTest : public SceneFixture {
protected:
    void SetUp() override {
        // Two scenes, so that a test can leave one by its index and see what goes with it.
        start({{"scenes/first.json", R"({"objects": [{"name": "A"}]})"},
               {"scenes/second.json", R"({"objects": [{"name": "B"}]})"}});
        engine().scenes().open(0);
    }

    Ref<Mesh> makeMesh() { return Ref<Mesh>(engine().world().adopt(std::make_unique<Mesh>())); }
};

} // namespace

TEST_F(RunTimeAssetTest, DestroyTakesAnAdoptedAssetAtTheEndOfTheFrame) {
    Ref<Mesh> mesh = makeMesh();
    engine().world().destroy(*mesh);
    EXPECT_TRUE(mesh) << "destruction waits for the end of the frame";
    engine().step(frame);
    EXPECT_FALSE(mesh);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 0u);
}

TEST_F(RunTimeAssetTest, AssetsGoWithTheirSceneUnlessKept) {
    Ref<Mesh> released = makeMesh();
    Ref<Mesh> kept = makeMesh();
    engine().world().keepAcrossLoads(*kept);

    // A request is carried out during the next step, so the handles are read after it.
    engine().scenes().request(1);
    engine().step(frame);

    EXPECT_FALSE(released);
    EXPECT_TRUE(kept);
    Ref<Mesh> second = makeMesh();
    engine().scenes().request(0);
    engine().step(frame);
    EXPECT_FALSE(second) << "an asset made in the second scene goes with it";
}

TEST_F(RunTimeAssetTest, AMaterialInstanceGoesWithItsRenderer) {
    Ref<Material> shared(engine().world().adopt(std::make_unique<Material>()));
    GameObject* object = engine().world().createObject("Ball");
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->setSharedMaterial(shared.get());

    // Asking for the renderer's own material gives it an instance apart from the shared one. The
    // shared material belongs to the scene, which stays open, and so outlives the renderer.
    Ref<Material> instance(renderer->material());
    ASSERT_TRUE(instance);
    EXPECT_NE(instance.get(), shared.get());
    engine().world().destroy(*object);
    engine().step(frame);

    EXPECT_FALSE(instance);
    EXPECT_TRUE(shared);
}

TEST_F(RunTimeAssetTest, AnAssetTheWorldDoesNotOwnIsRefusedWithAnError) {
    // This mesh lives on the stack, so the world must not delete it.
    Mesh local;
    local.setName("Local");
    engine().world().destroy(local);
    engine().step(frame);

    // Stops the test when nothing was logged, since back() needs a list that is not empty.
    ASSERT_EQ(engine().log().count(Log::Level::Error), 1u);
    EXPECT_NE(engine().log().entries().back().message.find("\"Local\""), std::string::npos);
}
