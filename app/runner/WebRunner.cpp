#include "WebRunner.h"

#include "ExitCode.h"
#include "HeadlessRunner.h"
#include "SceneChoice.h"

#include <SDL.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <memory>

using namespace platform;

namespace {

constexpr int goingOn = -1;

// The page's hook, set by its script.
EM_JS(void, callGameEnd, (int exitCode), {
    if (Module.onGameEnd)
        Module.onGameEnd(exitCode);
});

// WebGL2 is OpenGL ES 3.0.
WindowedOptions pageOptions(WindowedOptions options) {
    options.gles = true;
    return options;
}

// The run lives as long as the page: the browser calls its frames after main has returned.
std::unique_ptr<WebRunner>& current() {
    static std::unique_ptr<WebRunner> runner;
    return runner;
}

} // namespace

WebRunner::WebRunner(const WindowedOptions& options)
    : options_(pageOptions(options)), engine_(options_.engineOptions()),
      frames_(options_, engine_) {}

int WebRunner::run(const WindowedOptions& options) {
    std::unique_ptr<WebRunner> runner(new WebRunner(options));
    SceneChoice::open(runner->engine_, runner->options_.scene);
    runner->frames_.begin();
    SDL_AddEventWatch(&WebRunner::watch, runner.get());
    current() = std::move(runner);
    // 0 frames a second: on requestAnimationFrame.
    emscripten_set_main_loop_arg(&WebRunner::frame, current().get(), 0, false);
    return 0;
}

bool WebRunner::started() {
    return current() != nullptr;
}

void WebRunner::endPage(int exitCode) {
    callGameEnd(exitCode);
}

void WebRunner::frame(void* runner) {
    WebRunner& self = *static_cast<WebRunner*>(runner);
    int code = exitCodeOf([&self] { return self.step(); });
    if (code == goingOn)
        return;
    emscripten_cancel_main_loop();
    endPage(exitCodeOf([&self, code] { return self.stop(code); }));
}

// The page being hidden or closed may be the last the game sees, and no frame comes while it is
// hidden: the pause (and its write of the store) cannot wait for the next frame's events.
int WebRunner::watch(void* runner, SDL_Event* event) {
    bool leaving =
        event->type == SDL_APP_TERMINATING ||
        (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN);
    if (leaving)
        exitCodeOf([runner] {
            static_cast<WebRunner*>(runner)->frames_.setPaused(true);
            return 0;
        });
    return 0;
}

int WebRunner::step() {
    FrameLoop::Pass pass = frames_.pass();
    if (pass == FrameLoop::Pass::Paused)
        return goingOn;
    if (ScriptedPlayer* player = frames_.player(); player && pass != FrameLoop::Pass::Ended)
        if (std::string line = player->progressLine(); !line.empty())
            fmt::print("{}\n", line);
    if (pass == FrameLoop::Pass::Stepped)
        return goingOn;
    frames_.finish(pass == FrameLoop::Pass::Ended);
    return 0;
}

int WebRunner::stop(int exitCode) {
    frames_.setPaused(true);
    if (exitCode != 0)
        return exitCode;
    if (ScriptedPlayer* player = frames_.player())
        fmt::print("{}\n", player->summary());
    fmt::print("{}\n", HeadlessRunner::summaryLine("web", engine_));
    return 0;
}
