/*
 * Checks how render data gets from authored files and scene text into live objects: materials,
 * textures and sprites through engine.assets(), and gradients, particle systems and trails through
 * a SceneReader. The fixture makes a temporary assets folder with one small PNG, and its tests
 * start their engines on that folder through options(). A file has to be written before the test
 * loads it. Gradient blending is first tested without an engine; a component made for the test
 * then shows a gradient being read from a scene and copied with its object. Refused input must end
 * in a SceneError.
 */
#include "platform/core/ComponentKind.h"
#include "platform/core/SceneError.h"
#include "platform/engine/Engine.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneReader.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

using namespace platform;

namespace {

class RenderAssetsTest : public ::testing::Test {
protected:
    RenderAssetsTest() {
        // stbi_write_png does not create folders, so "pictures" has to exist before the picture is
        // written.
        std::filesystem::create_directories(assets_.path() / "pictures");
        const unsigned char pixels[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                        255, 255, 255, 255, 0, 0,   0, 255, 9, 9, 9,   255};
        // The picture is 3 wide and 2 high with 4 bytes per pixel, so a row takes 3 * 4 = 12
        // bytes. Unequal sides let the tests notice a swapped width and height.
        stbi_write_png((assets_.path() / "pictures/tile.png").c_str(), 3, 2, 4, pixels, 3 * 4);
    }

    EngineOptions options() const {
        EngineOptions o;
        o.echoLog = false;
        o.assetsDir = assets_.path();
        return o;
    }
    void write(const std::string& path, const std::string& text) { assets_.write(path, text); }
    // Reads scene text straight into the engine's world, without a scene file. A SceneError from
    // build() or finish() passes on to the caller, which the refusal checks below rely on.
    std::vector<GameObject*> build(Engine& engine, const std::string& scene) {
        SceneReader reader(engine.world(), engine.kinds(), engine.assets(), "test scene");
        auto roots = reader.build(nlohmann::json::parse(scene), nullptr);
        reader.finish();
        return roots;
    }

    // Being a member, the folder exists before the constructor body writes into it, and it
    // outlives the engines that are local to the test bodies.
    TempDirectory assets_;
};

} // namespace

TEST_F(RenderAssetsTest, MaterialFileSetsColourTextureWrapModesAndShading) {
    // "wrapMode" sets both directions and "wrapModeV" then overrides the vertical one, so the
    // expected result is Mirror for U and Clamp for V.
    write("ball.json", R"({"color": [1, 0.5, 0, 1], "mainTexture": "pictures/tile.png",
                           "wrapMode": "mirror", "wrapModeV": "clamp", "shader": "unlit",
                           "transparent": true})");
    Engine engine(options());
    Material* material = engine.assets().load<Material>("ball.json");
    EXPECT_EQ(material->color(), (Rgba{1, 0.5f, 0, 1}));
    Texture* texture = material->mainTexture();
    ASSERT_NE(texture, nullptr);
    // Loading the same path again must give the same pointer: the material refers to the shared
    // texture and has no copy of its own.
    EXPECT_EQ(texture, engine.assets().load<Texture>("pictures/tile.png"));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->wrapModeU(), WrapMode::Mirror);
    EXPECT_EQ(texture->wrapModeV(), WrapMode::Clamp);
    EXPECT_EQ(material->shading(), Shading::Unlit);
    EXPECT_TRUE(material->isTransparent());
    // The duplicate belongs to the test, not to the assets, and must carry over the shading and
    // transparency read from the file.
    std::unique_ptr<Material> copy = material->duplicate();
    EXPECT_EQ(copy->shading(), Shading::Unlit);
    EXPECT_TRUE(copy->isTransparent());
}

TEST_F(RenderAssetsTest, BadMaterialFilesNameTheFileAndKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"color": [1, 0]})", "/color: expected an array of 4 numbers"},
        {R"({"color": [1, 1e39, 0, 1]})",
         "/color: expected an array of 4 numbers within the range"},
        {R"({"color": [1, 1e999, 0, 1]})", "bad.json:1:15: malformed JSON: the number 1e999"},
        {R"({"mainTexture": "pictures/none.png"})", "/mainTexture:"},
        {R"({"mainTexture": "pictures/tile.png", "wrapMode": "wrap"})", "/wrapMode: expected"},
        {R"({"wrapMode": "clamp"})", "/wrapMode: expected a \"mainTexture\""},
        {R"({"colour": [1, 1, 1, 1]})", "/colour: unknown key"},
        {R"({"shader": "shiny"})", "/shader: expected \"lit\" or \"unlit\""},
        {R"({"transparent": 1})", "/transparent: expected true or false"},
        {"{\"color\": [1, 1, 1, 1],\n oops}", "bad.json:2:"},
    };
    for (const Case& c : cases) {
        write("bad.json", c.text);
        // All cases reuse the name bad.json, so each gets a new engine that has not loaded that
        // path before.
        Engine engine(options());
        try {
            engine.assets().load<Material>("bad.json");
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SceneError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        }
    }
}

