/*
 * Builds a 44-byte header followed by zeroed samples, copying numbers in host byte order, which
 * suits WAV on little-endian machines.
 */
#include "support/WavFile.h"

#include <cstdint>

std::string wavFile(int channels, int frequency, int frames) {
    auto u32 = [](uint32_t v) {
        return std::string(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [](uint16_t v) {
        return std::string(reinterpret_cast<const char*>(&v), 2);
    };
    // Two bytes per sample: 100 stereo frames give 400 bytes, and a RIFF size of 436.
    uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(static_cast<uint16_t>(channels)) + u32(static_cast<uint32_t>(frequency)) +
           u32(static_cast<uint32_t>(frequency * channels * 2)) +
           u16(static_cast<uint16_t>(channels * 2)) + u16(16) + "data" + u32(bytes) +
           std::string(bytes, '\0');
}
