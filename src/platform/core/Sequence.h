#pragma once
// A timed sequence: a coroutine that a component starts and the engine resumes. Inside it,
//   co_await waitSeconds(0.5f);   // scaled seconds
//   co_await nextFrame();
//   co_await endOfFrame();
// The Sequence object owns the coroutine until Component::startSequence hands it to the engine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        uint64_t frame = 0;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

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

/// Suspends a sequence until a condition the engine checks each frame.
struct SequenceWait {
    WaitKind kind;
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed, at the earliest in the next frame.
inline SequenceWait waitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
/// Resumes in the next frame, after the per-frame hooks.
inline SequenceWait nextFrame() {
    return {WaitKind::NextFrame};
}
/// Resumes at the end of this frame, before deferred destruction.
inline SequenceWait endOfFrame() {
    return {WaitKind::EndOfFrame};
}

} // namespace platform
