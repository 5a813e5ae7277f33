#pragma once
// Makes a colour of its own at random and swings its brightness over time on the renderer's own
// copy of its material, so that other objects sharing the material keep theirs.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class RandomColorStatic : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Draws baseColor (opaque), offset in [0, 1] and frequency in [0.3, 7].
    void awake() override;
    /// Sets baseColor × (sin(offset + time × frequency) + 1), alpha included.
    void update() override;

    platform::Rgba baseColor;
    float offset = 0.0f;
    float frequency = 0.0f;

private:
    platform::Ref<platform::MeshRenderer> r;
};

} // namespace game
