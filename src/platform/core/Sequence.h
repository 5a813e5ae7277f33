#pragma once
// A timed sequence: a coroutine that a component starts and the engine resumes. Inside it,
//   co_await waitSeconds(0.5f);                     // scaled seconds
//   co_await nextFrame();
//   co_await endOfFrame();
//   co_await waitUntil([&] { return ready; });      // checked once per frame
//   co_await otherSequence;                         // a SequenceHandle: until it ends
//   co_await engine.tweens().fade(image, 0, 0.3f);  // a Tween: until it completes or dies
// The Sequence object owns the coroutine until Component::startSequence hands it to the engine.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// The web build's standard library (libc++ 13) has the coroutine types only as experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coroutine {
using std::coroutine_handle;
using std::suspend_always;
} // namespace platform::coroutine
#else
#include <experimental/coroutine>
namespace platform::coroutine {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace platform::coroutine
#endif

namespace platform {

enum class WaitKind {
    None,
    Seconds,
    NextFrame,
    EndOfFrame,
    Condition,  // a condition checked with the frame waits, from the next frame on
    Completion, // something that ends within a frame, checked at every resume point
};

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        uint64_t frame = 0;
        std::function<bool()> condition;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coroutine::suspend_always initial_suspend() noexcept { return {}; }
        coroutine::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coroutine::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

/// Suspends a sequence until a condition the engine checks each frame. A wait with a condition
/// that holds already does not suspend.
struct SequenceWait {
    WaitKind kind;
    float seconds = 0.0f;
    std::function<bool()> condition;

    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed, at the earliest in the next frame.
inline SequenceWait waitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, nullptr};
}
/// Resumes in the next frame, after the per-frame hooks.
inline SequenceWait nextFrame() {
    return {WaitKind::NextFrame, 0.0f, nullptr};
}
/// Resumes at the end of this frame, before deferred destruction.
inline SequenceWait endOfFrame() {
    return {WaitKind::EndOfFrame, 0.0f, nullptr};
}
/// Goes on at once when `condition` holds; otherwise checks it once per frame, with the other
/// frame waits (after the per-frame hooks), and resumes in the first frame in which it holds.
/// The condition runs only while the sequence's owner is alive, so it may read the owner.
inline SequenceWait waitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0f, std::move(condition)};
}
/// For waits on things that end in the course of a frame (a tween, another sequence): checks
/// `hasEnded` at both resume points of every frame (after the per-frame hooks and at the end of
/// the frame), so the sequence goes on in the frame the thing ended.
inline SequenceWait waitForEnd(std::function<bool()> hasEnded) {
    return {WaitKind::Completion, 0.0f, std::move(hasEnded)};
}

} // namespace platform
