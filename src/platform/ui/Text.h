#pragma once
// A text of the UI, drawn in its RectTransform's rectangle: wrapped at the rectangle's width,
// placed by its alignment, cut at the rectangle's edges. Rich-text tags colour and embolden
// parts of it: <color=navy>...</color> (a colour name or #rrggbb / #rrggbbaa) and <b>...</b>.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The names of the alignments in scene files.
constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> enumNames(TextAnchor) {
    return {{{TextAnchor::UpperLeft, "upperLeft"},
             {TextAnchor::UpperCenter, "upperCenter"},
             {TextAnchor::UpperRight, "upperRight"},
             {TextAnchor::MiddleLeft, "middleLeft"},
             {TextAnchor::MiddleCenter, "middleCenter"},
             {TextAnchor::MiddleRight, "middleRight"},
             {TextAnchor::LowerLeft, "lowerLeft"},
             {TextAnchor::LowerCenter, "lowerCenter"},
             {TextAnchor::LowerRight, "lowerRight"}}};
}

class Text : public Component {
public:
    DECLARE_COMPONENT()

    std::string text;
    Rgba color{0.2f, 0.2f, 0.2f, 1.0f};
    /// Height of a line, in canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

} // namespace platform