TEST_F(RenderAssetsTest, SpriteShowsTheWholePicture) {
    Engine engine(options());
    Sprite* sprite = engine.assets().load<Sprite>("pictures/tile.png");
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture(), engine.assets().load<Texture>("pictures/tile.png"));
    EXPECT_EQ(sprite->rect(), Vec4(0, 0, 3, 2));
    EXPECT_THROW(engine.assets().load<Sprite>("pictures/none.png"), SceneError);
}

TEST(Gradient, BlendsKeysAndHoldsTheEnds) {
    Gradient gradient;
    // The keys are given out of time order on purpose. At 0.625 the colour is (0.625 - 0.25) /
    // 0.75 = 0.5 of the way from red to blue, while alpha, with keys of its own, is 1 - 0.625 =
    // 0.375. Before 0.25 the colour stays red.
    gradient.setKeys({{{0, 0, 1, 1}, 1.0f}, {{1, 0, 0, 1}, 0.25f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    struct Case {
        float time;
        Rgba expected;
    };
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 1}},     {0.0f, {1, 0, 0, 1}},
        {0.25f, {1, 0, 0, 0.75f}}, {0.625f, {0.5f, 0, 0.5f, 0.375f}},
        {1.0f, {0, 0, 1, 0}},      {2.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Rgba color = gradient.evaluate(c.time);
        EXPECT_FLOAT_EQ(color.r, c.expected.r) << c.time;
        EXPECT_FLOAT_EQ(color.g, c.expected.g) << c.time;
        EXPECT_FLOAT_EQ(color.b, c.expected.b) << c.time;
        EXPECT_FLOAT_EQ(color.a, c.expected.a) << c.time;
    }
    // A gradient without any keys set evaluates to opaque white.
    EXPECT_EQ(Gradient().evaluate(0.3f), (Rgba{1, 1, 1, 1}));
}

namespace {

struct Tinted : Component {
    DECLARE_COMPONENT()
    Gradient gradient;
};

// The kind is built on the first call and lives until the program ends, so the returned reference
// stays valid for every engine it is added to.
const ComponentKind& Tinted::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Tinted>("Tinted").field("gradient", &Tinted::gradient);
    return kind;
}

} // namespace

TEST_F(RenderAssetsTest, GradientIsAnAuthoredFieldThatRoundTrips) {
    Engine engine(options());
    // The kind must be registered before build(), because the reader looks up "Tinted" in
    // engine.kinds().
    engine.kinds().add(Tinted::staticKind());
    auto roots = build(engine, R"({"objects": [{"id": "a", "name": "A", "components": [
        {"type": "Tinted", "gradient": {"colorKeys": [{"time": 0, "color": [1, 0, 0, 1]},
                                                      {"time": 1, "color": [0, 0, 1, 1]}],
                                        "alphaKeys": [{"time": 0.5, "alpha": 0.5}]}}]}]})");
    auto* tinted = roots[0]->getComponent<Tinted>();
    EXPECT_FLOAT_EQ(tinted->gradient.evaluate(0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(tinted->gradient.evaluate(0.5f).a, 0.5f);
    GameObject* copy = engine.scenes().instantiate(*roots[0]);
    EXPECT_EQ(copy->getComponent<Tinted>()->gradient, tinted->gradient);

    // A key time of 2 is refused when read from a scene, although evaluate() itself accepts a time
    // of 2 and holds the last key.
    EXPECT_THROW(build(engine, R"({"objects": [{"id": "b", "name": "B", "components": [
        {"type": "Tinted", "gradient": {"alphaKeys": [{"time": 2, "alpha": 1}]}}]}]})"),
                 SceneError);
    try {
        build(engine, R"({"objects": [{"id": "c", "name": "C", "components": [
            {"type": "Tinted", "gradient": {"colorKeys": 3}}]}]})");
        FAIL() << "a key list that is not an array was accepted";
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("\"colorKeys\" as an array of keys"),
                  std::string::npos)
            << error.what();
    }
}

// "Burst" is built inactive, so its system must wait for setActive(true) and stop again on
// setActive(false). "Idle" is active from the start and stays stopped only because of
// "playOnAwake": false.
TEST_F(RenderAssetsTest, ParticleSystemPlaysWhenItsObjectIsActivated) {
    Engine engine(options());
    auto roots = build(engine, R"({"objects": [
        {"id": "vfx", "name": "Burst", "active": false, "components": [
            {"type": "ParticleSystem", "startColor": [1, 0, 0, 1]},
            {"type": "TrailRenderer", "time": 0.5}]},
        {"id": "idle", "name": "Idle", "components": [
            {"type": "ParticleSystem", "playOnAwake": false}]}]})");
    auto* burst = roots[0]->getComponent<ParticleSystem>();
    EXPECT_EQ(burst->startColor(), (Rgba{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(roots[0]->getComponent<TrailRenderer>()->time(), 0.5f);
    EXPECT_FALSE(burst->isPlaying());
    burst->setStartColor({0, 1, 0, 1});
    roots[0]->setActive(true);
    EXPECT_TRUE(burst->isPlaying());
    roots[0]->setActive(false);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_FALSE(roots[1]->getComponent<ParticleSystem>()->isPlaying());
}
