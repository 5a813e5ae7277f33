#pragma once
// A float's bits, for tests that compare results bit for bit (std::bit_cast, which the web
// build's standard library lacks).

#include <cstdint>
#include <cstring>

inline uint32_t floatBits(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}
