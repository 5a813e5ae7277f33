#include "platform/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

// Under AddressSanitizer, the parts of slabs not handed out are marked unusable, so that a read
// of a freed block is still caught (until the block is handed out again).
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace platform {

namespace {

constexpr size_t slabSize = size_t(1) << 16;
constexpr size_t grain = 16;
constexpr size_t largestPooled = 1024;
constexpr size_t classCount = largestPooled / grain + 1;

struct Pool {
    /// Bullet's objects may be made and freed on any thread.
    std::mutex mutex;
    /// Per block size (in grains): the freed blocks, each holding the next, and the rest of the
    /// slab being cut.
    void* freed[classCount] = {};
    char* cut[classCount] = {};
    char* cutEnd[classCount] = {};
    /// The block size of each slab, in grains, by the slab's address.
    std::unordered_map<uintptr_t, size_t> slabs;
    size_t requests = 0;
};

// Never destroyed: Bullet objects in statics may be freed after every destructor ran.
Pool& pool() {
    static Pool* instance = new Pool;
    return *instance;
}

// As Bullet's default allocator does: the C allocator's block, with its address stored just
// before the aligned block handed out.
void* allocateLarge(size_t size, int alignment) {
    size_t extra = sizeof(void*) + static_cast<size_t>(alignment) - 1;
    char* real = static_cast<char*>(std::malloc(size + extra));
    if (!real)
        return nullptr;
    void* block = btAlignPointer(real + sizeof(void*), static_cast<size_t>(alignment));
    static_cast<void**>(block)[-1] = real;
    return block;
}

void releaseLarge(void* block) {
    std::free(static_cast<void**>(block)[-1]);
}

void* allocateInPool(Pool& pool, size_t grains) {
    size_t size = grains * grain;
    if (void* block = pool.freed[grains]) {
        ASAN_UNPOISON_MEMORY_REGION(block, size);
        pool.freed[grains] = *static_cast<void**>(block);
        return block;
    }
    if (!pool.cut[grains] || pool.cut[grains] + size > pool.cutEnd[grains]) {
        auto* slab = static_cast<char*>(std::aligned_alloc(slabSize, slabSize));
        if (!slab)
            return nullptr;
        ASAN_POISON_MEMORY_REGION(slab, slabSize);
        pool.slabs.emplace(reinterpret_cast<uintptr_t>(slab), grains);
        pool.cut[grains] = slab;
        pool.cutEnd[grains] = slab + slabSize;
    }
    void* block = pool.cut[grains];
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    pool.cut[grains] += size;
    return block;
}

void* allocate(size_t size, int alignment) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    ++p.requests;
    if (size > largestPooled || static_cast<size_t>(alignment) > grain)
        return allocateLarge(size, alignment);
    return allocateInPool(p, size ? (size + grain - 1) / grain : 1);
}

void release(void* block) {
    if (!block)
        return;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    auto slab = p.slabs.find(reinterpret_cast<uintptr_t>(block) & ~(slabSize - 1));
    if (slab == p.slabs.end()) {
        releaseLarge(block);
        return;
    }
    *static_cast<void**>(block) = p.freed[slab->second];
    p.freed[slab->second] = block;
    ASAN_POISON_MEMORY_REGION(block, slab->second * grain);
}

} // namespace

void BulletMemory::install() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(allocate, release);
        return true;
    }();
    (void)installed;
}

size_t BulletMemory::requests() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.requests;
}

} // namespace platform
