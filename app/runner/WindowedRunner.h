#pragma once
// Runs the game in a desktop window: passes of the frame loop, each frame shown when it is
// drawn and paced to the target frame rate; a paused game waits for events. Closing the window
// ends the run, and the engine's end writes the store.

#include "FrameLoop.h"

#include "platform/engine/Engine.h"

#include <chrono>

class WindowedRunner {
public:
    /// Returns the process exit code, 0. Throws SceneError for a scene or build that cannot be
    /// loaded and other exceptions for failures at run time (no display, no such OpenGL
    /// context, a screenshot not written).
    static int run(const WindowedOptions& options);

private:
    static void pace(platform::Engine& engine, std::chrono::steady_clock::time_point start);
};
