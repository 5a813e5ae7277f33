#pragma once
// Counts the program's heap allocations by replacing the global operator new. Include it in one
// source file of a benchmark program only; read allocations() before and after the code under
// test. The physics backend's own heap counts its blocks itself (Physics::backendAllocations).

#include "platform/physics/Physics.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// GCC sees the replaced new and delete inlined into each other and takes malloc/free for a
// mismatch with new/delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace allocation_counter {
inline std::size_t count = 0;
} // namespace allocation_counter

/// Heap allocations made since the program started, the physics backend's from its own heap
/// included.
inline std::size_t allocations() {
    return allocation_counter::count + platform::Physics::backendAllocations();
}

void* operator new(std::size_t size) {
    ++allocation_counter::count;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    ++allocation_counter::count;
    std::size_t align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
