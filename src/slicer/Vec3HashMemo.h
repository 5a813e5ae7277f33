#pragma once
// HashUtility::CalculateHash of a vector, kept for the last value asked: an update whose
// modifier and controller values did not move then compares twelve bytes instead of quantising
// and hashing them again.

#include "platform/core/Math.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceHash.h"

#include <cstring>

namespace slicer {

class Vec3HashMemo {
public:
    /// HashUtility::CalculateHash(value).
    SliceHash Of(platform::Vec3 value) {
        // Compared by bits, so that the kept hash is the one this very value gives.
        if (!known || std::memcmp(&value, &last, sizeof value) != 0) {
            last = value;
            hash = HashUtility::CalculateHash(value);
            known = true;
        }
        return hash;
    }

private:
    bool known = false;
    platform::Vec3 last{0.0f};
    SliceHash hash;
};

} // namespace slicer
