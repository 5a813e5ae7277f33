/*
 * Feeds hand-made picture files to Texture::read: one complete PNG that must decode, and several
 * that must be refused with a SceneError. The helpers assemble PNG bytes in memory, and
 * TempDirectory writes them to a file whose path goes to the reader. Most bad files hold little
 * more than a header, so a small file can claim a huge picture.
 */
#include "platform/core/SceneError.h"
#include "platform/render/Texture.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

// PNG stores its integers with the highest byte first: 8193 becomes the bytes 00 00 20 01.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A PNG signature and header announcing `width` x `height` RGBA pixels, then `rest`. The
// decoder does not check chunk CRCs, so they are left zero.
std::string png(uint32_t width, uint32_t height, const std::string& rest = "") {
    // The explicit lengths matter: without one, the string holding zero bytes would end at the
    // first of them. Signature, length, type, 13 data bytes and checksum add up to 33 bytes, so
    // whatever is passed as rest begins at byte 33.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0) + rest;
}

} // namespace

TEST(TextureFiles, APngDecodesToRgbaPixels) {
    // 1 x 1, one white pixel.
    const std::string idat("\x78\x9c\x63\xf8\x0f\x04\x00\x09\xfb\x03\xfd", 11);
    TempDirectory dir;
    // The length field of 11 must match the data string, and the empty IEND chunk closes the file.
    auto texture = Texture::read(dir.write(
        "white.png", png(1, 1, be32(11) + "IDAT" + idat + be32(0) + be32(0) + "IEND" + be32(0))));
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(TextureFiles, PicturesBeyondALimitAreRefusedNamingIt) {
    // The large picture keeps both sides within 8192, yet 8192 x 4096 = 33554432 pixels exceeds
    // the pixel limit, so that check is separate. The claims file has valid dimensions but a chunk
    // longer than the file itself.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"wide.png", png(8193, 1), "8193 x 1 pixels, a side above the limit of 8192"},
        {"tall.png", png(1, 20000), "(Texture::maxSide)"},
        {"large.png", png(8192, 4096), "more than the limit of 16777216 (Texture::maxPixels)"},
        {"claims.png", png(1, 1, be32(0x7fffffff) + "IDAT"),
         "the PNG chunk at byte 33 announces 2147483647 bytes"},
        {"photo.jpg", "\xff\xd8\xff\xe0", "not a PNG picture"},
    };
    TempDirectory dir;
    for (const auto& c : cases) {
        try {
            Texture::read(dir.write(c.name, c.bytes));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(),
                        ::testing::HasSubstr(std::string(c.name) + ": cannot read the picture: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

TEST(TextureFiles, AFileAboveTheSizeLimitIsRefusedBeforeItIsRead) {
    TempDirectory dir;
    std::filesystem::path file = dir.write("huge.png", png(1, 1));
    // Growing the file pads it with zeros to one byte over the limit. Its header still describes a
    // valid 1 x 1 picture, so the file size alone causes the refusal.
    std::filesystem::resize_file(file, Texture::maxFileBytes + 1);
    EXPECT_THAT([&] { Texture::read(file); },
                ::testing::ThrowsMessage<SceneError>(::testing::HasSubstr(
                    "more than the limit of 33554432 (Texture::maxFileBytes)")));
}
