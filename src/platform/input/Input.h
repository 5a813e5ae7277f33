#pragma once
// What the player does this frame: the primary pointer (mouse, or the first finger on a touch
// screen), the mouse wheel, the touches and the keys. Events are queued as they come (from SDL
// in the game, from scripts in tests) and take effect at the start of the next frame, when the
// edges of the last frame ("went down this frame") are cleared. A release that follows a press
// of the same frame waits for the next frame, so that every press is seen held for a frame.
// Positions are screen pixels with the origin at the bottom left and y pointing up.

#include "platform/core/Current.h"
#include "platform/core/Math.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
};

/// The keys the game and its tools read.
enum class Key : uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Count
};

/// Phone, or a desktop development platform (mouse and keyboard; touches only if a screen has
/// them).
enum class PlatformKind { Phone, Desktop };

class Input : public Current<Input> {
public:
    static constexpr const char* serviceName = "Input";

    Input();

    /// Clears last frame's edges, then applies the events queued since. The engine calls this
    /// first thing in every frame.
    void beginFrame();

    // State of this frame.
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// Wheel movement of this frame; y is the vertical wheel, positive away from the user.
    Vec2 wheel() const { return wheel_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool keyDown(Key key) const { return keysDown_.test(index(key)); }
    bool keyHeld(Key key) const { return keysHeld_.test(index(key)); }
    bool keyUp(Key key) const { return keysUp_.test(index(key)); }

    PlatformKind platform() const { return platform_; }
    void setPlatform(PlatformKind platform) { platform_ = platform; }
    /// The screen's size in pixels, which pointer positions are measured in.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Events, applied at the start of the next frame in the order given.
    void pressPointer(Vec2 position);
    void releasePointer(Vec2 position);
    void movePointer(Vec2 position);
    void scrollWheel(Vec2 amount);
    /// A finger touches down, moves, lifts, or the system cancels its touch. The first finger
    /// down while no other touches drives the primary pointer, as a mouse would.
    void beginTouch(int fingerId, Vec2 position);
    void moveTouch(int fingerId, Vec2 position);
    void endTouch(int fingerId, Vec2 position);
    void cancelTouch(int fingerId, Vec2 position);
    void pressKey(Key key);
    void releaseKey(Key key);
    /// A tap for scripts: the pointer goes down at `position` and up again a frame later.
    void tap(Vec2 position);

private:
    enum class EventType {
        PointerDown,
        PointerUp,
        PointerMove,
        Wheel,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp
    };
    struct Event {
        EventType type;
        Vec2 position{0.0f};
        int fingerId = 0;
        Key key = Key::Count;
    };

    static size_t index(Key key) { return static_cast<size_t>(key); }
    void clearEdges();
    /// False when the event must wait for the next frame.
    bool apply(const Event& event);
    bool applyTouch(const Event& event);
    void queue(Event event) { queued_.push_back(event); }
    Touch* findTouch(int fingerId);

    std::vector<Event> queued_;
    std::vector<Event> applying_;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPosition_{0.0f};
    Vec2 wheel_{0.0f};
    std::vector<Touch> touches_;
    // The finger that drives the primary pointer; -1 for none.
    int pointerFinger_ = -1;
    std::bitset<static_cast<size_t>(Key::Count)> keysDown_;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld_;
    std::bitset<static_cast<size_t>(Key::Count)> keysUp_;
    PlatformKind platform_;
    Vec2 screenSize_{1080.0f, 1920.0f};
};

} // namespace platform
