#include "platform/core/Random.h"

#include <cmath>

namespace platform {

// The standard distributions are left to each standard library, and libc++ (the web build's)
// maps the generator's numbers to a range otherwise than libstdc++. These are libstdc++'s
// mappings, spelled out, so that a seed plays alike on every build.

float Random::range(float min, float max) {
    if (max <= min)
        return min;
    // A 32-bit draw rounded to a float, in [0, 1).
    float unit = static_cast<float>(generator_()) / 4294967296.0f;
    if (unit >= 1.0f)
        unit = std::nextafter(1.0f, 0.0f);
    return unit * (max - min) + min;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1)
        return min;
    // Lemire's nearly divisionless mapping of a 32-bit draw onto [0, span).
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(min);
    uint64_t product = uint64_t{generator_()} * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{generator_()} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

} // namespace platform
