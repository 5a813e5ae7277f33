#pragma once
// The haptics layer: the game plays one pattern, a medium impact. Each platform supplies its own
// implementation; every pattern asked for is counted here, device or not, so tests can read it.

#include "platform/core/Current.h"

namespace platform {

class Haptics : public Current<Haptics> {
public:
    static constexpr const char* serviceName = "Haptics";

    virtual ~Haptics() = default;

    /// A short, medium-strength tap, as a phone gives for a button press or a landing.
    void playMediumImpact();
    /// Medium impacts asked for so far.
    int mediumImpacts() const { return mediumImpacts_; }

protected:
    virtual void playMedium() = 0;

private:
    int mediumImpacts_ = 0;
};

} // namespace platform
