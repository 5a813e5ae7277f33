/*
 * Counts each request before handing it to the platform's playMedium().
 */
#include "platform/sdk/Haptics.h"

namespace platform {

void Haptics::playMediumImpact() {
    ++mediumImpacts_;
    playMedium();
}

} // namespace platform
