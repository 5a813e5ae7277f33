#pragma once
// The desktop social layer: there is no social platform, so initialising only says so in the log.

#include "platform/sdk/SocialSdk.h"

namespace platform {

class Log;

class LoggedSocialSdk : public SocialSdk {
public:
    explicit LoggedSocialSdk(Log& log) : log_(log) {}

protected:
    void start(bool first) override;

private:
    Log& log_;
};

} // namespace platform
