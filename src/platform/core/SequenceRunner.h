#pragma once
// Keeps the running timed sequences and resumes them at their points of the frame, in the order
// they were started. Each sequence has a slot that its handle names by index and generation.

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/core/SequenceHandle.h"
#include "platform/core/SlotMap.h"

#include <unordered_map>
#include <vector>

namespace platform {

class Component;

class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    /// Runs `sequence` up to its first wait and keeps it if it is not finished.
    SequenceHandle start(Component& owner, Sequence sequence);
    /// Resumes sequences waiting for seconds, the next frame, a condition or an end.
    void resumeFrameWaits(double now, uint64_t frame);
    /// Resumes sequences waiting for the end of the frame or for an end.
    void resumeEndOfFrameWaits();
    /// Stops every sequence of `owner`.
    void stop(const Component& owner);
    /// Stops the sequences whose owners' objects are no longer active.
    void stopInactive();
    /// Sequences kept, including those stopped or finished during the current pass.
    size_t count() const { return order_.size(); }

private:
    friend class SequenceHandle;
    struct Running {
        Ref<Component> owner;
        const Component* ownerAddress = nullptr;
        Sequence::Handle coroutine;
        bool stopped = false;
    };
    using Key = SlotMap<Running>::Key;

    bool isRunning(uint32_t index, uint32_t generation) const;
    void stop(uint32_t index, uint32_t generation);
    template <class Due>
    void resume(Due due);
    // Stopped and finished sequences are destroyed here, never while one of them runs.
    void removeFinished();

    SlotMap<Running> running_;
    // The kept sequences, in the order they were started.
    std::vector<Key> order_;
    // How many kept sequences each owner has, so that stopping those of a component that has
    // none (most of those destroyed) costs nothing.
    std::unordered_map<const Component*, uint32_t> ownedCounts_;
    int resuming_ = 0;
};

} // namespace platform
