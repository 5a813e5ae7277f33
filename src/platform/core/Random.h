#pragma once
// The engine-wide random generator; seed it for reproducible runs.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : generator_(seed) {}
    void seed(uint32_t seed) { generator_.seed(seed); }
    /// Uniform in [min, max].
    float range(float min, float max);
    /// Uniform in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 generator_;
};

} // namespace platform
