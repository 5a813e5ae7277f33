/*
 * Turns a PNG file into a Texture of RGBA8 pixels. Texture::read loads the bytes under a length
 * limit, checks the announced picture size, then the chunk lengths, and only then lets stb_image
 * decode. A failed check or decode ends in refuse, which throws SceneError and never returns, so
 * the code after each check can rely on it.
 */
#include "platform/render/Texture.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/SceneError.h"

#include <fmt/format.h>

#define STBI_NO_STDIO
#include <stb_image.h>

namespace platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw SceneError(fmt::format("{}: cannot read the picture: {}", file.string(), why));
}

// Checks that every chunk lies inside the file: stb_image allocates what a chunk announces
// before it reads the chunk.
void checkChunks(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    const size_t signature = 8;
    // Fewer than 8 bytes left cannot hold a length and a type, so the walk ends there.
    for (size_t at = signature; at + 8 <= bytes.size();) {
        uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                          uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
        size_t crc = 4;
        // The loop condition keeps the first subtraction from wrapping, and the first test
        // protects the second. In a 45-byte file a chunk at 8 of length 13 leaves 29 bytes, enough
        // for data and checksum; the next starts at 8 + 8 + 13 + 4 = 33.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < crc)
            refuse(file, fmt::format("the PNG chunk at byte {} announces {} bytes, more than the "
                                     "file holds",
                                     at, length));
        at += 8 + length + crc;
    }
}

// Checks the size the header announces against the limits before any pixel is decoded.
void checkHeader(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    auto length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        refuse(file, fmt::format("not a PNG picture ({})", stbi_failure_reason()));
    if (width > Texture::maxSide || height > Texture::maxSide)
        refuse(file, fmt::format("{} x {} pixels, a side above the limit of {} (Texture::maxSide)",
                                 width, height, Texture::maxSide));
    // 8192 x 2048 just passes, 8192 x 2049 does not.
    if (int64_t{width} * height > Texture::maxPixels)
        refuse(file, fmt::format("{} x {} pixels, more than the limit of {} (Texture::maxPixels)",
                                 width, height, Texture::maxPixels));
}

} // namespace

std::unique_ptr<Texture> Texture::read(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes =
        BoundedFile::read(file, maxFileBytes, "picture", "Texture::maxFileBytes");
    checkHeader(file, bytes);
    checkChunks(file, bytes);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
    if (!data)
        refuse(file, stbi_failure_reason());
    auto texture = std::make_unique<Texture>(width, height);
    texture->pixels_.assign(data,
                            data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return texture;
}

} // namespace platform
