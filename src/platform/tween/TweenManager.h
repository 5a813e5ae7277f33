#pragma once
// Runs the engine's tweens: makes each kind of tween the game uses, advances them all once per
// frame on scaled time (in the order they were made, so the newest tween of a property shows),
// and completes or kills every tween of one target at once. Tweens live in a reused pool, so a
// running tween allocates nothing per frame. A tween whose target, or owner (Tween::setOwner),
// is destroyed is dropped silently, before any callback of it could run. Positions and rotations
// are world ones; scales and punches are local.

#include "platform/core/Current.h"
#include "platform/core/SlotMap.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Image;
class MeshRenderer;
class Object;
class Text;
class Transform;

class TweenManager : public Current<TweenManager> {
public:
    static constexpr const char* serviceName = "TweenManager";

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Moves the world position to `position`, or by `offset`.
    Tween move(Transform& target, Vec3 position, float duration);
    Tween moveBy(Transform& target, Vec3 offset, float duration);
    /// Moves one axis of the world position to a value, or by an offset; the others stay free
    /// for other tweens.
    Tween moveX(Transform& target, float x, float duration) {
        return moveAxis(target, 0, x, duration, false);
    }
    Tween moveY(Transform& target, float y, float duration) {
        return moveAxis(target, 1, y, duration, false);
    }
    Tween moveZ(Transform& target, float z, float duration) {
        return moveAxis(target, 2, z, duration, false);
    }
    Tween moveXBy(Transform& target, float offset, float duration) {
        return moveAxis(target, 0, offset, duration, true);
    }
    Tween moveYBy(Transform& target, float offset, float duration) {
        return moveAxis(target, 1, offset, duration, true);
    }
    Tween moveZBy(Transform& target, float offset, float duration) {
        return moveAxis(target, 2, offset, duration, true);
    }
    /// Turns the world rotation by Euler angles in degrees, added to those at the start: (0, 180,
    /// 0) is half a turn about world up, and incremental loops keep turning.
    Tween rotateBy(Transform& target, Vec3 degrees, float duration);
    /// Scales the local scale to `scale`.
    Tween scale(Transform& target, Vec3 scale, float duration);
    /// Swings the local scale out by `punch` and back, `vibrato` half swings per second of
    /// duration (usually 10), each swing back past the start scaled by `elasticity` (0...1,
    /// usually 1); ends exactly at the start scale.
    Tween punchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    /// The same for the local rotation, by Euler angles in degrees.
    Tween punchRotation(Transform& target, Vec3 degrees, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    /// Turns the world rotation so that forward (+z) faces the world `point`, up towards world
    /// up; the direction is taken when the tween starts.
    Tween lookAt(Transform& target, Vec3 point, float duration);
    /// Runs an image's fill amount to `amount`; the image keeps it within [0, 1].
    Tween fill(Image& target, float amount, float duration);
    /// Runs the alpha of an image's or a text's colour to `alpha`, leaving red, green and blue
    /// free for other tweens; or the whole colour to `color`.
    Tween fade(Image& target, float alpha, float duration);
    Tween fade(Text& target, float alpha, float duration);
    Tween color(Image& target, Rgba color, float duration);
    Tween color(Text& target, Rgba color, float duration);
    /// The same for the colour `property` (usually "_Color") of a renderer's slot 0 property
    /// block, which starts from the block's value, else from the material's colour (white
    /// without a material); the renderer keeps sharing its material.
    Tween fade(MeshRenderer& target, std::string property, float alpha, float duration);
    Tween color(MeshRenderer& target, std::string property, Rgba color, float duration);

    /// Puts every tween of `target` at its end values at once and ends it, without completion
    /// callbacks or destruction; a tween kept for restarts stays, finished.
    void completeAll(const Object& target);
    /// Ends every tween of `target` where it stands, without completion callbacks.
    void killAll(const Object& target);

    /// Advances every playing tween by `dt` scaled seconds; the engine calls it once per frame.
    /// Tweens made during the pass (in callbacks) first advance on the next frame.
    void advance(float dt);
    /// Live tweens, including those whose target has been destroyed since the last advance.
    size_t count() const { return records_.size(); }

private:
    friend class Tween;
    using Getter = TweenRecord::Getter;
    using Setter = TweenRecord::Setter;
    using Entry = SlotMap<std::unique_ptr<TweenRecord>>::Key;

    /// Runs up to four floats of `target`, read and written through `get` and `set` (which are
    /// given `valueName`), to `to`.
    Tween value(Object& target, Getter get, Setter set, Vec4 to, float duration,
                std::string valueName = {});
    static TweenRecord make(Object& target, TweenProperty property, Vec3 goal, float duration);
    Tween moveAxis(Transform& target, int axis, float value, float duration, bool relative);
    /// Takes the start values now and places the record in a free slot.
    Tween add(TweenRecord record);
    Tween addPunch(TweenRecord record, int vibrato, float elasticity);
    TweenRecord* find(uint32_t index, uint32_t generation);
    void finish(Entry entry);

    // Each record has a place of its own, so a running callback's record never moves while new
    // ones are added.
    SlotMap<std::unique_ptr<TweenRecord>> records_;
    // Live tweens in the order they were made; entries of ended tweens are swept after a pass.
    std::vector<Entry> order_;
};

} // namespace platform
