/*
 * Checks the translation of SDL events into the engine's input state. The helpers fill in an
 * SDL_Event by hand and feed it to the SdlInput, which queues the result in the Input it was built
 * with. Nothing becomes readable until input.beginFrame() is called, which these tests do
 * themselves because no engine is running.
 */
#include "platform/input/SdlInput.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// SDL events are plain data: no window or SDL initialisation is needed to make them.
class SdlInputs : public ::testing::Test {
protected:
    // The size has to be known before events are fed: mouse y is flipped against the height, and
    // finger positions are scaled by both sides.
    void SetUp() override { input.setScreenSize({200, 100}); }

    // Coordinates are window pixels from the top left, as SDL gives them; which names the mouse
    // the event came from.
    void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        feeder.feed(event);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        feeder.feed(event);
    }
    void key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        feeder.feed(event);
    }

    // Must be declared before feeder, which is constructed from it.
    Input input;
    SdlInput feeder{input};
};

} // namespace

TEST_F(SdlInputs, MouseButtonsBecomeThePointerMeasuredFromTheBottomLeft) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10);
    input.beginFrame();
    EXPECT_TRUE(input.pointerDown());
    // 10 pixels below the top of a 100-pixel screen is 100 - 10 = 90 from the bottom.
    EXPECT_EQ(input.pointerPosition(), Vec2(30, 90));
    mouseButton(SDL_MOUSEBUTTONUP, 31, 11);
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
}

TEST_F(SdlInputs, MouseEventsMadeUpFromTouchesAreSkipped) {
    // SDL also reports a touch as a mouse event with this id. Taking both would count one press
    // twice.
    mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10, SDL_TOUCH_MOUSEID);
    input.beginFrame();
    EXPECT_FALSE(input.pointerDown());
}

TEST_F(SdlInputs, FingersBecomeTouchesInScreenPixels) {
    finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 42);
    // x is 0.25 * 200 = 50; y is (1 - 0.25) * 100 = 75.
    EXPECT_EQ(input.touches()[0].position, Vec2(50, 75));
    EXPECT_TRUE(input.pointerDown());
    finger(SDL_FINGERUP, 42, 0.25f, 0.25f);
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputs, KeysAreMappedAndRepeatsIgnored) {
    key(SDL_KEYDOWN, SDLK_m);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown(Key::M));
    // A key held down makes SDL send further key-down events with repeat set; they must not raise
    // a new down edge.
    key(SDL_KEYDOWN, SDLK_m, 1);
    input.beginFrame();
    EXPECT_FALSE(input.keyDown(Key::M));
    EXPECT_TRUE(input.keyHeld(Key::M));
    // The events concern different keys, so neither waits for the other and both show in one
    // frame.
    key(SDL_KEYUP, SDLK_m);
    key(SDL_KEYDOWN, SDLK_9);
    input.beginFrame();
    EXPECT_TRUE(input.keyUp(Key::M));
    EXPECT_TRUE(input.keyDown(Key::Num9));
}

TEST_F(SdlInputs, WheelAndWindowSize) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    // A flipped wheel reports its movement with the opposite sign, so 2 is read as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    feeder.feed(wheel);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change data1 is the width and data2 the height.
    resize.window.data1 = 640;
    resize.window.data2 = 480;
    feeder.feed(resize);
    input.beginFrame();
    EXPECT_EQ(input.wheel(), Vec2(0, -2));
    EXPECT_EQ(input.screenSize(), Vec2(640, 480));
}
