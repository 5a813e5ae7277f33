#pragma once
// The state of one tween: what it animates and how (duration, delay, ease, loops), and where it
// stands. Records live in TweenManager's pool; game code reaches them through Tween handles.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <string>

namespace platform {

class Transform;

/// How a tween runs its second and later loops.
enum class LoopType {
    Restart,     // from the start value again
    Yoyo,        // back and forth: odd loops run from the end value to the start value
    Incremental, // each loop continues from where the last one ended, by the same change
};

/// What a tween animates.
enum class TweenProperty {
    Position,      // the world position
    PositionAxis,  // one axis of the world position
    Rotation,      // the world rotation, as Euler angles added to those at the start
    Scale,         // the local scale
    PunchScale,    // the local scale, swinging around its start value and back to it
    PunchRotation, // the local rotation, swinging around its start value and back to it
    LookAt,        // the world rotation, turning to face a point
    Value,         // one to four floats reached through a getter and a setter
};

struct TweenRecord {
    /// Reach a value of the target: one float in x (an alpha, a fill amount) or a colour in
    /// x, y, z, w; `name` is the record's valueName.
    using Getter = Vec4 (*)(Object& target, const std::string& name);
    using Setter = void (*)(Object& target, const std::string& name, Vec4 value);

    /// Takes the start values from the target and derives the end values.
    void startup();
    /// Advances by `dt` scaled seconds; true when the last loop has just ended.
    bool advance(float dt);
    /// Puts the target at the end of the last loop (of the current one when looping for ever).
    void goToEnd();
    /// From-mode: jumps to `value` at once and makes it the start value.
    void startFrom(Vec4 value);
    /// Waits `seconds` before the first loop; the start values are taken once it has passed.
    void setDelay(float seconds);
    /// Puts the target back at the start values and runs again, delay included.
    void rewind();
    /// True once the target, or the owner the tween was given, has been destroyed.
    bool orphaned() const { return !target || (!owner.id().isNull() && !owner); }

    // Set-up.
    Ref<Object> target;
    /// The object whose end ends the tween too (the component its callback calls); none when null.
    Ref<Object> owner;
    TweenProperty property = TweenProperty::Position;
    int axis = 0;
    Getter getter = nullptr;
    Setter setter = nullptr;
    /// The named property that the getter and setter reach, for targets that have several (the
    /// colours of a renderer's property block); empty otherwise.
    std::string valueName;
    /// The end value, the change of a relative tween, the punch, or the point to look at.
    /// Vectors use x, y, z; one-float properties (an axis, a value) use x.
    Vec4 goal{0.0f};
    bool relative = false;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = defaultEase;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    int vibrato = 10;
    float elasticity = 1.0f;
    bool autoKill = true;
    std::function<void()> onComplete;
    /// Destroy the target's scene object once the last loop has ended.
    bool destroyObject = false;

    // Progress.
    bool started = false;
    bool fromMode = false;
    bool advanced = false;
    bool playing = true;
    bool finished = false;
    float delayLeft = 0.0f;
    float elapsed = 0.0f; // seconds into the current loop
    int loop = 0;
    Vec4 begin{0.0f}; // the values at the start of the first loop
    Vec4 end{0.0f};   // the values at the end of the first loop
    Quat beginRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};

private:
    Transform& transform() const;
    Vec4 read() const;
    void write(Vec4 value) const;
    /// Sets the target to `progress` (0...1) of loop `index`.
    void apply(int index, float progress) const;
    /// `index` as a loop index, capped where it would grow past what an int holds.
    static int nextLoopIndex(double index);
    /// The share of the punch at eased progress `e`: swings that die away to 0 at e = 1.
    float punchShare(float e) const;
};

} // namespace platform
