/*
 * Drives the engine one frame at a time for a window. pass checks the frame limit, handles the
 * waiting events, and then, unless paused, lets the scripted player queue its input before the
 * engine steps. The engine draws through the callback set in the constructor. begin must come
 * before the first pass, as it makes the player and starts the clock, and finish comes after the
 * last.
 */
#include "FrameLoop.h"

#include "platform/gl/FrameCapture.h"
#include "platform/store/PrefsStore.h"

#include <SDL.h>

#include <algorithm>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float fixedFrame = 1.0f / 60.0f;
// A frame that took 0.5 s advances the game by 0.1 s only, so a hitch does not become one huge
// step.
constexpr float longestFrame = 0.1f;

} // namespace

// Keeps references to the options and the engine, so both must outlive the loop.
FrameLoop::FrameLoop(const WindowedOptions& options, Engine& engine)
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

FrameLoop::~FrameLoop() {
    // The callback holds this object, and the engine lives on after it.
    engine_.setDraw({});
}

void FrameLoop::begin() {
    if (options_.player)
        player_ = options_.player(engine_);
    // Started here so that the time spent loading the scene does not count towards the first
    // frame.
    last_ = Clock::now();
}

FrameLoop::Pass FrameLoop::pass() {
    if ((options_.frames >= 0 && frame_ >= options_.frames) || !handleEvents())
        return Pass::Ended;
    // Tested after the events are handled, since the event that ends the pause arrives there.
    if (paused_)
        return Pass::Paused;
    Clock::time_point start = Clock::now();
    float elapsed = std::chrono::duration<float>(start - last_).count();
    last_ = start;
    if (player_)
        player_->beforeFrame();
    engine_.step(options_.fixedStep ? fixedFrame : std::min(elapsed, longestFrame));
    // With --frames 3 the third step returns Last. With -1 the counter never matches, and the loop
    // goes on until the window closes.
    return ++frame_ == options_.frames ? Pass::Last : Pass::Stepped;
}

// Going to the background may be the last the game sees: the store is written at once, whatever
// back-off it is in.
void FrameLoop::setPaused(bool paused) {
    // Losing focus and being hidden often come together; only the first writes the store.
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused) {
        engine_.prefs().commitNow();
        engine_.audio().pause();
    } else {
        engine_.audio().resume();
        // Leaves the time spent paused out of the next frame's elapsed time.
        last_ = Clock::now();
    }
}

void FrameLoop::finish(bool lastShown) {
    if (options_.screenshot.empty())
        return;
    // OpenGL leaves the back buffer undefined after a swap, so a frame already shown must be drawn
    // again before it is read.
    if (lastShown)
        draw();
    Vec2 size = window_.drawableSize();
    FrameCapture::writePng(options_.screenshot,
                           FrameCapture::read(static_cast<int>(size.x), static_cast<int>(size.y)));
}

void FrameLoop::draw() {
    renderer_.render(window_.drawableSize(), engine_.input().screenSize());
}

bool FrameLoop::handleEvents() {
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
        // Input is fed while paused too; only the quit event stops short of it.
        input_.feed(event);
    }
    return true;
}

void FrameLoop::handleWindowEvent(uint8_t type) {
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
