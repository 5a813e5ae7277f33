#pragma once
// The desktop haptics: a medium impact is a short half-strength rumble on the first haptic device
// SDL finds, when the window backend started SDL's haptic subsystem. Headless, or with no
// device, the impact is only counted.

#include "platform/sdk/Haptics.h"

struct _SDL_Haptic;

namespace platform {

class SdlHaptics : public Haptics {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

protected:
    void playMedium() override;

private:
    _SDL_Haptic* device_ = nullptr;
    bool searched_ = false;
};

} // namespace platform
