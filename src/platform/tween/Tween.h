#pragma once
// A handle to one tween, returned by TweenManager for fluent set-up:
//   engine.tweens().moveY(transform, 3.0f, 0.5f).setEase(Ease::OutBack).setDelay(0.2f);
// Trivially copyable and safe to keep: once the tween has ended (completed, killed, or dropped
// because its target or its owner was destroyed) the handle reads as dead and every call on it
// does nothing. Inside a sequence, `co_await tween;` waits until it has ended.
// A handle must not outlive its manager (the engine). The setters return a copy of the handle,
// so that a chain can be kept by value but never bound to a reference into a temporary.

#include "platform/core/Sequence.h"
#include "platform/tween/TweenRecord.h"

#include <cstdint>
#include <functional>

namespace platform {

class TweenManager;

class Tween {
public:
    Tween() = default;

    /// True while the tween exists and its target (and owner, if it has one) is alive.
    bool isAlive() const { return record() != nullptr; }
    explicit operator bool() const { return isAlive(); }
    /// Alive, not paused and not finished.
    bool isPlaying() const;
    /// Kept after its last loop (see setAutoKill) and not restarted since.
    bool isComplete() const;

    /// Usually Ease::OutQuad (the default), Ease::Linear or Ease::OutBack.
    Tween setEase(Ease ease);
    /// Seconds of scaled time before the first loop; the start values are taken once they have
    /// passed. Set before the tween's first frame.
    Tween setDelay(float seconds);
    /// Runs `count` loops of the tween's duration each; -1 loops for ever, 0 counts as 1.
    Tween setLoops(int count, LoopType type = LoopType::Restart);
    /// From-mode: jumps to `start` at once and runs from there to the tween's end value.
    Tween from(Vec3 start);
    /// From-mode for one-float tweens (an axis of the position, an alpha, a value).
    Tween from(float start);
    /// Runs `callback` once when the last loop ends; never when the tween is killed, completed
    /// by TweenManager::completeAll or dropped with its target or its owner.
    Tween onComplete(std::function<void()> callback);
    /// Ties the tween to `owner`, usually the component whose callback it runs: once the owner
    /// is destroyed the tween is dropped like one whose target is gone, without its callback.
    Tween setOwner(Object& owner);
    /// Destroys the target's scene object (at the end of the frame) once the last loop has
    /// ended, after the callback; like the callback, never when the tween ends otherwise.
    Tween destroyObjectOnComplete();
    /// With false the tween stays, finished, after its last loop, so that restart() can run it
    /// again; it ends when killed or when its target is destroyed. The default is true.
    Tween setAutoKill(bool autoKill);

    void pause();
    /// Resumes a paused tween.
    void play();
    /// Puts the target back at the tween's start values and runs it again, delay included.
    void restart();
    /// Ends the tween where it stands, without its completion callback.
    void kill();

    /// Waits, inside a sequence, until the tween has completed or died (killed, or dropped with
    /// its target or owner); a paused tween keeps it waiting. The sequence goes on in the frame
    /// the tween ended.
    SequenceWait operator co_await() const;

private:
    friend class TweenManager;
    Tween(TweenManager& manager, uint32_t index, uint32_t generation)
        : manager_(&manager), index_(index), generation_(generation) {}
    TweenRecord* record() const;

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace platform
