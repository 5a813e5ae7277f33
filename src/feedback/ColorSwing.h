#pragma once
// The random colour and the brightness swing that RandomColor and RandomColorStatic share.

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace game {

class ColorSwing {
public:
    /// Red, green, blue uniform in [0, 1], drawn in that order; alpha 1.
    static platform::Rgba randomColor(platform::Random& random);
    /// Uniform in [0, 1].
    static float randomOffset(platform::Random& random) { return random.value(); }
    /// Uniform in [0.3, 7].
    static float randomFrequency(platform::Random& random) { return random.range(0.3f, 7.0f); }
    /// `base` × (sin(offset + time × frequency) + `lift`), every channel alpha included.
    static platform::Rgba at(platform::Rgba base, float offset, float frequency, double time,
                             float lift);
};

} // namespace game
