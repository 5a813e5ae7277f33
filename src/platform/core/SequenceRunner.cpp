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
    for (uint32_t index : order_)
        slots_[index].coroutine.destroy();
}

SequenceHandle SequenceRunner::start(Component& owner, Sequence sequence) {
    uint32_t index = takeSlot();
    Slot& slot = slots_[index];
    slot.owner = Ref<Component>(owner);
    slot.ownerAddress = &owner;
    ++ownedCounts_[&owner];
    slot.coroutine = sequence.release();
    slot.stopped = false;
    order_.push_back(index);
    SequenceHandle handle(*this, index, slot.generation);
    // The slot may move while the sequence runs (it may start others).
    Sequence::Handle coroutine = slot.coroutine;
    ++resuming_;
    coroutine.resume();
    --resuming_;
    removeFinished();
    return handle;
}

uint32_t SequenceRunner::takeSlot() {
    if (free_.empty()) {
        slots_.emplace_back();
        return static_cast<uint32_t>(slots_.size() - 1);
    }
    uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

template <class Due>
void SequenceRunner::resume(Due due) {
    ++resuming_;
    // New sequences may be appended while this runs; they are stamped with this frame and so
    // are not due again in the same pass, unless they wait for something that has ended. Slots
    // may move meanwhile, so each is looked up again after anything has run.
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t index = order_[i];
        Sequence::Handle coroutine = slots_[index].coroutine;
        if (slots_[index].stopped || coroutine.done())
            continue;
        // The owner is checked first: a condition may read it.
        const Component* owner = slots_[index].owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            slots_[index].stopped = true;
            continue;
        }
        Sequence::promise_type& promise = coroutine.promise();
        if (!due(promise) || slots_[index].stopped)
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
    if (index >= slots_.size())
        return false;
    const Slot& slot = slots_[index];
    return slot.generation == generation && slot.coroutine && !slot.stopped &&
           !slot.coroutine.done();
}

void SequenceRunner::stop(uint32_t index, uint32_t generation) {
    if (!isRunning(index, generation))
        return;
    slots_[index].stopped = true;
    removeFinished();
}

void SequenceRunner::stop(const Component& owner) {
    if (!ownedCounts_.contains(&owner))
        return;
    for (uint32_t index : order_) {
        Slot& slot = slots_[index];
        if (slot.owner.get() == &owner || !slot.owner)
            slot.stopped = true;
    }
    removeFinished();
}

void SequenceRunner::stopInactive() {
    for (uint32_t index : order_) {
        Slot& slot = slots_[index];
        const Component* owner = slot.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy())
            slot.stopped = true;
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
        uint32_t index = order_[i];
        Slot& slot = slots_[index];
        if (!slot.stopped && !slot.coroutine.done()) {
            order_[kept++] = index;
            continue;
        }
        Sequence::Handle coroutine = std::exchange(slot.coroutine, {});
        slot.owner = nullptr;
        if (--ownedCounts_[slot.ownerAddress] == 0)
            ownedCounts_.erase(slot.ownerAddress);
        ++slot.generation;
        free_.push_back(index);
        coroutine.destroy();
    }
    order_.resize(kept);
    --resuming_;
}

} // namespace platform
