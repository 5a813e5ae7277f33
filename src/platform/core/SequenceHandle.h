#pragma once
// A handle to one running sequence, returned by Component::startSequence: it stops that
// sequence alone and says whether it still runs. A small value (a slot index plus the slot's
// generation), trivially copyable and safe to keep: once the sequence has finished or stopped
// the handle reads as ended and stop() does nothing. The default handle names no sequence. A
// handle must not outlive its runner (the engine).
//   SequenceHandle spin = startSequence(spinForever());
//   co_await waitSeconds(2.0f);
//   spin.stop();

#include "platform/core/Sequence.h"

#include <cstdint>

namespace platform {

class SequenceRunner;

class SequenceHandle {
public:
    SequenceHandle() = default;

    /// True until the sequence finishes or is stopped (by stop(), or with its owner).
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }
    /// Stops the sequence where it waits; its coroutine is destroyed. A sequence that stops
    /// itself runs on to its next wait.
    void stop();

    /// Waits, inside another sequence, until this one has ended.
    SequenceWait operator co_await() const;

private:
    friend class SequenceRunner;
    SequenceHandle(SequenceRunner& runner, uint32_t index, uint32_t generation)
        : runner_(&runner), index_(index), generation_(generation) {}

    SequenceRunner* runner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace platform
