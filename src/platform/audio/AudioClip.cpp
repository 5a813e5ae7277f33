/*
 * Turns a sound file into decoded samples, after checking what its header announces against the
 * limits of AudioClip. AudioClip::read picks a reader by extension and hands it the whole file in
 * memory. Both readers check the raw bytes themselves before the library decoder sees them, and
 * every refusal leaves through refuse as a SceneError naming the file. The WAV path learns format
 * and length from its own chunk walk, the Ogg path from the opened decoder. Both end by moving the
 * samples into an AudioClip, which derives its duration from them.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/SceneError.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <optional>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_MAX_CHANNELS 2
#include <stb_vorbis.h>

namespace platform {

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw SceneError(fmt::format("{}: cannot read the sound: {}", file.string(), why));
}

void checkFormat(const std::filesystem::path& file, int64_t channels, int64_t frequency) {
    if (channels < 1 || channels > AudioClip::maxChannels)
        refuse(file, fmt::format("{} channels, outside 1...{} (AudioClip::maxChannels)", channels,
                                 AudioClip::maxChannels));
    if (frequency < AudioClip::minFrequency || frequency > AudioClip::maxFrequency)
        refuse(file, fmt::format("{} frames per second, outside {}...{} (AudioClip::minFrequency, "
                                 "AudioClip::maxFrequency)",
                                 frequency, AudioClip::minFrequency, AudioClip::maxFrequency));
}

// Needs a frequency that checkFormat has accepted: a negative one would turn into a huge limit in
// the cast. At 44100 frames per second the limit is 300 * 44100 = 13230000 frames, and exactly
// that many still pass.
void checkLength(const std::filesystem::path& file, uint64_t frames, int64_t frequency) {
    if (frames > static_cast<uint64_t>(AudioClip::maxSeconds * frequency))
        refuse(file, fmt::format("{} frames at {} per second, longer than the limit of {} s "
                                 "(AudioClip::maxSeconds)",
                                 frames, frequency, AudioClip::maxSeconds));
}

// The caller must make sure that `at + 1` is inside the buffer. Bytes 0x44 0xAC give 0xAC44, which
// is 44100.
uint16_t le16(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t le32(const Bytes& bytes, size_t at) {
    // The upper half is widened to 32 bits unsigned before the shift, since a value of 0x8000 or
    // more would overflow a signed int.
    return static_cast<uint32_t>(le16(bytes, at)) | static_cast<uint32_t>(le16(bytes, at + 2))
                                                        << 16;
}

struct WavFormat {
    uint16_t tag;
    uint16_t channels;
    uint32_t frequency;
    uint16_t blockAlign;
};

// Walks the RIFF chunks, checking that each lies inside the file, then checks what the "fmt "
// chunk announces and the length of the "data" chunk against the limits.
void checkWavHeader(const std::filesystem::path& file, const Bytes& bytes) {
    // The size test comes first, so that both comparisons stay inside the first 12 bytes.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        refuse(file, "not a WAV file (no RIFF WAVE header)");
    std::optional<WavFormat> format;
    std::optional<uint32_t> dataBytes;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
    // error.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        uint32_t size = le32(bytes, at + 4);
        size_t body = at + 8;
        // Compared with the bytes that remain, not as `body + size`, so that a huge announced size
        // cannot wrap around. The loop condition keeps `body` within the file, so the subtraction
        // cannot wrap either.
        if (size > bytes.size() - body)
            refuse(file, fmt::format("the \"{}\" chunk at byte {} announces {} bytes, more than "
                                     "the file holds",
                                     id, at, size));
        if (id == "fmt ") {
            if (size < 16)
                refuse(file, "the \"fmt \" chunk is shorter than 16 bytes");
            format = WavFormat{le16(bytes, body), le16(bytes, body + 2), le32(bytes, body + 4),
                               le16(bytes, body + 12)};
        } else if (id == "data") {
            dataBytes = size;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body of 5 bytes
        // moves on by 6. A missing pad at the very end only takes `at` past the end, which stops
        // the loop.
        at = body + size + (size & 1u);
    }
    // Tested after the walk, because the two chunks are accepted in either order.
    if (!format || !dataBytes)
        refuse(file, "a WAV file needs a \"fmt \" and a \"data\" chunk");
    const uint16_t pcm = 1, ieeeFloat = 3, extensible = 0xFFFE;
    if (format->tag != pcm && format->tag != ieeeFloat && format->tag != extensible)
        refuse(file,
               fmt::format("WAV format {}, expected PCM samples (1, 3 or 0xFFFE)", format->tag));
    checkFormat(file, format->channels, format->frequency);
    // Must come before the length check, which divides by this value.
    if (format->blockAlign == 0)
        refuse(file, "the \"fmt \" chunk announces frames of 0 bytes");
    // With 4 bytes per frame, 176400 data bytes are 44100 frames; a partial frame at the end is
    // not counted.
    checkLength(file, *dataBytes / format->blockAlign, format->frequency);
}

std::unique_ptr<AudioClip> readWav(const std::filesystem::path& file, const Bytes& bytes) {
    checkWavHeader(file, bytes);
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL close the stream, on failure too, so it is not closed here.
    if (!SDL_LoadWAV_RW(stream, 1, &wavFormat, &buffer, &length))
        refuse(file, SDL_GetError());
    // The clip owns its samples in a vector, while SDL's buffer has to go back through
    // SDL_FreeWAV, hence the copy.
    std::vector<uint8_t> samples(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return std::make_unique<AudioClip>(wavFormat.format, wavFormat.channels, wavFormat.freq,
                                       std::move(samples));
}

// The second packet of an Ogg stream, which starts on the second page (as the decoder reads it);
// empty when the pages do not hold it whole.
Bytes secondPacket(const Bytes& bytes) {
    Bytes packet;
    size_t at = 0;
    for (int page = 0; at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0; ++page) {
        // An Ogg page header has 27 bytes, the last of which counts the segments; a table with one
        // length byte per segment follows, then the data.
        size_t segments = bytes[at + 26];
        size_t offset = at + 27 + segments;
        // Testing `offset` also proves that the segment table, which ends where the data starts,
        // lies inside the file.
        for (size_t segment = 0; segment < segments && offset <= bytes.size(); ++segment) {
            size_t length = bytes[at + 27 + segment];
            if (length > bytes.size() - offset)
                return {};
            if (page > 0) {
                packet.insert(packet.end(), bytes.begin() + static_cast<ptrdiff_t>(offset),
                              bytes.begin() + static_cast<ptrdiff_t>(offset + length));
                // A segment shorter than 255 bytes ends the packet: 600 bytes are stored as 255,
                // 255, 90, and 510 as 255, 255, 0. Without such a segment, the packet goes on in
                // the next page.
                if (length < 255)
                    return packet;
            }
            offset += length;
        }
        at = offset;
    }
    return {};
}

// True when the vendor string and every comment of a comment header fit in the packet.
bool commentsFit(const Bytes& packet) {
    // An empty packet, as secondPacket returns on failure, is refused by the first skipString,
    // since 0 is less than 7 + 4.
    size_t at = 7; // the packet type and "vorbis"
    // Steps over a 4-byte length and the string behind it. On success `at` is never beyond the end
    // of the packet, which the next call relies on.
    auto skipString = [&] {
        if (packet.size() < at + 4)
            return false;
        uint32_t length = le32(packet, at);
        at += 4;
        if (length > packet.size() - at)
            return false;
        at += length;
        return true;
    };
    if (!skipString() || packet.size() < at + 4)
        return false;
    uint32_t comments = le32(packet, at);
    at += 4;
    // Each string takes at least 4 bytes, so this stops at the end of the packet.
    for (uint32_t i = 0; i < comments; ++i)
        if (!skipString())
            return false;
    return true;
}

// The decoder allocates the vendor string and the comments by the lengths the comment header
// announces, before reading them, and writes past them when the header is cut short.
void checkOggComments(const std::filesystem::path& file, const Bytes& bytes) {
    if (!commentsFit(secondPacket(bytes)))
        refuse(file, "the Ogg comment header is cut short or announces more than it holds");
}

std::unique_ptr<AudioClip> readOgg(const std::filesystem::path& file, const Bytes& bytes) {
    checkOggComments(file, bytes);
    // The decoder allocates from this arena only: its memory is bounded, and what it fails to
    // free on a malformed setup goes with the arena.
    std::vector<char> arena(AudioClip::maxVorbisDecoderBytes);
    stb_vorbis_alloc alloc{arena.data(), AudioClip::maxVorbisDecoderBytes};
    int error = 0;
    // Declared after `arena` and `alloc`, so that it is closed while the arena still exists. The
    // decoder reads from `bytes` in place, so these must outlive it as well.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc),
        stb_vorbis_close);
    if (!vorbis && error == VORBIS_outofmem)
        refuse(file, fmt::format("the decoder needs more than {} bytes "
                                 "(AudioClip::maxVorbisDecoderBytes)",
                                 AudioClip::maxVorbisDecoderBytes));
    if (!vorbis)
        refuse(file, fmt::format("not Ogg Vorbis (decoder error {})", error));
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    checkFormat(file, info.channels, info.sample_rate);
    // Counts frames, not single values: one second of stereo at 44100 gives 44100.
    unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (frames == 0)
        refuse(file, "the Ogg stream announces no length");
    checkLength(file, frames, info.sample_rate);
    // The decoded length is held to the announced one, whatever the packets hold.
    auto channels = static_cast<size_t>(info.channels);
    // The checks above bound this allocation: at most 300 * 96000 frames of 2 channels, 57600000
    // values, which also fits the int passed to the decoder below.
    std::vector<short> output(frames * channels);
    size_t done = 0;
    while (done < frames) {
        // Takes the room left in values but returns frames per channel, so `done` is scaled by
        // `channels` wherever it addresses the output.
        int got = stb_vorbis_get_samples_short_interleaved(
            vorbis.get(), info.channels, output.data() + done * channels,
            static_cast<int>((frames - done) * channels));
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    auto* decoded = reinterpret_cast<const uint8_t*>(output.data());
    // Copies only what was decoded, so a stream that ends early gives a shorter clip, not trailing
    // silence. 1000 stereo frames make 1000 * 2 * 2 = 4000 bytes.
    std::vector<uint8_t> samples(decoded, decoded + done * channels * sizeof(short));
    return std::make_unique<AudioClip>(AUDIO_S16SYS, info.channels,
                                       static_cast<int>(info.sample_rate), std::move(samples));
}

} // namespace

// The length follows from the sample bytes: 16-bit stereo has 4 bytes per frame, so 176400 bytes
// at 44100 last 1 second. A zero frame size or frequency gives length 0 instead of a division by
// zero.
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
    // Lower case lets "Boom.WAV" match. The cast to unsigned char is needed because std::tolower
    // is undefined for negative values.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".wav" && extension != ".ogg")
        refuse(file, "expected a .wav or .ogg file");
    // maxFileBytes, 33554432, also keeps the size within the int that both readers cast it to.
    Bytes bytes = BoundedFile::read(file, maxFileBytes, "sound", "AudioClip::maxFileBytes");
    return extension == ".wav" ? readWav(file, bytes) : readOgg(file, bytes);
}

} // namespace platform
