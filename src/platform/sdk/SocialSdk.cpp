#include "platform/sdk/SocialSdk.h"

void SocialSdk::initialise() {
    ++initialisations_;
    start(initialisations_ == 1);
}
