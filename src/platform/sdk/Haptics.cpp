#include "platform/sdk/Haptics.h"

void Haptics::playMediumImpact() {
    ++mediumImpacts_;
    playMedium();
}
