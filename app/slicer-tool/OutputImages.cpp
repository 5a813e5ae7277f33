/*
 * Gives the input's own images a place in the output and names them for its materials. pathOf()
 * handles one texture reference at a time and asks place() for a name the first time an image
 * turns up; inside() and beside() then list what has to be stored. Those lists point into the
 * caller's vector, which must therefore outlive this object unchanged.
 */
#include "OutputImages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

OutputImages::OutputImages(const std::vector<ModelImage>& images,
                           const std::filesystem::path& output, const ModelFormat& format)
    : images_(images), output_(output), holdsImages_(format.images) {}

std::string OutputImages::pathOf(const std::string& texture, const std::string& material) {
    if (texture.empty() || texture[0] != '*')
        return texture;
    char* end = nullptr;
    unsigned long index = std::strtoul(texture.c_str() + 1, &end, 10);
    // With two images, "*2" is out of range and "*1x" stops at the x.
    if (*end != '\0' || index >= images_.size() || images_[index].bytes.empty()) {
        dropped_.add(fmt::format("{} drops the main textures that the input holds as raw "
                                 "texels or not at all, of materials",
                                 output_.extension().string()),
                     fmt::format("\"{}\"", material));
        return {};
    }
    // Materials that share an image share one copy of it.
    auto found = placed_.find(index);
    if (found == placed_.end())
        found = placed_.emplace(index, place(index)).first;
    return found->second;
}

std::string OutputImages::place(size_t index) {
    const ModelImage& image = images_[index];
    if (holdsImages_) {
        inside_.push_back(&image);
        // The number counts placed images: input "*3" placed first becomes "*0".
        return fmt::format("*{}", inside_.size() - 1);
    }
    // The format's hint names the extension; one that is not a plain word is not trusted.
    bool plain =
        !image.extension.empty() &&
        std::ranges::all_of(image.extension, [](unsigned char c) { return std::isalnum(c); });
    std::string name = fmt::format("{}-{}.{}", output_.stem().string(), index,
                                   plain ? image.extension : std::string("bin"));
    beside_.emplace_back(output_.parent_path() / name, &image);
    return name;
}
