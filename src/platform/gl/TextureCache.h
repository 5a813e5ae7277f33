#pragma once
// The textures on the graphics side, uploaded when first bound (mipmapped, rows turned so that
// texture coordinate (0, 0) is the picture's bottom left), with the wrap modes the texture has
// at the time it is bound. A texture made without pixels binds as plain white, as does no
// texture. Textures of destroyed pictures are freed.

#include "platform/core/ObjectId.h"
#include "platform/render/Texture.h"

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture's name on the graphics side, with its wrap modes applied.
    GLuint prepare(const Texture* texture);
    GLuint white() const { return white_; }
    void forgetDestroyed();

private:
    struct Entry {
        GLuint name = 0;
        WrapMode u = WrapMode::Repeat;
        WrapMode v = WrapMode::Repeat;
    };
    static uint64_t keyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    GLint wrapOf(WrapMode mode) const;
    void applyWrap(Entry& entry, const Texture& texture) const;

    std::unordered_map<uint64_t, Entry> textures_;
    std::vector<uint8_t> rowScratch_;
    GLuint white_ = 0;
    bool mirrorClamp_ = false;
};

} // namespace platform
