#pragma once
// A small value handle to an engine object: a slot index plus the slot's generation.
// All-zero is the null handle; a handle whose generation no longer matches is stale.

#include <cstdint>

namespace platform {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

} // namespace platform
