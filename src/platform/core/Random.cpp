/*
 * Draws floats and integers from one generator; an empty range returns min without advancing it.
 */
#include "platform/core/Random.h"

namespace platform {

float Random::range(float min, float max) {
    if (max <= min)
        return min;
    return std::uniform_real_distribution<float>(min, max)(generator_);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min + 1)
        return min;
    // Both bounds are inclusive here: 0 and 3 draw 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator_);
}

} // namespace platform
