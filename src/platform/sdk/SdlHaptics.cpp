#include "platform/sdk/SdlHaptics.h"

#include <SDL.h>

namespace platform {

namespace {

constexpr float mediumStrength = 0.5f;
constexpr Uint32 mediumMilliseconds = 20;

} // namespace

SdlHaptics::~SdlHaptics() {
    if (device_)
        SDL_HapticClose(device_);
}

void SdlHaptics::playMedium() {
    // The device is looked for once, the first time the haptic subsystem is running.
    if (!searched_ && SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        searched_ = true;
        device_ = SDL_HapticOpen(0);
        if (device_ && SDL_HapticRumbleInit(device_) != 0) {
            SDL_HapticClose(device_);
            device_ = nullptr;
        }
    }
    if (device_)
        SDL_HapticRumblePlay(device_, mediumStrength, mediumMilliseconds);
}

} // namespace platform
