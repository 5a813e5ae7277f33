/*
 * Plays clips through SDL_mixer, or merely counts down their length when no device is open. Audio
 * checks the arguments and hands out voice numbers; Device converts the samples, starts a channel
 * and keeps the buffer alive while that channel plays. The two share the voice number, by which a
 * sound is later queried or stopped. advance() has to run regularly, as it drops finished sounds
 * in both modes.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Also the size of playing_, whose index is the channel number. With every channel busy, a further
// sound is refused rather than cutting off another.
constexpr int mixerChannels = 32;

// Maps [0, 1] to the mixer's integer scale, so 0.5 becomes 64 of 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// The open SDL_mixer device and the sounds it plays. Each sound gets its own copy of the clip's
// samples converted to the device's format at the pitch's rate (SDL_mixer has no pitch of its
// own); a copy is released once its channel has finished or is taken by a new sound.
class Audio::Device {
public:
    Device() {
        // Asks what the device really opened with, which may differ from the request; convert()
        // must produce exactly this format.
        Mix_QuerySpec(&frequency_, &format_, &channels_);
        Mix_AllocateChannels(mixerChannels);
        playing_.resize(mixerChannels);
    }
    ~Device() {
        // Channels are halted before their samples are freed, and the device is closed before the
        // audio subsystem it runs on is shut down.
        Mix_HaltChannel(-1);
        for (Sound& sound : playing_)
            release(sound);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool play(Voice voice, const AudioClip& clip, float pitch, float volume) {
        std::vector<uint8_t> converted = convert(clip, pitch);
        if (converted.empty())
            return false;
        // The chunk only points at the converted bytes and makes no copy. Moving the vector into
        // the slot below keeps the same buffer, so the pointer stays valid.
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(converted.data(), static_cast<Uint32>(converted.size()));
        int channel = chunk ? Mix_PlayChannel(-1, chunk, 0) : -1;
        if (channel < 0 || channel >= mixerChannels) {
            if (chunk)
                Mix_FreeChunk(chunk);
            return false;
        }
        Mix_Volume(channel, mixerVolume(volume));
        Sound& slot = playing_[static_cast<size_t>(channel)];
        // The mixer picked a free channel, so whatever this slot still holds has finished and can
        // be dropped.
        release(slot);
        slot = {voice, chunk, std::move(converted)};
        return true;
    }

    bool isPlaying(Voice voice) const {
        const Sound* sound = find(voice);
        return sound && Mix_Playing(channelOf(*sound)) != 0;
    }

    void stop(Voice voice) {
        if (Sound* sound = find(voice)) {
            Mix_HaltChannel(channelOf(*sound));
            release(*sound);
        }
    }

    void releaseFinished() {
        for (Sound& sound : playing_) {
            if (sound.chunk && Mix_Playing(channelOf(sound)) == 0)
                release(sound);
        }
    }

private:
    struct Sound {
        Voice voice = 0;
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;
    };

    std::vector<uint8_t> convert(const AudioClip& clip, float pitch) const {
        // Pitch is made by misstating the source rate: a 44100 Hz clip at pitch 2 is declared as
        // 88200 Hz, so resampling yields half as many frames and it plays twice as fast.
        int rate = static_cast<int>(std::lround(clip.frequency() * static_cast<double>(pitch)));
        SDL_AudioStream* stream = SDL_NewAudioStream(
            clip.format(), static_cast<Uint8>(clip.channels()), std::max(rate, 1), format_,
            static_cast<Uint8>(channels_), frequency_);
        if (!stream)
            return {};
        std::vector<uint8_t> out;
        // The flush pushes out the tail the resampler holds back; without it the available count
        // would miss the end of the clip.
        if (SDL_AudioStreamPut(stream, clip.samples().data(),
                               static_cast<int>(clip.samples().size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
            int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
            // A failed read gives an empty buffer, which play() treats as a failure.
            out.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
        SDL_FreeAudioStream(stream);
        return out;
    }

    const Sound* find(Voice voice) const {
        for (const Sound& sound : playing_) {
            // Unused slots have a null chunk, so voice 0 does not match them.
            if (sound.chunk && sound.voice == voice)
                return &sound;
        }
        return nullptr;
    }
    Sound* find(Voice voice) { return const_cast<Sound*>(std::as_const(*this).find(voice)); }
    // Works by address, so the argument must be an element of playing_ itself, not a copy.
    int channelOf(const Sound& sound) const { return static_cast<int>(&sound - playing_.data()); }

    // The channel must have stopped: the chunk points into the samples.
    static void release(Sound& sound) {
        if (sound.chunk)
            Mix_FreeChunk(sound.chunk);
        sound = {};
    }

    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::vector<Sound> playing_;
};

Audio::Audio() = default;
// Defined here, where Device is complete, because the unique_ptr needs its full type to delete it.
Audio::~Audio() = default;

bool Audio::openDevice() {
    if (device_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        World::current().log().warning(
            fmt::format("no audio device ({}); sounds stay silent", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = std::make_unique<Device>();
    // Applies a listener volume that was set before the device existed.
    Mix_MasterVolume(mixerVolume(listenerVolume_));
    return true;
}

void Audio::setListenerVolume(float volume) {
    // NaN is caught first because clamp would let it through to the integer rounding.
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (device_)
        Mix_MasterVolume(mixerVolume(listenerVolume_));
}

Audio::Voice Audio::play(const AudioClip& clip, float pitch, float volume) {
    pitch = std::isnan(pitch) ? 1.0f : std::max(pitch, 0.01f);
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Voice voice = nextVoice_++;
    // The request is counted and recorded before it is tried, so a play that fails and returns 0
    // still shows up here.
    ++playCount_;
    lastPlay_ = {clip.name(), pitch, volume};
    if (device_) {
        if (!device_->play(voice, clip, pitch, volume))
            return 0;
    } else {
        // The lower bound on pitch keeps this division finite; a 3 s clip at pitch 1.5 lasts 2 s.
        silent_.push_back({voice, static_cast<double>(clip.length()) / pitch});
    }
    return voice;
}

bool Audio::isPlaying(Voice voice) const {
    if (device_)
        return device_->isPlaying(voice);
    return std::any_of(silent_.begin(), silent_.end(),
                       [voice](const Silent& s) { return s.voice == voice; });
}

void Audio::stop(Voice voice) {
    if (device_)
        device_->stop(voice);
    // Done with a device too, since sounds started before it opened may still be in this list.
    std::erase_if(silent_, [voice](const Silent& s) { return s.voice == voice; });
}

void Audio::pause() {
    paused_ = true;
    if (device_)
        Mix_Pause(-1);
}

void Audio::resume() {
    paused_ = false;
    if (device_)
        Mix_Resume(-1);
}

void Audio::advance(float dt) {
    // While paused, silent sounds keep their remaining time, just as the held channels keep their
    // position.
    if (paused_)
        return;
    if (device_)
        device_->releaseFinished();
    for (Silent& s : silent_)
        s.remaining -= dt;
    std::erase_if(silent_, [](const Silent& s) { return s.remaining <= 0.0; });
}

} // namespace platform
