/*
 * Writes one log line per start, worded by whether it is the first.
 */
#include "platform/sdk/LoggedSocialSdk.h"

#include "platform/core/Log.h"

namespace platform {

void LoggedSocialSdk::start(bool first) {
    log_.info(first ? "social: no social platform on this build; initialised as a no-op"
                    : "social: initialised again; nothing to do");
}

} // namespace platform
