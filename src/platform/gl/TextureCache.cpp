/*
 * Uploads a texture's pixels the first time it is asked for and returns the same OpenGL name from
 * then on. The pixels are read only at that first request, whereas the wrap modes are compared
 * each time and set again when they changed. A null or pixelless texture shares one white texel
 * owned by the cache. Entries are keyed by object id and deleted by the sweep for destroyed
 * objects or by the destructor. Even construction needs a current context.
 */
#include "platform/gl/TextureCache.h"

#include "platform/core/ObjectTable.h"

#include <cstring>

namespace platform {

TextureCache::TextureCache() {
    // Mirroring once is core from OpenGL 4.4 and an extension before and on OpenGL ES, missing
    // on WebGL 2; without it the texture mirrors on.
#ifdef __EMSCRIPTEN__
    mirrorClamp_ = false;
#else
    mirrorClamp_ = epoxy_is_desktop_gl()
                       ? epoxy_gl_version() >= 44 ||
                             epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge")
                       : epoxy_has_gl_extension("GL_EXT_texture_mirror_clamp_to_edge");
#endif
    // The shaders multiply the texel by the colour, so white leaves the colour as it is.
    const uint8_t pixel[] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : textures_)
        glDeleteTextures(1, &entry.name);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::prepare(const Texture* texture) {
    // This path binds nothing, while the others leave the texture bound, so callers should use the
    // returned name and not the current binding.
    if (!texture || texture->pixels().empty())
        return white_;
    auto [found, added] = textures_.try_emplace(keyOf(texture->objectId()));
    Entry& entry = found->second;
    if (added) {
        int width = texture->width();
        int height = texture->height();
        size_t row = static_cast<size_t>(width) * 4;
        rowScratch_.resize(row * static_cast<size_t>(height));
        // OpenGL takes the bottom row first. With a height of 4, source row 0 lands in row 3 and
        // row 3 in row 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(rowScratch_.data() + row * static_cast<size_t>(height - 1 - y),
                        texture->pixels().data() + row * static_cast<size_t>(y), row);
        glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rowScratch_.data());
        // Mipmaps are derived from level 0, so this must follow the upload; the minifying filter
        // below samples them.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.name);
    }
    // Runs for known textures as well, which is why they are bound above: the parameters go to
    // whatever is bound.
    applyWrap(entry, *texture);
    return entry.name;
}

// Expects the entry's texture bound; a new entry holds OpenGL's defaults (repeat).
void TextureCache::applyWrap(Entry& entry, const Texture& texture) const {
    if (entry.u == texture.wrapModeU() && entry.v == texture.wrapModeV())
        return;
    entry.u = texture.wrapModeU();
    entry.v = texture.wrapModeV();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(entry.u));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(entry.v));
}

GLint TextureCache::wrapOf(WrapMode mode) const {
    switch (mode) {
    case WrapMode::Clamp:
        return GL_CLAMP_TO_EDGE;
    case WrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case WrapMode::MirrorOnce:
        // Both modes read -0.25 as 0.25, but at 1.25 mirroring once stays at the edge while the
        // fallback reads 0.75.
        return mirrorClamp_ ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

void TextureCache::forgetDestroyed() {
    for (auto found = textures_.begin(); found != textures_.end();) {
        ObjectId id{static_cast<uint32_t>(found->first >> 32), static_cast<uint32_t>(found->first)};
        if (ObjectTable::find(id)) {
            ++found;
            continue;
        }
        glDeleteTextures(1, &found->second.name);
        // erase returns the next entry, so the loop goes on without touching the removed one.
        found = textures_.erase(found);
    }
}

} // namespace platform
