#pragma once
// Draws the scene model with OpenGL (3.3 core or ES 3.0) into the current framebuffer: the main
// camera's view of every active mesh renderer (opaque, then transparent back to front), the
// particles and trails, world-space canvases, then the screen-space canvases over everything.
// Each frame is built on the processor first (FrameBuilder, UiBuilder) and then handed to
// OpenGL; the stats tell the two apart. Needs a current context; while it exists, mesh uploads
// fill its buffers.

#include "platform/gl/FrameBuilder.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/TextRasterizer.h"
#include "platform/gl/TextureCache.h"
#include "platform/gl/UiBuilder.h"

#include "platform/gl/GlApi.h"

#include <filesystem>

namespace platform {

struct RendererOptions {
    /// The context is OpenGL ES.
    bool gles = false;
    /// The font of the UI's texts (TrueType).
    std::filesystem::path fontFile;
};

struct RenderStats {
    /// Draw calls of the last frame.
    int drawCalls = 0;
    /// Seconds the last frame took to build on the processor, before any OpenGL call.
    double buildSeconds = 0.0;
    /// Seconds the last frame took to hand to OpenGL (including the driver's work).
    double submitSeconds = 0.0;
    int culled = 0;
};

class Renderer {
public:
    /// Throws std::runtime_error when a shader does not build on this context.
    explicit Renderer(const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into a framebuffer of `framebuffer` pixels; `screen` is the input's
    /// screen size (pointer coordinates and screen-space canvases). Draws nothing into an empty
    /// framebuffer.
    void render(Vec2 framebuffer, Vec2 screen);
    const RenderStats& stats() const { return stats_; }
    bool hasFont() const { return rasterizer_.hasFont(); }
    const MeshCache& meshes() const { return meshes_; }

private:
    void submit(Vec2 framebuffer, Vec2 screen);
    void drawMeshes(const std::vector<MeshBatch>& batches);
    void bindInstances(uint32_t first);
    void drawSprites(const std::vector<UiDraw>& draws, GLint base);

    ShaderProgram meshProgram_;
    ShaderProgram spriteProgram_;
    MeshCache meshes_;
    TextureCache textures_;
    TextRasterizer rasterizer_;
    TextCache texts_;
    FrameBuilder frame_;
    UiBuilder ui_;
    GLuint instanceBuffer_ = 0;
    GLuint spriteBuffer_ = 0;
    GLuint spriteArray_ = 0;
    RenderStats stats_;
    uint64_t frames_ = 0;
};

} // namespace platform
