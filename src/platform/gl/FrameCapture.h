#pragma once
// Reads back what was drawn into the current framebuffer (before it is shown) and writes it as
// a PNG: screenshots of the game and the pixels render tests look at.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class FrameCapture {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        /// RGBA8, row by row from the top.
        std::vector<uint8_t> pixels;

        /// The pixel at (x, y) from the bottom left, as 0xRRGGBBAA.
        uint32_t at(int x, int y) const;
    };

    static Picture read(int width, int height);
    /// Throws std::runtime_error naming the file when it cannot be written.
    static void writePng(const std::filesystem::path& file, const Picture& picture);
};

} // namespace platform
