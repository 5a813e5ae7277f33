#pragma once
// The engine's sound output: plays clips at a pitch and a volume through SDL_mixer once a device
// is open, and silently otherwise (headless runs and tests), keeping the same account of what
// plays and for how long. Sounds run on unscaled time, as real audio does. The listener volume
// scales everything.

#include "platform/core/Current.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

class Audio : public Current<Audio> {
public:
    static constexpr const char* serviceName = "Audio";

    /// Names one started sound; 0 names none.
    using Voice = uint64_t;
    /// What the last play asked for, for inspection.
    struct Play {
        std::string clip;
        float pitch = 1.0f;
        float volume = 1.0f;
    };

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Opens the default audio device through SDL_mixer; returns false, and stays silent, when
    /// there is none. Tests and headless runs never call it.
    bool openDevice();
    bool hasDevice() const { return device_ != nullptr; }

    /// In [0, 1]; 1 is full volume, 0 mutes everything.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    /// Starts `clip` at `pitch` (its speed: 2 plays an octave up in half the time; at least
    /// 0.01) and `volume` in [0, 1].
    Voice play(const AudioClip& clip, float pitch, float volume);
    bool isPlaying(Voice voice) const;
    void stop(Voice voice);
    /// Holds every playing sound where it is (the game went to the background), and lets them
    /// go on again.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Lets `dt` unscaled seconds pass: finished sounds are released. The engine calls it once
    /// per frame.
    void advance(float dt);

    /// Sounds started since the engine started.
    int playCount() const { return playCount_; }
    const Play& lastPlay() const { return lastPlay_; }

private:
    class Device;
    struct Silent {
        Voice voice;
        double remaining;
    };

    std::unique_ptr<Device> device_;
    std::vector<Silent> silent_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    Voice nextVoice_ = 1;
    int playCount_ = 0;
    Play lastPlay_;
};

} // namespace platform
