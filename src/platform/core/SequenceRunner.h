#pragma once
// Keeps the running timed sequences and resumes them at their points of the frame.

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace platform {

class Component;

class SequenceRunner {
public:
    ~SequenceRunner();

    /// Runs `sequence` up to its first wait and keeps it if it is not finished.
    void start(Component& owner, Sequence sequence);
    /// Resumes sequences waiting for seconds or for the next frame.
    void resumeFrameWaits(double now, uint64_t frame);
    /// Resumes sequences waiting for the end of the frame.
    void resumeEndOfFrameWaits();
    /// Stops every sequence of `owner`.
    void stop(const Component& owner);
    /// Stops the sequences whose owners' objects are no longer active.
    void stopInactive();
    size_t count() const { return running_.size(); }

private:
    struct Running {
        Ref<Component> owner;
        Sequence::Handle handle;
        bool stopped = false;
    };
    template <class Due>
    void resume(Due due);
    // Stopped and finished sequences are destroyed here, never while one of them runs.
    void removeFinished();

    std::vector<Running> running_;
    int resuming_ = 0;
};

} // namespace platform
