/*
 * Turns tagged text into styled runs in one pass from left to right. The parser keeps a stack of
 * styles: an accepted opening tag pushes a changed copy of the top style, and a matching closing
 * tag pops it, which brings the outer style back. Text, including tags that are not accepted, goes
 * through one helper that merges equal neighbours. Colour values are read by the same function
 * that is open to callers, so a colour tag counts only if its value parses.
 */
#include "platform/gl/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace platform {

namespace {

constexpr Rgba hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1.0f};
}

constexpr std::array<std::pair<std::string_view, Rgba>, 22> colorNames{{
    {"aqua", hex(0x00ffff)},      {"black", hex(0x000000)},  {"blue", hex(0x0000ff)},
    {"brown", hex(0xa52a2a)},     {"cyan", hex(0x00ffff)},   {"darkblue", hex(0x0000a0)},
    {"fuchsia", hex(0xff00ff)},   {"green", hex(0x008000)},  {"grey", hex(0x808080)},
    {"lightblue", hex(0xadd8e6)}, {"lime", hex(0x00ff00)},   {"magenta", hex(0xff00ff)},
    {"maroon", hex(0x800000)},    {"navy", hex(0x000080)},   {"olive", hex(0x808000)},
    {"orange", hex(0xffa500)},    {"purple", hex(0x800080)}, {"red", hex(0xff0000)},
    {"silver", hex(0xc0c0c0)},    {"teal", hex(0x008080)},   {"white", hex(0xffffff)},
    {"yellow", hex(0xffff00)},
}};

struct Style {
    Rgba color;
    bool bold;
};

} // namespace

std::optional<Rgba> RichText::parseColor(std::string_view value) {
    for (const auto& [name, color] : colorNames) {
        if (value == name)
            return color;
    }
    // Past the names only # plus 6 or 8 digits can match, so the length is checked first; this
    // also keeps value[0] below from reading an empty view.
    if (value.size() != 7 && value.size() != 9)
        return std::nullopt;
    if (value[0] != '#')
        return std::nullopt;
    unsigned number = 0;
    auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), number, 16);
    // Parsing stops at the first character that is not a hex digit, so an end short of the value's
    // end means a malformed colour such as #12x456.
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    if (value.size() == 7)
        return hex(number);
    // With eight digits the lowest byte is alpha: #ff000080 shifts down to ff0000, red, and 0x80 /
    // 255 gives an alpha of about 0.5.
    Rgba color = hex(number >> 8);
    color.a = static_cast<float>(number & 0xff) / 255.0f;
    return color;
}

std::vector<RichText::Run> RichText::parse(std::string_view text, Rgba color) {
    std::vector<Run> runs;
    // The base style and one style per open tag, and whether each open tag is a <b>.
    std::vector<Style> open{{color, false}};
    // Holds one entry fewer than open, whose first style belongs to no tag; popping only while
    // this is not empty keeps open.back() valid.
    std::vector<bool> closesBold;
    auto append = [&](std::string_view piece) {
        const Style& style = open.back();
        // Tags that change nothing leave no seam: a<b></b>b gives the single run "ab".
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold)
            runs.back().text += piece;
        else if (!piece.empty())
            runs.push_back({std::string(piece), style.color, style.bold});
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            // Searching from i + 1 steps over a '<' that has no '>' after it, so the loop moves on
            // and that '<' stays in the text.
            size_t next = text.find('<', i + 1);
            size_t stop = next == std::string_view::npos ? text.size() : next;
            append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        std::string_view tag = text.substr(i + 1, end - i - 1);
        Style style = open.back();
        if (tag == "b") {
            style.bold = true;
            open.push_back(style);
            closesBold.push_back(true);
        } else if (tag.starts_with("color=") && parseColor(tag.substr(6))) {
            style.color = *parseColor(tag.substr(6));
            open.push_back(style);
            closesBold.push_back(false);
        } else if ((tag == "/b" || tag == "/color") && !closesBold.empty() &&
                   closesBold.back() == (tag == "/b")) {
            open.pop_back();
            closesBold.pop_back();
        } else {
            append(text.substr(i, end - i + 1));
        }
        i = end + 1;
    }
    return runs;
}

} // namespace platform
