/*
 * Feeds sound files built in memory to the clip reader and checks that each broken limit is
 * refused with an error naming the file and the cause. WAV files are put together field by field,
 * and the Ogg cases patch one length inside a real recording. Every case goes through a temporary
 * directory because the reader takes a path.
 */
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneError.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace platform;

namespace {

// Copies the bytes as they lie in memory, which gives the little-endian order of WAV and Ogg
// fields on a little-endian machine.
std::string u32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string u16(uint16_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 2);
}

// A WAV file whose "fmt " chunk announces what it is given and whose data chunk holds `bytes`
// zero bytes but announces `announced` of them.
std::string wav(uint16_t tag, uint16_t channels, uint32_t frequency, uint32_t bytes,
                uint32_t announced) {
    // Samples are 16 bits wide, so a frame takes 2 bytes in mono and 4 in stereo.
    uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    // The 36 is "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8). The outer
    // size follows the real byte count, so a false `announced` shows up in the data chunk alone.
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(tag) + u16(channels) +
           u32(frequency) + u32(frequency * blockAlign) + u16(blockAlign) + u16(16) + "data" +
           u32(announced) + std::string(bytes, '\0');
}

std::string wav(uint16_t channels, uint32_t frequency, uint32_t bytes) {
    return wav(1, channels, frequency, bytes, bytes);
}

// A fixture that cannot be opened gives an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(GAME_TEST_FIXTURES) + "/sounds/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tone with its comment header's vendor length replaced.
std::string toneWithVendorLength(uint32_t length) {
    std::string ogg = fixture("tone.ogg");
    // An Ogg page header has its segment count at byte 26 and the segment sizes from byte 27, with
    // the body after them. With one segment of 30 bytes the second page starts at 27 + 1 + 30 =
    // 58.
    auto segments = static_cast<unsigned char>(ogg[26]);
    size_t secondPage = 27 + segments;
    for (size_t i = 0; i < segments; ++i)
        secondPage += static_cast<unsigned char>(ogg[27 + i]);
    size_t packet = secondPage + 27 + static_cast<unsigned char>(ogg[secondPage + 26]);
    // The vendor length follows the packet's type byte and the six letters "vorbis", which makes 7
    // bytes.
    ogg.replace(packet + 7, 4, u32(length));
    return ogg;
}

} // namespace

TEST(AudioClipFiles, AnOggVorbisFileDecodesToItsFramesAndRate) {
    TempDirectory dir;
    auto clip = AudioClip::read(dir.write("tone.ogg", fixture("tone.ogg")));
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);
}

TEST(AudioClipFiles, FilesBeyondALimitAreRefusedNamingIt) {
    // Bytes in one second of 16-bit mono at 8000 Hz. 301 of them make 4,816,000 bytes, over the
    // limit on length but far below the one on file size, so the right limit is met.
    const uint32_t second = 8000 * 2;
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"three.wav", wav(3, 8000, 6), "3 channels, outside 1...2 (AudioClip::maxChannels)"},
        {"slow.wav", wav(1, 4000, 2), "(AudioClip::minFrequency, AudioClip::maxFrequency)"},
        {"fast.wav", wav(1, 192000, 2), "(AudioClip::minFrequency, AudioClip::maxFrequency)"},
        {"long.wav", wav(1, 8000, 301 * second), "longer than the limit of 300 s"},
        {"claims.wav", wav(1, 1, 8000, 2, 1u << 30), "\"data\" chunk at byte 36 announces"},
        {"adpcm.wav", wav(2, 1, 8000, 2, 2), "WAV format 2, expected PCM samples"},
        {"nofmt.wav", "RIFF" + u32(4) + "WAVE", "needs a \"fmt \" and a \"data\" chunk"},
        {"vendor.ogg", toneWithVendorLength(1u << 30), "comment header is cut short"},
        {"vendor1.ogg", toneWithVendorLength(0xFFFFFFFF), "comment header is cut short"},
    };
    TempDirectory dir;
    for (const auto& c : cases) {
        try {
            AudioClip::read(dir.write(c.name, c.bytes));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(),
                        ::testing::HasSubstr(std::string(c.name) + ": cannot read the sound: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

TEST(AudioClipFiles, AFileAboveTheSizeLimitIsRefusedBeforeItIsRead) {
    TempDirectory dir;
    std::filesystem::path file = dir.write("huge.wav", wav(1, 8000, 2));
    // The header stays valid and the file grows to one byte over 32 * 1024 * 1024, so its size is
    // the only thing to refuse.
    std::filesystem::resize_file(file, AudioClip::maxFileBytes + 1);
    EXPECT_THAT([&] { AudioClip::read(file); },
                ::testing::ThrowsMessage<SceneError>(::testing::HasSubstr(
                    "more than the limit of 33554432 (AudioClip::maxFileBytes)")));
}
