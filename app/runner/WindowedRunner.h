#pragma once
// Runs the game in a window: SDL events become input, each frame steps the engine by the real
// frame time (at most 0.1 s, or exactly 1/60 s with fixedStep), which draws it before the end
// of the frame, paced to the target frame rate. Losing focus or being minimised writes the store at
// once (whatever its back-off) and pauses the game and its sound until the window is back; closing
// it ends the run, and the engine's end writes the store as well.

#include "RunOptions.h"

#include "platform/engine/Engine.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/Renderer.h"
#include "platform/input/SdlInput.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// A scripted player, when given, plays alongside the window's input.
struct WindowedOptions : RunOptions {
    /// The window's title.
    std::string title;
    /// Frames to run before quitting; -1 runs until the window is closed.
    int frames = -1;
    /// In screen coordinates.
    int width = 540;
    int height = 960;
    /// Every frame advances 1/60 s, as headless runs do, so that runs can be repeated exactly.
    bool fixedStep = false;
    /// OpenGL ES 3.0 rather than OpenGL 3.3 core.
    bool gles = false;
    /// Leaves the audio device closed.
    bool mute = false;
    /// Where to write a PNG of the last frame drawn; empty writes none.
    std::filesystem::path screenshot;
    std::filesystem::path fontFile;
};

class WindowedRunner {
public:
    /// Returns the process exit code, 0. Throws SceneError for a scene or build that cannot be
    /// loaded and other exceptions for failures at run time (no display, no such OpenGL
    /// context, a screenshot not written).
    static int run(const WindowedOptions& options);

private:
    WindowedRunner(const WindowedOptions& options, platform::Engine& engine);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;
    void loop();
    void draw();
    /// False once the window is closed.
    bool handleEvents();
    void handleWindowEvent(uint8_t type);
    void setPaused(bool paused);
    void pace(std::chrono::steady_clock::time_point start) const;

    const WindowedOptions& options_;
    platform::Engine& engine_;
    platform::GlWindow window_;
    platform::Renderer renderer_;
    platform::SdlInput input_;
    std::unique_ptr<ScriptedPlayer> player_;
    bool paused_ = false;
};
