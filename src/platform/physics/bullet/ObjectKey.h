#pragma once
// An object id as one number that orders ids by index, then generation.

#include "platform/core/ObjectId.h"

#include <cstdint>

namespace platform {

inline uint64_t keyOf(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

} // namespace platform
