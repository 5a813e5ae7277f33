/*
 * Translates SDL events into calls on an Input, which queues them for its next frame. feed sorts
 * events by device and passes each to a helper that converts coordinates or key codes. The
 * conversions depend on the screen size held by Input, which feed itself updates when the window
 * changes size.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/Input.h"

#include <SDL.h>

#include <optional>

namespace platform {

namespace {

// Letters and digits are mapped by their offset, which needs both enums to keep them in unbroken
// order: SDLK_c is 2 past SDLK_a and so gives Key::C. Keys without a counterpart give nullopt.
std::optional<Key> keyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

} // namespace

void SdlInput::feed(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        feedMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        feedFinger(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        feedKey(event);
        break;
    case SDL_WINDOWEVENT:
        // The size is stored at once rather than queued, so positions in events fed after this one
        // are converted with the new size.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            input_.setScreenSize(
                {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
        break;
    default:
        break;
    }
}

// SDL measures from the top left, Input from the bottom left.
void SdlInput::feedMouse(const SDL_Event& event) {
    // Subtracting from the height flips the axis: at a height of 1920, an SDL y of 20 becomes
    // 1900.
    float height = input_.screenSize().y;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        // Only the left button drives the primary pointer; the others are dropped.
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
            return;
        Vec2 position(static_cast<float>(b.x), height - static_cast<float>(b.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input_.pressPointer(position);
        else
            input_.releasePointer(position);
        return;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input_.movePointer(
                {static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)});
        return;
    // Only wheel events get here, as feed passes on no other mouse type.
    default: {
        const SDL_MouseWheelEvent& w = event.wheel;
        if (w.which == SDL_TOUCH_MOUSEID)
            return;
        // SDL reports reversed values for a flipped wheel direction; the sign turns them back so
        // that positive y keeps one meaning.
        float sign = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input_.scrollWheel(Vec2(w.preciseX, w.preciseY) * sign);
        return;
    }
    }
}

// Finger positions come normalised to 0...1 of the window.
void SdlInput::feedFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    Vec2 size = input_.screenSize();
    // On a 1080 by 1920 screen, a finger at (0.25, 0.25) lands at (270, 1440).
    Vec2 position(f.x * size.x, (1.0f - f.y) * size.y);
    int finger = static_cast<int>(f.fingerId);
    if (event.type == SDL_FINGERDOWN)
        input_.beginTouch(finger, position);
    else if (event.type == SDL_FINGERMOTION)
        input_.moveTouch(finger, position);
    else
        input_.endTouch(finger, position);
}

void SdlInput::feedKey(const SDL_Event& event) {
    std::optional<Key> key = keyOf(event.key.keysym.sym);
    if (!key)
        return;
    // Auto-repeat is filtered for presses only; releases always pass.
    if (event.type == SDL_KEYUP)
        input_.releaseKey(*key);
    else if (event.key.repeat == 0)
        input_.pressKey(*key);
}

} // namespace platform
