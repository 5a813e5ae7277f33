/*
 * Draws a text in three steps that share the member vectors: split cuts it into measured pieces,
 * wrap groups the pieces into lines by index, and blit copies each word's glyphs into the picture.
 * The steps must run in this order, since lines hold only positions in the piece list. Opened
 * fonts are kept per size and weight until the destructor. The font file is tried once in the
 * constructor, and after a failure no further opening is attempted.
 */
#include "platform/gl/TextRasterizer.h"

#include "platform/gl/RichText.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

namespace {

uint8_t scaled(uint8_t value, float factor) {
    // Adding 0.5 before the cast rounds to nearest: 255 at a factor of 0.5 becomes 128. The clamp
    // keeps factors outside 0 to 1 within a byte.
    return static_cast<uint8_t>(
        std::clamp(static_cast<float>(value) * factor + 0.5f, 0.0f, 255.0f));
}

} // namespace

TextRasterizer::TextRasterizer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    TTF_Init();
    // Opening some size now settles fontReadable_, so hasFont answers correctly before the first
    // draw.
    font(16, false);
}

TextRasterizer::~TextRasterizer() {
    // The fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    TTF_Quit();
}

bool TextRasterizer::hasFont() const {
    return fontReadable_;
}

TTF_Font* TextRasterizer::font(int size, bool bold) {
    auto found = fonts_.find({size, bold});
    if (found != fonts_.end())
        return found->second;
    if (!fontReadable_)
        return nullptr;
    TTF_Font* opened = TTF_OpenFont(fontFile_.string().c_str(), size);
    if (!opened) {
        fontReadable_ = false;
        return nullptr;
    }
    // The style belongs to the opened font, so each weight gets its own handle; bold is made by
    // SDL_ttf from the same file.
    TTF_SetFontStyle(opened, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    fonts_[{size, bold}] = opened;
    return opened;
}

void TextRasterizer::draw(const std::string& text, Rgba color, int lineHeight, TextAnchor alignment,
                          int width, int height, Picture& out) {
    out.width = width;
    out.height = height;
    // Cleared before the font check, so that without a font the caller still gets a transparent
    // picture of the full size.
    out.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    TTF_Font* regular = font(lineHeight, false);
    if (!regular)
        return;
    split(text, color, lineHeight);
    wrap(width);
    // The regular font sets the spacing for every line, whether or not it holds bold words.
    int skip = TTF_FontLineSkip(regular);
    int total = skip * static_cast<int>(lines_.size());
    int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    int column = static_cast<int>(alignment) % 3; // left, centre, right
    // With a height of 100 and three lines of 20, the middle row starts at 20 and the lower at 40.
    // Text taller than the picture gets a negative start there, and blit drops the rows outside.
    int y = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;
    for (const Line& line : lines_) {
        int x = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
        for (size_t i = line.first; i < line.end; ++i) {
            if (pieces_[i].kind == Piece::Kind::Word)
                blit(pieces_[i], lineHeight, x, y, out);
            // Spaces are not drawn but still move x on.
            x += pieces_[i].width;
        }
        y += skip;
    }
}

// Words, runs of spaces and line breaks, each of one style, measured.
void TextRasterizer::split(const std::string& text, Rgba color, int size) {
    pieces_.clear();
    for (const RichText::Run& run : RichText::parse(text, color)) {
        TTF_Font* face = font(size, run.bold);
        size_t i = 0;
        while (i < run.text.size()) {
            char c = run.text[i];
            Piece piece{"", run.color, run.bold, 0,
                        c == '\n'  ? Piece::Kind::Break
                        : c == ' ' ? Piece::Kind::Space
                                   : Piece::Kind::Word};
            size_t end = i + 1;
            if (piece.kind != Piece::Kind::Break) {
                bool space = piece.kind == Piece::Kind::Space;
                // Going byte by byte is sound for UTF-8, as the bytes of a multi-byte character
                // never equal a space or a line break.
                while (end < run.text.size() && run.text[end] != '\n' &&
                       (run.text[end] == ' ') == space)
                    ++end;
                piece.text = run.text.substr(i, end - i);
                TTF_SizeUTF8(face, piece.text.c_str(), &piece.width, nullptr);
            }
            pieces_.push_back(std::move(piece));
            i = end;
        }
    }
}

// Breaks before a word that would pass the width (unless it starts the line) and at line
// breaks; spaces at the end of a line take no room.
void TextRasterizer::wrap(int width) {
    lines_.clear();
    Line line;
    auto close = [&](size_t end) {
        line.end = end;
        // Trimming also lowers the width, so that centred and right-aligned lines are placed by
        // their visible words.
        while (line.end > line.first && pieces_[line.end - 1].kind == Piece::Kind::Space)
            line.width -= pieces_[--line.end].width;
        lines_.push_back(line);
    };
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.kind == Piece::Kind::Break) {
            // The break itself belongs to neither line. Two breaks in a row give an empty line,
            // which still takes up height in draw.
            close(i);
            line = {i + 1, i + 1, 0};
            continue;
        }
        bool starts = i == line.first;
        // At a width of 100, the pieces 60, a space of 5 and 50 add up to 115, so the last word
        // moves down and the first line is trimmed to 60. A word wider than the picture stays
        // whole on its own line and is cut off when drawn.
        if (piece.kind == Piece::Kind::Word && !starts && line.width + piece.width > width) {
            close(i);
            line = {i, i, 0};
        }
        if (piece.kind == Piece::Kind::Space && i == line.first) {
            ++line.first; // a wrapped line does not start with spaces
            continue;
        }
        line.width += piece.width;
    }
    close(pieces_.size());
}

// Glyphs are drawn white and tinted; where pieces overlap the more opaque pixel stays.
void TextRasterizer::blit(const Piece& piece, int size, int x, int y, Picture& out) {
    TTF_Font* face = font(size, piece.bold);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(face, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return;
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which the indexing
    // below relies on.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!glyphs)
        return;
    SDL_LockSurface(glyphs);
    for (int row = 0; row < glyphs->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= out.height)
            continue;
        // Rows are stepped by the pitch, as a surface may pad them beyond four bytes per pixel.
        const auto* source = static_cast<const uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
        for (int column = 0; column < glyphs->w; ++column) {
            int tx = x + column;
            if (tx < 0 || tx >= out.width)
                continue;
            const uint8_t* texel = source + column * 4;
            uint8_t alpha = scaled(texel[3], piece.color.a);
            uint8_t* target =
                out.pixels.data() + (static_cast<size_t>(ty) * static_cast<size_t>(out.width) +
                                     static_cast<size_t>(tx)) *
                                        4;
            // This skips fully transparent pixels too, as 0 is never above what is there. Pixels
            // are replaced and not blended, which keeps the alpha straight.
            if (alpha <= target[3])
                continue;
            target[0] = scaled(texel[0], piece.color.r);
            target[1] = scaled(texel[1], piece.color.g);
            target[2] = scaled(texel[2], piece.color.b);
            target[3] = alpha;
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

} // namespace platform
