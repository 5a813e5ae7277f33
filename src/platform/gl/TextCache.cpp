/*
 * Keeps one OpenGL texture per text object, together with the inputs its picture was drawn from. A
 * request compares those inputs with the current ones and runs the rasterizer and the upload only
 * when they differ. Entries stay until the sweep for destroyed objects or the destructor deletes
 * their textures, both of which need the context current.
 */
#include "platform/gl/TextCache.h"

#include "platform/core/ObjectTable.h"

namespace platform {

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.name);
}

GLuint TextCache::prepare(const Text& text, int width, int height, int lineHeight) {
    auto [found, added] = entries_.try_emplace(keyOf(text.objectId()));
    Entry& entry = found->second;
    if (added) {
        glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        // The picture has no mipmaps, and OpenGL's default minifying filter would need them to
        // sample the texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else if (entry.text == text.text && entry.color == text.color &&
               entry.alignment == text.alignment && entry.width == width &&
               entry.height == height && entry.lineHeight == lineHeight) {
        // Nothing is bound on this path, while a redraw leaves the texture bound, so callers
        // cannot rely on the binding.
        return entry.name;
    }
    ++draws_;
    entry.text = text.text;
    entry.color = text.color;
    entry.alignment = text.alignment;
    entry.width = width;
    entry.height = height;
    entry.lineHeight = lineHeight;
    rasterizer_.draw(text.text, text.color, lineHeight, text.alignment, width, height, picture_);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is specified anew under the same name, so a changed size needs no new texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture_.pixels.data());
    return entry.name;
}

void TextCache::forgetDestroyed() {
    for (auto found = entries_.begin(); found != entries_.end();) {
        // Undoes keyOf: the index is in the upper 32 bits, the generation in the lower.
        ObjectId id{static_cast<uint32_t>(found->first >> 32), static_cast<uint32_t>(found->first)};
        if (ObjectTable::find(id)) {
            ++found;
            continue;
        }
        glDeleteTextures(1, &found->second.name);
        found = entries_.erase(found);
    }
}

} // namespace platform
