/*
 * Forwards to the runner by slot index and generation; without a runner the handle reads as ended.
 */
#include "platform/core/SequenceHandle.h"

#include "platform/core/SequenceRunner.h"

namespace platform {

bool SequenceHandle::isRunning() const {
    return runner_ && runner_->isRunning(index_, generation_);
}

void SequenceHandle::stop() {
    if (runner_)
        runner_->stop(index_, generation_);
}

SequenceWait SequenceHandle::operator co_await() const {
    // The lambda holds its own copy, independent of this handle's lifetime.
    SequenceHandle awaited = *this;
    return waitForEnd([awaited] { return !awaited.isRunning(); });
}

} // namespace platform
