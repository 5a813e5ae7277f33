/*
 * Repeats passes of the frame loop on the calling thread until one reports neither Paused nor
 * Stepped; the engine is made first because the frame loop and the scene both work on it.
 */
#include "WindowedRunner.h"

#include "SceneChoice.h"

#include <SDL.h>

#include <thread>

using namespace platform;

int WindowedRunner::run(const WindowedOptions& options) {
    Engine engine(options.engineOptions());
    FrameLoop frames(options, engine);
    SceneChoice::open(engine, options.scene);
    frames.begin();
    for (;;) {
        FrameLoop::Pass pass = frames.pass();
        if (pass == FrameLoop::Pass::Paused) {
            // The null event leaves what arrives in SDL's queue for the next pass to read.
            SDL_WaitEventTimeout(nullptr, 250);
            continue;
        }
        if (pass != FrameLoop::Pass::Stepped) {
            frames.finish(pass == FrameLoop::Pass::Ended);
            return 0;
        }
        frames.window().swap();
        pace(engine, frames.frameStart());
    }
}

// Vsync paces where the driver gives it; the target frame rate, when set, by sleeping.
void WindowedRunner::pace(Engine& engine, std::chrono::steady_clock::time_point start) {
    int target = engine.world().time().targetFrameRate();
    if (target <= 0)
        return;
    // Counted from the frame's start, so its work is part of the period: at 50 a frame lasts 20
    // ms.
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(1.0 / target)));
}
