#pragma once
// A test fixture that draws through the real renderer into a 200 × 200 window: on OpenGL 3.3
// core, or on OpenGL ES 3.0 when the parameter says so. Without a display the test is skipped.
// Helpers build scenes in code and read back the pixels of the frame drawn.

#include "platform/core/GameObject.h"
#include "platform/gl/FrameCapture.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

using namespace platform;

class RenderFixture : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int side = 200;
    // Pixels as the captures hold them: 0xRRGGBBAA.
    static constexpr uint32_t red = 0xff0000ff;
    static constexpr uint32_t black = 0x000000ff;
    static constexpr uint32_t white = 0xffffffff;

    void SetUp() override {
        EngineFixture::SetUp();
        try {
            window_ = std::make_unique<GlWindow>(
                GlWindowOptions{"render test", side, side, gles(), true});
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << "no display for OpenGL (" << error.what() << ")";
        }
        renderer_ = std::make_unique<Renderer>(RendererOptions{
            gles(), std::filesystem::path(GAME_TEST_ASSETS) / "fonts/DejaVuSans.ttf"});
        engine().input().setScreenSize(window_->size());
        Camera::setScreenSize(window_->size());
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        EngineFixture::TearDown();
    }

    bool gles() const { return GetParam(); }
    Renderer& renderer() { return *renderer_; }

    /// Steps one frame, draws it and reads it back.
    FrameCapture::Picture draw() {
        engine().step(frame);
        Vec2 size = window_->drawableSize();
        renderer_->render(size, engine().input().screenSize());
        return FrameCapture::read(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    /// A camera at the origin looking along +z, with a black background.
    Camera& addCamera() {
        auto* camera = engine().world().createObject("Camera")->addComponent<Camera>();
        camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        return *camera;
    }
    Material& addMaterial(Rgba color, Shading shading = Shading::Unlit) {
        Material* material = engine().world().adopt(std::make_unique<Material>());
        material->setColor(color);
        material->setShading(shading);
        return *material;
    }
    Mesh& cubeMesh() {
        if (!cube_)
            cube_ = engine().world().adopt(ProceduralMeshes::cube());
        return *cube_;
    }
    /// A renderer of `mesh` (a cube by default) at `position`.
    MeshRenderer& addRenderer(Vec3 position, Material& material, Mesh* mesh = nullptr) {
        GameObject* object = engine().world().createObject("Shape");
        object->transform().setPosition(position);
        object->addComponent<MeshFilter>()->setSharedMesh(mesh ? mesh : &cubeMesh());
        auto* renderer = object->addComponent<MeshRenderer>();
        renderer->setSharedMaterial(&material);
        return *renderer;
    }
    /// A screen-space canvas of one unit per pixel.
    RectTransform& addCanvas() {
        GameObject* root =
            engine().world().createObject("Canvas", RectTransform::staticKind(), nullptr);
        root->addComponent<Canvas>();
        return static_cast<RectTransform&>(root->transform());
    }
    RectTransform& addElement(RectTransform& parent, Vec2 size) {
        GameObject* object =
            engine().world().createObject("Element", RectTransform::staticKind(), &parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.setSizeDelta(size);
        return rect;
    }

private:
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    Mesh* cube_ = nullptr;
};

/// "gl33" and "gles30" in test names.
inline std::string contextName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "gles30" : "gl33";
}

#define INSTANTIATE_ON_BOTH_CONTEXTS(suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Contexts, suite, ::testing::Bool(), contextName)
