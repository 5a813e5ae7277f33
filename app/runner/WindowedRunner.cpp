#include "WindowedRunner.h"

#include "SceneChoice.h"

#include "platform/core/SceneError.h"
#include "platform/gl/FrameCapture.h"
#include "platform/store/PrefsStore.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float fixedFrame = 1.0f / 60.0f;
constexpr float longestFrame = 0.1f;

} // namespace

WindowedRunner::WindowedRunner(const WindowedOptions& options, Engine& engine)
    : options_(options), engine_(engine),
      window_({options.title, options.width, options.height, options.gles, false}),
      renderer_({options.gles, options.fontFile}), input_(engine.input()) {
    engine_.input().setScreenSize(window_.size());
    if (!renderer_.hasFont())
        engine_.log().error("cannot read the font " + options.fontFile.string() +
                            "; texts are not drawn");
    if (!options.mute)
        engine_.audio().openDevice();
    engine_.setDraw([this] { draw(); });
}

WindowedRunner::~WindowedRunner() {
    engine_.setDraw({});
}

void WindowedRunner::loop() {
    Clock::time_point last = Clock::now();
    bool unshown = false; // the last frame is drawn but not yet shown
    for (int frame = 0; options_.frames < 0 || frame < options_.frames;) {
        if (!handleEvents())
            break;
        if (paused_) {
            SDL_WaitEventTimeout(nullptr, 250);
            last = Clock::now();
            continue;
        }
        Clock::time_point start = Clock::now();
        float elapsed = std::chrono::duration<float>(start - last).count();
        last = start;
        if (player_)
            player_->beforeFrame();
        engine_.step(options_.fixedStep ? fixedFrame : std::min(elapsed, longestFrame));
        if (++frame == options_.frames) {
            unshown = true;
            break;
        }
        window_.swap();
        pace(start);
    }
    if (options_.screenshot.empty())
        return;
    if (!unshown)
        draw(); // the last frame was shown (or none was drawn): draw it again to read it back
    Vec2 size = window_.drawableSize();
    FrameCapture::writePng(options_.screenshot,
                           FrameCapture::read(static_cast<int>(size.x), static_cast<int>(size.y)));
}

void WindowedRunner::draw() {
    renderer_.render(window_.drawableSize(), engine_.input().screenSize());
}

bool WindowedRunner::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window.event);
        if (event.type == SDL_APP_WILLENTERBACKGROUND)
            setPaused(true);
        if (event.type == SDL_APP_DIDENTERFOREGROUND)
            setPaused(false);
        input_.feed(event);
    }
    return true;
}

void WindowedRunner::handleWindowEvent(uint8_t type) {
    switch (type) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        setPaused(false);
        break;
    default:
        break;
    }
}

// Going to the background may be the last the game sees: the store is written at once, whatever
// back-off it is in.
void WindowedRunner::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused) {
        engine_.prefs().commitNow();
        engine_.audio().pause();
    } else {
        engine_.audio().resume();
    }
}

// Vsync paces where the driver gives it; the target frame rate, when set, by sleeping.
void WindowedRunner::pace(std::chrono::steady_clock::time_point start) const {
    int target = engine_.world().time().targetFrameRate();
    if (target <= 0)
        return;
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
}

int WindowedRunner::run(const WindowedOptions& options) {
    Engine engine(options.engineOptions());
    WindowedRunner runner(options, engine);
    SceneChoice::open(engine, options.scene);
    if (options.player)
        runner.player_ = options.player(engine);
    runner.loop();
    return 0;
}
