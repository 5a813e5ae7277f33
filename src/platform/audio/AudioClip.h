#pragma once
// A sound: decoded samples (from a WAV or Ogg Vorbis file) and their length in seconds. The
// samples stay in the file's own format; the mixer converts them when it plays them.

#include "platform/core/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

class AudioClip : public Object {
public:
    /// Interleaved samples in SDL's audio `format`, with this many channels and frames per second.
    AudioClip(uint16_t format, int channels, int frequency, std::vector<uint8_t> samples);
    /// Limits on sound files, checked before anything is decoded: the file's length, then what
    /// its header announces (the game's sounds are short mono or stereo clips).
    static constexpr std::uintmax_t maxFileBytes = 32u << 20;
    static constexpr int maxChannels = 2;
    static constexpr int minFrequency = 8000;
    static constexpr int maxFrequency = 96000;
    static constexpr int maxSeconds = 300;
    /// All the memory the Ogg Vorbis decoder may use, its tables and buffers; a clip whose
    /// setup asks for more is refused (common files need well under 200 KiB).
    static constexpr int maxVorbisDecoderBytes = 2 << 20;

    /// Reads a .wav (PCM, integer or float samples) or .ogg (Vorbis) file. Throws SceneError
    /// naming the file, and the limit when one of the limits above is met.
    static std::unique_ptr<AudioClip> read(const std::filesystem::path& file);

    /// Seconds the clip lasts at pitch 1.
    float length() const { return length_; }
    uint16_t format() const { return format_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<uint8_t>& samples() const { return samples_; }

private:
    uint16_t format_;
    int channels_;
    int frequency_;
    std::vector<uint8_t> samples_;
    float length_;
};

} // namespace platform
