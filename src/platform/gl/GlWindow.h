#pragma once
// A window with an OpenGL context through SDL: OpenGL 3.3 core, or OpenGL ES 3.0
// (what phones have). The context is current on the calling thread while the window exists.

#include "platform/core/Math.h"

#include <string>

struct SDL_Window;

namespace platform {

struct GlWindowOptions {
    std::string title = "game";
    /// In screen coordinates; usually a portrait 540 × 960.
    int width = 540;
    int height = 960;
    bool gles = false;
    /// Never shown (render tests).
    bool hidden = false;
};

class GlWindow {
public:
    /// Throws std::runtime_error naming what SDL refused (no display, no such context).
    explicit GlWindow(const GlWindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// In screen coordinates, which pointer events are measured in.
    Vec2 size() const;
    /// In pixels of the framebuffer.
    Vec2 drawableSize() const;
    bool isGles() const { return gles_; }
    /// Whether swapping waits for the display's refresh.
    bool hasVsync() const { return vsync_; }
    uint32_t id() const;
    /// Shows the frame drawn.
    void swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
};

} // namespace platform
