#include "platform/core/SequenceRunner.h"

#include "platform/core/World.h"

#include <algorithm>

namespace platform {

void SequenceWait::await_suspend(Sequence::Handle handle) const {
    const Time& time = World::current().time();
    Sequence::promise_type& promise = handle.promise();
    promise.wait = kind;
    promise.until = time.time() + seconds;
    promise.frame = time.frameCount();
}

SequenceRunner::~SequenceRunner() {
    for (Running& r : running_)
        r.handle.destroy();
}

void SequenceRunner::start(Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    running_.push_back({Ref<Component>(owner), handle});
    ++resuming_;
    handle.resume();
    --resuming_;
    removeFinished();
}

template <class Due>
void SequenceRunner::resume(Due due) {
    ++resuming_;
    // New sequences may be appended while this runs; they are stamped with this frame and so
    // are not due again in the same pass.
    for (size_t i = 0; i < running_.size(); ++i) {
        Running& r = running_[i];
        if (r.stopped || r.handle.done() || !due(r.handle.promise()))
            continue;
        const Component* owner = r.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            r.stopped = true;
            continue;
        }
        Sequence::Handle handle = r.handle;
        handle.promise().wait = WaitKind::None;
        handle.resume();
    }
    --resuming_;
    removeFinished();
}

void SequenceRunner::resumeFrameWaits(double now, uint64_t frame) {
    resume([now, frame](const Sequence::promise_type& p) {
        if (p.frame >= frame)
            return false;
        return p.wait == WaitKind::NextFrame || (p.wait == WaitKind::Seconds && now >= p.until);
    });
}

void SequenceRunner::resumeEndOfFrameWaits() {
    resume([](const Sequence::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

void SequenceRunner::stop(const Component& owner) {
    for (Running& r : running_) {
        if (r.owner.get() == &owner || !r.owner)
            r.stopped = true;
    }
    removeFinished();
}

void SequenceRunner::stopInactive() {
    for (Running& r : running_) {
        const Component* owner = r.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy())
            r.stopped = true;
    }
    removeFinished();
}

void SequenceRunner::removeFinished() {
    if (resuming_ > 0)
        return;
    size_t kept = 0;
    for (Running& r : running_) {
        if (r.stopped || r.handle.done())
            r.handle.destroy();
        else
            running_[kept++] = r;
    }
    running_.resize(kept);
}

} // namespace platform
