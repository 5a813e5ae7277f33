#pragma once
// The analytics layer the game reports level progression to. Each platform supplies its own
// implementation of send(); every event is also kept here, so that tests can read what was sent.

#include "platform/core/Current.h"

#include <string>
#include <vector>

namespace platform {

enum class ProgressionStatus { Start, Complete };

struct ProgressionEvent {
    ProgressionStatus status;
    /// For example "level3".
    std::string id;
};

class Analytics : public Current<Analytics> {
public:
    static constexpr const char* serviceName = "Analytics";

    virtual ~Analytics() = default;

    /// Starts the analytics service; a second call is tolerated and does nothing.
    virtual void initialise() = 0;
    /// Reports that the level or stage `id` started or was completed.
    void progression(ProgressionStatus status, std::string id);
    /// Every event reported so far, oldest first.
    const std::vector<ProgressionEvent>& sent() const { return sent_; }

protected:
    virtual void send(const ProgressionEvent& event) = 0;

private:
    std::vector<ProgressionEvent> sent_;
};

} // namespace platform
