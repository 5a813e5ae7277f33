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

    /// Limits on picture files, checked before anything is decoded: the file's length, then
    /// the size the PNG header announces.
    static constexpr std::uintmax_t maxFileBytes = 32u << 20;
    static constexpr int maxSide = 8192;
    /// Width times height: 4096 x 4096 pixels are 64 MiB decoded.
    static constexpr int64_t maxPixels = int64_t{4096} * 4096;

    /// Reads a PNG file (the only picture format the game ships). Throws SceneError naming the
    /// file, and the limit when one of the limits above is met.
    static std::unique_ptr<Texture> read(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA8, row by row from the top; empty for textures made without pixels.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Setting the wrap mode sets both axes; reading it gives the U axis's mode.
    WrapMode wrapMode() const { return wrapModeU_; }
    void setWrapMode(WrapMode mode) {
        wrapModeU_ = wrapModeV_ = mode;
        markChanged();
    }
    WrapMode wrapModeU() const { return wrapModeU_; }
    WrapMode wrapModeV() const { return wrapModeV_; }
    void setWrapModeU(WrapMode mode) {
        wrapModeU_ = mode;
        markChanged();
    }
    void setWrapModeV(WrapMode mode) {
        wrapModeV_ = mode;
        markChanged();
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    WrapMode wrapModeU_ = WrapMode::Repeat;
    WrapMode wrapModeV_ = WrapMode::Repeat;
};

} // namespace platform
