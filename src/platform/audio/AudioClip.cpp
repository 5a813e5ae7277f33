#include "platform/audio/AudioClip.h"

#include "platform/core/SceneError.h"

#include <SDL.h>
#include <fmt/format.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {

namespace {

std::unique_ptr<AudioClip> readWav(const std::filesystem::path& file) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length))
        throw SceneError(
            fmt::format("{}: cannot read the sound: {}", file.string(), SDL_GetError()));
    std::vector<uint8_t> samples(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return std::make_unique<AudioClip>(wavFormat.format, wavFormat.channels, wavFormat.freq,
                                       std::move(samples));
}

std::unique_ptr<AudioClip> readOgg(const std::filesystem::path& file) {
    int channels = 0;
    int frequency = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &frequency, &output);
    if (frames < 0 || !output)
        throw SceneError(fmt::format("{}: cannot read the sound: not Ogg Vorbis", file.string()));
    auto* bytes = reinterpret_cast<const uint8_t*>(output);
    std::vector<uint8_t> samples(bytes, bytes + static_cast<size_t>(frames) *
                                                    static_cast<size_t>(channels) * sizeof(short));
    free(output);
    return std::make_unique<AudioClip>(AUDIO_S16SYS, channels, frequency, std::move(samples));
}

} // namespace

AudioClip::AudioClip(uint16_t format, int channels, int frequency, std::vector<uint8_t> samples)
    : format_(format), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {
    size_t bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * static_cast<size_t>(channels_);
    length_ =
        bytesPerFrame > 0 && frequency_ > 0
            ? static_cast<float>(static_cast<double>(samples_.size() / bytesPerFrame) / frequency_)
            : 0.0f;
}

std::unique_ptr<AudioClip> AudioClip::read(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".wav")
        return readWav(file);
    if (extension == ".ogg")
        return readOgg(file);
    throw SceneError(
        fmt::format("{}: cannot read the sound: expected a .wav or .ogg file", file.string()));
}

} // namespace platform
