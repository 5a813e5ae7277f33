#include "platform/render/Texture.h"

#include "platform/core/SceneError.h"

#include <fmt/format.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace platform {

std::unique_ptr<Texture> Texture::read(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data)
        throw SceneError(
            fmt::format("{}: cannot read the picture: {}", file.string(), stbi_failure_reason()));
    auto texture = std::make_unique<Texture>(width, height);
    texture->pixels_.assign(data,
                            data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return texture;
}

} // namespace platform
