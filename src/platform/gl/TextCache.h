#pragma once
// The pictures of the UI's texts on the graphics side, one per Text, drawn again only when the
// text, its colour, size, alignment or its size in pixels changed. Pictures of destroyed texts
// are freed.

#include "platform/core/ObjectId.h"
#include "platform/gl/TextRasterizer.h"
#include "platform/ui/Text.h"

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform {

class TextCache {
public:
    explicit TextCache(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text's picture of `width` × `height` pixels with lines `lineHeight` pixels high; its
    /// first row is the top of the text.
    GLuint prepare(const Text& text, int width, int height, int lineHeight);
    void forgetDestroyed();
    /// Pictures drawn since the cache was made.
    int draws() const { return draws_; }

private:
    struct Entry {
        GLuint name = 0;
        std::string text;
        Rgba color;
        TextAnchor alignment = TextAnchor::UpperLeft;
        int width = 0;
        int height = 0;
        int lineHeight = 0;
    };
    static uint64_t keyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

    TextRasterizer& rasterizer_;
    std::unordered_map<uint64_t, Entry> entries_;
    TextRasterizer::Picture picture_;
    int draws_ = 0;
};

} // namespace platform
