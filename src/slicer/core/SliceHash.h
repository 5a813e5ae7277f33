#pragma once
// A 128-bit change-detection hash held as two 64-bit words. The zero hash is the only invalid
// one. Made and chained only by HashUtility.

#include <cstdint>

#include "slicer/core/PlatformTypes.h"

namespace slicer {

struct SliceHash {
    uint64_t first = 0;
    uint64_t second = 0;

    bool IsValid() const { return first != 0 || second != 0; }
    friend bool operator==(const SliceHash&, const SliceHash&) = default;
};

} // namespace slicer
