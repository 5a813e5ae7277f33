#pragma once
// A directional light: it shines along its object's forward (+z) in its colour times its
// intensity, and lights every lit surface from all sides with its ambient colour too. The
// renderer uses the first enabled light of the scene.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Light : public Component {
public:
    DECLARE_COMPONENT()

    Rgba color{1.0f, 0.96f, 0.84f, 1.0f};
    /// Usually 1.
    float intensity = 1.0f;
    Rgba ambientColor{0.3f, 0.3f, 0.35f, 1.0f};
};

} // namespace platform
