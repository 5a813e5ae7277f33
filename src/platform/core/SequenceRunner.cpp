#include "platform/core/SequenceRunner.h"

#include "platform/core/World.h"

#include <algorithm>

namespace platform {

void SequenceWait::await_suspend(Sequence::Handle handle) {
    const Time& time = World::current().time();
    Sequence::promise_type& promise = handle.promise();
    promise.wait = kind;
    promise.until = time.time() + seconds;
    promise.frame = time.frameCount();
    promise.condition = std::move(condition);
}

SequenceRunner::~SequenceRunner() {
    for (Key key : order_)
        running_.find(key)->coroutine.destroy();
}

SequenceHandle SequenceRunner::start(Component& owner, Sequence sequence) {
    Sequence::Handle coroutine = sequence.release();
    Key key = running_.insert({Ref<Component>(owner), &owner, coroutine, false});
    ++ownedCounts_[&owner];
    order_.push_back(key);
    ++resuming_;
    coroutine.resume();
    --resuming_;
    removeFinished();
    return SequenceHandle(*this, key.index, key.generation);
}

template <class Due>
void SequenceRunner::resume(Due due) {
    ++resuming_;
    // New sequences may be appended while this runs; they are stamped with this frame and so
    // are not due again in the same pass, unless they wait for something that has ended. None
    // is removed before the pass ends, but slots move as others start, so each is looked up
    // again after anything has run.
    for (size_t i = 0; i < order_.size(); ++i) {
        Running& running = *running_.find(order_[i]);
        Sequence::Handle coroutine = running.coroutine;
        if (running.stopped || coroutine.done())
            continue;
        // The owner is checked first: a condition may read it.
        const Component* owner = running.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            running.stopped = true;
            continue;
        }
        Sequence::promise_type& promise = coroutine.promise();
        if (!due(promise) || running_.find(order_[i])->stopped)
            continue;
        promise.wait = WaitKind::None;
        promise.condition = nullptr;
        coroutine.resume();
    }
    --resuming_;
    removeFinished();
}

void SequenceRunner::resumeFrameWaits(double now, uint64_t frame) {
    resume([now, frame](const Sequence::promise_type& p) {
        bool earlierFrame = p.frame < frame;
        switch (p.wait) {
        case WaitKind::NextFrame:
            return earlierFrame;
        case WaitKind::Seconds:
            return earlierFrame && now >= p.until;
        case WaitKind::Condition:
            return earlierFrame && p.condition();
        case WaitKind::Completion:
            return p.condition();
        default:
            return false;
        }
    });
}

void SequenceRunner::resumeEndOfFrameWaits() {
    resume([](const Sequence::promise_type& p) {
        return p.wait == WaitKind::EndOfFrame || (p.wait == WaitKind::Completion && p.condition());
    });
}

bool SequenceRunner::isRunning(uint32_t index, uint32_t generation) const {
    const Running* running = running_.find({index, generation});
    return running && !running->stopped && !running->coroutine.done();
}

void SequenceRunner::stop(uint32_t index, uint32_t generation) {
    if (!isRunning(index, generation))
        return;
    running_.find({index, generation})->stopped = true;
    removeFinished();
}

void SequenceRunner::stop(const Component& owner) {
    if (!ownedCounts_.contains(&owner))
        return;
    for (Key key : order_) {
        Running& running = *running_.find(key);
        if (running.owner.get() == &owner || !running.owner)
            running.stopped = true;
    }
    removeFinished();
}

void SequenceRunner::stopInactive() {
    for (Key key : order_) {
        Running& running = *running_.find(key);
        const Component* owner = running.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy())
            running.stopped = true;
    }
    removeFinished();
}

void SequenceRunner::removeFinished() {
    if (resuming_ > 0)
        return;
    // Destroying a coroutine runs the destructors of its locals; whatever they stop is removed
    // on the next call.
    ++resuming_;
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        Key key = order_[i];
        Running& running = *running_.find(key);
        if (!running.stopped && !running.coroutine.done()) {
            order_[kept++] = key;
            continue;
        }
        Sequence::Handle coroutine = running.coroutine;
        if (--ownedCounts_[running.ownerAddress] == 0)
            ownedCounts_.erase(running.ownerAddress);
        running_.erase(key);
        coroutine.destroy();
    }
    order_.resize(kept);
    --resuming_;
}

} // namespace platform
