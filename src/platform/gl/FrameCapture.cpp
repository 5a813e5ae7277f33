/*
 * Copies the framebuffer's pixels into memory and writes them out as a PNG through
 * stb_image_write. read turns the rows over once, so the stored picture starts with its top row as
 * PNG expects, and at turns y back for callers who count from the bottom as OpenGL does.
 */
#include "platform/gl/FrameCapture.h"

#include "platform/gl/GlApi.h"
#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>

namespace platform {

uint32_t FrameCapture::Picture::at(int x, int y) const {
    // With height 4, y = 0 picks stored row 3, the last one. Neither coordinate is checked, so
    // both must lie inside the picture.
    const uint8_t* p =
        pixels.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                         static_cast<size_t>(x)) *
                            4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// OpenGL reads rows from the bottom up; the picture holds them from the top.
FrameCapture::Picture FrameCapture::read(int width, int height) {
    Picture picture{width, height, {}};
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> upsideDown(row * static_cast<size_t>(height));
    // Rows must arrive back to back, since the copy below steps by exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    picture.pixels.resize(upsideDown.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.pixels.data() + row * static_cast<size_t>(y),
                    upsideDown.data() + row * static_cast<size_t>(height - 1 - y), row);
    return picture;
}

void FrameCapture::writePng(const std::filesystem::path& file, const Picture& picture) {
    if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4,
                        picture.pixels.data(), picture.width * 4))
        throw std::runtime_error(fmt::format("{}: cannot write the screenshot", file.string()));
}

} // namespace platform
