/*
 * Draws opaque random colours and scales a colour by a sine of time, without state: callers keep
 * the offset and frequency.
 */
#include "feedback/ColorSwing.h"

#include <cmath>

namespace game {

using namespace platform;

Rgba ColorSwing::randomColor(Random& random) {
    float red = random.value();
    float green = random.value();
    float blue = random.value();
    return {red, green, blue, 1.0f};
}

Rgba ColorSwing::at(Rgba base, float offset, float frequency, double time, float lift) {
    // With lift 1 the factor runs from 0 to 2, with lift 0 from -1 to 1; nothing is clamped.
    auto factor = static_cast<float>(std::sin(offset + time * frequency)) + lift;
    return {base.r * factor, base.g * factor, base.b * factor, base.a * factor};
}

} // namespace game
