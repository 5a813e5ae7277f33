#pragma once
// A text of the UI, drawn in its RectTransform's rectangle.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace platform {

class Text : public Component {
public:
    DECLARE_COMPONENT()

    std::string text;
    Rgba color{0.2f, 0.2f, 0.2f, 1.0f};
    /// Height of a line, in canvas units.
    int fontSize = 14;
};

} // namespace platform
