#pragma once
// The frame code the windowed runners share (the desktop's loop, the browser's main loop): the
// window with its renderer, SDL events become input, each frame steps the engine by the real
// frame time (at most 0.1 s, or exactly 1/60 s with fixedStep), which draws it before the end of
// the frame. Losing focus or being hidden writes the store at once (whatever its back-off) and
// pauses the game and its sound until the window is back.

#include "RunOptions.h"

#include "platform/engine/Engine.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/Renderer.h"
#include "platform/input/SdlInput.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

class FrameLoop {
public:
    /// What one pass of the loop did.
    enum class Pass {
        /// Stepped and drew a frame.
        Stepped,
        /// Stepped nothing: the game is paused.
        Paused,
        /// Stepped and drew the last of the frames asked for.
        Last,
        /// Stepped nothing: the window was closed, or no frames were asked for.
        Ended,
    };

    /// Opens the window (and the audio device unless muted) and draws the engine's frames in
    /// it. Throws std::runtime_error for no display or no such OpenGL context.
    FrameLoop(const WindowedOptions& options, platform::Engine& engine);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// Makes the run's scripted player, if it has one, and starts the clock: called once the
    /// first scene is open.
    void begin();
    /// Handles the events waiting, then steps a frame unless paused or ended.
    Pass pass();
    /// Pausing writes the store at once and holds the sound; time spent paused is not played.
    void setPaused(bool paused);
    /// Writes the screenshot asked for, if any; `lastShown`: the last frame drawn was shown
    /// already (or none was drawn), so it is drawn again to be read back.
    void finish(bool lastShown);

    platform::GlWindow& window() { return window_; }
    /// Null for a run without one.
    ScriptedPlayer* player() const { return player_.get(); }
    /// When the last frame stepped began.
    std::chrono::steady_clock::time_point frameStart() const { return last_; }

private:
    void draw();
    /// False once the window is closed.
    bool handleEvents();
    void handleWindowEvent(uint8_t type);

    const WindowedOptions& options_;
    platform::Engine& engine_;
    platform::GlWindow window_;
    platform::Renderer renderer_;
    platform::SdlInput input_;
    std::unique_ptr<ScriptedPlayer> player_;
    std::chrono::steady_clock::time_point last_;
    int frame_ = 0;
    bool paused_ = false;
};
