#pragma once
// Splits a UI text into runs of one colour and weight by its rich-text tags: <color=NAME> or
// <color=#rrggbb> / <color=#rrggbbaa> ... </color>, and <b> ... </b>, nested. A tag that is not
// one of these, or that is malformed, is kept as text, as is a closing tag with nothing open.

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RichText {
public:
    struct Run {
        std::string text;
        Rgba color;
        bool bold = false;
        friend bool operator==(const Run&, const Run&) = default;
    };

    /// The runs of `text` in order, starting in `color`; neighbouring runs differ in colour or
    /// weight, and none is empty.
    static std::vector<Run> parse(std::string_view text, Rgba color);
    /// A colour name (red, navy, ...) or #rrggbb / #rrggbbaa.
    static std::optional<Rgba> parseColor(std::string_view value);
};

} // namespace platform
