#pragma once
// A PNG that a run wrote, read back as RGBA pixels for tests that look at what was drawn.

#include <string>

class Screenshot {
public:
    /// Reads the PNG at `path`; loaded() says whether that worked.
    explicit Screenshot(const std::string& path);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The four channels of the pixel in column `x` of row `y`, rows from the top.
    const unsigned char* pixel(int x, int y) const {
        return pixels_ + (static_cast<size_t>(y) * width_ + x) * 4;
    }

private:
    int width_ = 0;
    int height_ = 0;
    unsigned char* pixels_ = nullptr;
};
