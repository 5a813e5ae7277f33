#pragma once
// A standard allocator over Bullet's heap (see BulletMemory), for containers of the bodies that
// should live and go with Bullet's own blocks.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

namespace platform {

template <class T>
class BulletAllocator {
public:
    using value_type = T;

    BulletAllocator() = default;
    template <class U>
    BulletAllocator(const BulletAllocator<U>&) {}

    T* allocate(size_t count) {
        void* block = btAlignedAlloc(static_cast<int>(count * sizeof(T)), alignof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { btAlignedFree(block); }
    bool operator==(const BulletAllocator&) const { return true; }
};

} // namespace platform
