/*
 * Draws one frame in two timed stages: render has frame_ and ui_ lay out batches and sprite
 * vertices, then submit sends them to OpenGL. With a camera, opaque meshes come first, then
 * transparent ones, effects and world-space UI; screen-space UI is drawn last, with or without a
 * camera. Instances share one buffer and sprites another, both refilled for the frame, while
 * meshes, textures and texts live in caches swept from time to time. The OpenGL context must be
 * current from the constructor to the destructor.
 */
#include "platform/gl/Renderer.h"

#include "platform/gl/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstddef>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Buffers of the frame are filled anew each frame: the old storage is let go first so that
// the driver need not wait for the frame that still reads it.
template <class V>
void stream(GLenum target, const std::vector<V>& data) {
    GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(V));
    glBufferData(target, bytes, nullptr, GL_STREAM_DRAW);
    bufferSubData(target, 0, bytes, data.data());
}

// The offset is in bytes from the start of the buffer bound to GL_ARRAY_BUFFER; OpenGL takes it in
// the form of a pointer.
void spriteAttribute(GLuint location, GLint components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offset));
}

// Frames between sweeps for the buffers of destroyed meshes, textures and texts.
constexpr uint64_t sweepEvery = 120;

} // namespace

Renderer::Renderer(const RendererOptions& options)
    : meshProgram_("mesh", ShaderSources::meshVertex, ShaderSources::meshFragment, options.gles),
      spriteProgram_("sprite", ShaderSources::spriteVertex, ShaderSources::spriteFragment,
                     options.gles),
      rasterizer_(options.fontFile), texts_(rasterizer_) {
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenVertexArrays(1, &spriteArray_);
    glBindVertexArray(spriteArray_);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so this
    // must come before the attributes. Later refills keep the same buffer name, and the array
    // stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    spriteAttribute(0, 3, offsetof(SpriteVertex, position));
    spriteAttribute(1, 2, offsetof(SpriteVertex, uv));
    spriteAttribute(2, 4, offsetof(SpriteVertex, color));
    glBindVertexArray(0);
    // glUniform1i acts on the program in use, hence the use() before each. Both samplers read
    // texture unit 0, the unit that submit makes active.
    meshProgram_.use();
    glUniform1i(meshProgram_.uniform("u_mainTexture"), 0);
    spriteProgram_.use();
    glUniform1i(spriteProgram_.uniform("u_texture"), 0);
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteVertexArrays(1, &spriteArray_);
}

void Renderer::render(Vec2 framebuffer, Vec2 screen) {
    // A minimised window can have no area; leaving here avoids dividing by zero for the aspect and
    // keeps the last statistics.
    if (framebuffer.x < 1.0f || framebuffer.y < 1.0f || screen.x < 1.0f || screen.y < 1.0f)
        return;
    Clock::time_point start = Clock::now();
    frame_.build(framebuffer.x / framebuffer.y);
    // The UI needs the canvases and the view of this very frame, so it is built after frame_.
    // Without a camera it gets a null matrix.
    ui_.build(frame_.canvases(), frame_.hasCamera() ? &frame_.viewProjection() : nullptr, screen,
              framebuffer);
    stats_.buildSeconds = since(start);
    stats_.culled = frame_.culled();
    start = Clock::now();
    submit(framebuffer, screen);
    // This is the processor's time spent issuing calls; the graphics card may still be drawing
    // when it is taken.
    stats_.submitSeconds = since(start);
    // The count is raised first, so sweeps fall on frames 120, 240 and so on, after drawing, when
    // this frame no longer needs the caches.
    if (++frames_ % sweepEvery == 0) {
        meshes_.forgetDestroyed();
        textures_.forgetDestroyed();
        texts_.forgetDestroyed();
    }
}

