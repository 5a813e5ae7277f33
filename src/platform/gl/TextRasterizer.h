#pragma once
// Lays a UI text out and draws it into an RGBA picture through SDL_ttf, with the font the game
// ships: rich-text runs (RichText), words wrapped at the picture's width and at line breaks,
// lines placed by the alignment, everything beyond the picture's edges cut off.

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TextRasterizer {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        /// RGBA8 with straight alpha, row by row from the top.
        std::vector<uint8_t> pixels;
    };

    /// Opens the font file at once; without a readable one every text draws as nothing.
    explicit TextRasterizer(std::filesystem::path fontFile);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool hasFont() const;
    /// Draws `text` in `color` with lines `lineHeight` pixels high (the font's size) into a
    /// transparent picture of `width` × `height` pixels.
    void draw(const std::string& text, Rgba color, int lineHeight, TextAnchor alignment, int width,
              int height, Picture& out);

private:
    struct Piece {
        std::string text;
        Rgba color;
        bool bold = false;
        int width = 0;
        enum class Kind { Word, Space, Break } kind = Kind::Word;
    };
    struct Line {
        size_t first = 0;
        size_t end = 0;
        int width = 0;
    };

    TTF_Font* font(int size, bool bold);
    void split(const std::string& text, Rgba color, int size);
    void wrap(int width);
    void blit(const Piece& piece, int size, int x, int y, Picture& out);

    std::filesystem::path fontFile_;
    bool fontReadable_ = true;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::vector<Piece> pieces_;
    std::vector<Line> lines_;
};

} // namespace platform
