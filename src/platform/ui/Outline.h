#pragma once
// An outline drawn around the graphic (image or text) of its object, in the effect colour, offset
// by the effect distance in canvas units.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Outline : public Component {
public:
    DECLARE_COMPONENT()

    Rgba effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
};

} // namespace platform
