#pragma once
// The social-platform layer (leaderboards, sign-in on phones). The game only initialises it at
// start-up, and may do so twice; each platform supplies its own implementation.

#include "platform/core/Current.h"

namespace platform {

class SocialSdk : public Current<SocialSdk> {
public:
    static constexpr const char* serviceName = "SocialSdk";

    virtual ~SocialSdk() = default;

    /// Starts the service; a second call is tolerated.
    void initialise();
    /// Calls of initialise() so far.
    int initialisations() const { return initialisations_; }

protected:
    /// `first` is true on the first call only.
    virtual void start(bool first) = 0;

private:
    int initialisations_ = 0;
};

} // namespace platform