void Renderer::submit(Vec2 framebuffer, Vec2 screen) {
    stats_.drawCalls = 0;
    glViewport(0, 0, static_cast<GLsizei>(framebuffer.x), static_cast<GLsizei>(framebuffer.y));
    Rgba clear = frame_.clearColor();
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // The depth mask also governs glClear: were it off, the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Sprite vertices of the whole frame: the effects, then the UI.
    const std::vector<SpriteVertex>& effects = frame_.effects();
    const std::vector<SpriteVertex>& ui = ui_.vertices();
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // Reserves room for both parts at once and lets the old storage go; the two uploads below then
    // fill it without overlapping.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>((effects.size() + ui.size()) * sizeof(SpriteVertex)),
                 nullptr, GL_STREAM_DRAW);
    bufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(effects.size() * sizeof(SpriteVertex)), effects.data());
    bufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(effects.size() * sizeof(SpriteVertex)),
                  static_cast<GLsizeiptr>(ui.size() * sizeof(SpriteVertex)), ui.data());
    // UI draws count their vertices from the start of the UI part. With 600 effect vertices, a
    // draw whose first is 6 starts at vertex 606.
    GLint uiBase = static_cast<GLint>(effects.size());

    if (frame_.hasCamera()) {
        const FrameLight& light = frame_.light();
        meshProgram_.use();
        glUniformMatrix4fv(meshProgram_.uniform("u_viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame_.viewProjection()));
        glUniform3fv(meshProgram_.uniform("u_toLight"), 1, glm::value_ptr(light.toLight));
        glUniform3fv(meshProgram_.uniform("u_lightColor"), 1, glm::value_ptr(light.color));
        glUniform3fv(meshProgram_.uniform("u_ambient"), 1, glm::value_ptr(light.ambient));
        glUniform3fv(meshProgram_.uniform("u_cameraPosition"), 1,
                     glm::value_ptr(frame_.cameraPosition()));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Batches refer to instances by their index in this buffer, so it must be filled before
        // either drawMeshes call.
        stream(GL_ARRAY_BUFFER, frame_.instances());
        glEnable(GL_DEPTH_TEST);
        // Meshes are wound counter-clockwise seen from outside in a right-handed frame; the
        // left-handed view (x right, y up, z ahead) shows their front faces clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        // Opaque meshes are sorted by material and mesh, not by distance; the depth test alone
        // settles which surface is seen.
        glDisable(GL_BLEND);
        drawMeshes(frame_.opaque());
        glEnable(GL_BLEND);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot
        // hide what is blended after them. This stays in force for the effects and the world-space
        // UI.
        glDepthMask(GL_FALSE);
        drawMeshes(frame_.transparent());
        // Sprites are drawn whichever way their triangles are wound.
        glDisable(GL_CULL_FACE);

        spriteProgram_.use();
        glUniformMatrix4fv(spriteProgram_.uniform("u_viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame_.viewProjection()));
        glBindVertexArray(spriteArray_);
        if (!effects.empty()) {
            glUniform1i(spriteProgram_.uniform("u_shapeOnly"), GL_FALSE);
            glBindTexture(GL_TEXTURE_2D, textures_.white());
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effects.size()));
            ++stats_.drawCalls;
        }
        drawSprites(ui_.worldDraws(), uiBase);
    }

    // From here the order of the draws alone decides what lies on top, and the UI covers the whole
    // scene.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    spriteProgram_.use();
    // Maps screen units, with the origin at the lower left, onto the full viewport. On a screen
    // 540 wide with a framebuffer of 1080, x = 270 lands on pixel 540. The wide depth range keeps
    // elements with a z other than 0 from being clipped.
    Mat4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0e4f, 1.0e4f);
    glUniformMatrix4fv(spriteProgram_.uniform("u_viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(pixels));
    glBindVertexArray(spriteArray_);
    drawSprites(ui_.screenDraws(), uiBase);
    glBindVertexArray(0);
    // Leaves depth writing on, undoing the mask set for the transparent meshes.
    glDepthMask(GL_TRUE);
}

void Renderer::drawMeshes(const std::vector<MeshBatch>& batches) {
    GLint lit = meshProgram_.uniform("u_lit");
    for (const MeshBatch& batch : batches) {
        const GpuMesh* gpu = meshes_.prepare(*batch.mesh);
        // The cast turns a negative submesh into a huge number, so one comparison rejects both
        // ends. Skipped batches do not count as draw calls.
        if (!gpu || static_cast<size_t>(batch.subMesh) >= gpu->parts.size())
            continue;
        const GpuMesh::Part& part = gpu->parts[static_cast<size_t>(batch.subMesh)];
        if (part.count == 0)
            continue;
        // Must follow prepare, which unbinds the vertex array after a full upload, and precede
        // bindInstances, which writes into the bound one.
        glBindVertexArray(gpu->vertexArray);
        bindInstances(batch.first);
        glBindTexture(GL_TEXTURE_2D, textures_.prepare(batch.material->mainTexture()));
        glUniform1i(lit, batch.material->shading() == Shading::Lit);
        glDrawElementsInstanced(part.mode, part.count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(part.offset),
                                static_cast<GLsizei>(batch.count));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Points the bound vertex array's instance attributes at the batch's first instance.
void Renderer::bindInstances(uint32_t first) {
    struct Attribute {
        GLuint location;
        GLint components;
        size_t offset;
    };
    // A matrix attribute takes one location per column, so the model matrix fills 3 to 6 and the
    // normal matrix 7 to 9. Locations 0 to 2 belong to the mesh's own streams, set in MeshCache.
    constexpr size_t column = sizeof(Vec4);
    constexpr size_t normalColumn = sizeof(Vec3);
    const Attribute attributes[] = {
        {3, 4, offsetof(InstanceData, model)},
        {4, 4, offsetof(InstanceData, model) + column},
        {5, 4, offsetof(InstanceData, model) + 2 * column},
        {6, 4, offsetof(InstanceData, model) + 3 * column},
        {7, 3, offsetof(InstanceData, normal)},
        {8, 3, offsetof(InstanceData, normal) + normalColumn},
        {9, 3, offsetof(InstanceData, normal) + 2 * normalColumn},
        {10, 4, offsetof(InstanceData, color)},
        {11, 4, offsetof(InstanceData, mainTexSt)},
        {12, 4, offsetof(InstanceData, params)},
    };
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // OpenGL ES 3.0 and 3.3 have no draw call with a base instance, so the pointers themselves are
    // moved. They are set anew for each batch because batches of the same mesh share its vertex
    // array.
    size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + a.offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a.location, 1);
    }
}

// Expects the sprite program in use and spriteArray_ bound. Draws keep their given order, which
// blending depends on.
void Renderer::drawSprites(const std::vector<UiDraw>& draws, GLint base) {
    GLint shapeOnly = spriteProgram_.uniform("u_shapeOnly");
    for (const UiDraw& draw : draws) {
        // A draw with text takes its texture from the text cache, made for the given size and line
        // height; otherwise its own texture is used.
        GLuint texture = draw.text ? texts_.prepare(*draw.text, draw.textWidth, draw.textHeight,
                                                    draw.textLineHeight)
                                   : textures_.prepare(draw.texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(shapeOnly, draw.shapeOnly);
        glDrawArrays(GL_TRIANGLES, base + static_cast<GLint>(draw.first),
                     static_cast<GLsizei>(draw.count));
        ++stats_.drawCalls;
    }
}

} // namespace platform
