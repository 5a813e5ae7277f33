#pragma once
// Runs the game in the page's canvas: the browser drives the frames (emscripten's main loop on
// requestAnimationFrame, no loop of our own), each one a pass of the frame loop the desktop runs,
// drawn with OpenGL ES 3.0 (WebGL2). Hiding the tab or leaving the page pauses the game and
// writes the store at once, before the browser stops calling. After the frames asked for, or a
// failure, the run stops: the game pauses with its last frame on the canvas, prints what a
// headless run prints at its end (with "web:" for "headless:") and tells the page.

#include "FrameLoop.h"

#include "platform/engine/Engine.h"

union SDL_Event;

class WebRunner {
public:
    /// Starts the run and returns 0 at once; the browser runs its frames after. Throws as
    /// WindowedRunner::run does for a run that cannot start.
    static int run(const WindowedOptions& options);
    /// Whether a run has started: the page then ends when the run stops, not when main returns.
    static bool started();
    /// Tells the page that the game has ended with `exitCode` (Module.onGameEnd).
    static void endPage(int exitCode);

private:
    explicit WebRunner(const WindowedOptions& options);
    /// The main loop's callback.
    static void frame(void* runner);
    /// Sees SDL's events as they are sent, while the browser's event is being handled.
    static int watch(void* runner, SDL_Event* event);
    /// One frame; -1 while the run goes on, else its exit code.
    int step();
    /// Returns `exitCode`, or that of a failure while stopping.
    int stop(int exitCode);

    WindowedOptions options_;
    platform::Engine engine_;
    FrameLoop frames_;
};
