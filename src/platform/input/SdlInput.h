#pragma once
// Feeds SDL's events to an Input: mouse, wheel, fingers, keys and the window's size. Touches are
// taken from SDL's finger events; SDL's mouse events made up from touches are skipped, because
// Input lets the first finger drive the primary pointer itself.

union SDL_Event;

namespace platform {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input) : input_(input) {}

    /// Translates one event; events that carry no input are ignored.
    void feed(const SDL_Event& event);

private:
    void feedMouse(const SDL_Event& event);
    void feedFinger(const SDL_Event& event);
    void feedKey(const SDL_Event& event);

    Input& input_;
};

} // namespace platform
