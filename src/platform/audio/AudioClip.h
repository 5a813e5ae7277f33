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
    /// Reads a .wav or .ogg file. Throws SceneError naming the file when it cannot be decoded.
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
