#pragma once
// A picture: size, RGBA8 pixels (when read from a file) and how it repeats outside 0...1.

#include "platform/core/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

enum class WrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height) {}
    /// Reads a PNG (or any format stb_image knows). Throws SceneError naming the file.
    static std::unique_ptr<Texture> read(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA8, row by row from the top; empty for textures made without pixels.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Setting the wrap mode sets both axes; reading it gives the U axis's mode.
    WrapMode wrapMode() const { return wrapModeU_; }
    void setWrapMode(WrapMode mode) { wrapModeU_ = wrapModeV_ = mode; }
    WrapMode wrapModeU() const { return wrapModeU_; }
    WrapMode wrapModeV() const { return wrapModeV_; }
    void setWrapModeU(WrapMode mode) { wrapModeU_ = mode; }
    void setWrapModeV(WrapMode mode) { wrapModeV_ = mode; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    WrapMode wrapModeU_ = WrapMode::Repeat;
    WrapMode wrapModeV_ = WrapMode::Repeat;
};

} // namespace platform
