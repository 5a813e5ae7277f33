/*
 * Opens an SDL window together with its OpenGL context and closes both again. The constructor
 * takes the video subsystem, the window and the context in that order, each step needing the one
 * before, and the destructor gives them back in reverse. A step that fails undoes the earlier ones
 * and throws.
 */
#include "platform/gl/GlWindow.h"

#include <SDL.h>
#include <fmt/format.h>

#include <stdexcept>

namespace platform {

namespace {

[[noreturn]] void fail(const char* what) {
    std::string message = fmt::format("{}: {}", what, SDL_GetError());
    throw std::runtime_error(message);
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before SDL_CreateWindow.
void requestContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

GlWindow::GlWindow(const GlWindowOptions& options) : gles_(options.gles) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("cannot open the display");
    requestContext(gles_);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    // The destructor does not run for an object whose constructor throws, so each failure path
    // releases by hand what was already taken.
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("cannot open a window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail(gles_ ? "cannot make an OpenGL ES 3.0 context" : "cannot make an OpenGL 3.3 context");
    }
    // SDL returns 0 when it accepts the interval; a refusal is not an error here and merely leaves
    // vsync_ false.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
}

GlWindow::~GlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GlWindow::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Differs from size() on high-density displays: a window 540 wide may have 1080 pixels across.
Vec2 GlWindow::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

uint32_t GlWindow::id() const {
    return SDL_GetWindowID(window_);
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace platform
