#pragma once
// A particle effect, as far as the game drives it: its start colour, and playing, which starts
// whenever its object is activated (when "playOnAwake" is set) and stops when it is deactivated.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ParticleSystem : public Component {
public:
    DECLARE_COMPONENT()

    Rgba startColor() const { return startColor_; }
    void setStartColor(Rgba color) { startColor_ = color; }
    bool playOnAwake() const { return playOnAwake_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onDisable() override { stop(); }

private:
    Rgba startColor_{1.0f, 1.0f, 1.0f, 1.0f};
    bool playOnAwake_ = true;
    bool playing_ = false;
};

} // namespace platform
