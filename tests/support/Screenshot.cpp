/*
 * Decodes an image through stb_image into four-channel pixels and frees them on destruction.
 */
#include "support/Screenshot.h"

#include <stb_image.h>

Screenshot::Screenshot(const std::string& path) {
    int channels = 0;
    pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 4);
}

Screenshot::~Screenshot() {
    stbi_image_free(pixels_);
}
