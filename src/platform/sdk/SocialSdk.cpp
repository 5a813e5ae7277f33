/*
 * Counts each call and tells start() whether it is the first.
 */
#include "platform/sdk/SocialSdk.h"

namespace platform {

void SocialSdk::initialise() {
    ++initialisations_;
    start(initialisations_ == 1);
}

} // namespace platform
